#pragma once
#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace Varkoss {

/// When a PositionFixer places its layer: in the frame step or after it.
enum class UpdateType : int { Update = 0, LateUpdate = 1 };

/// Parallax for a scenery layer: places it at (Position − GameController.ViewPos) × Factor, at
/// once or, with Lerp, by the fraction LerpRate of the way each step.
class PositionFixer : public Engine::Component {
public:
    float Factor = 1.0f;
    bool Lerp = false;
    float LerpRate = 0.1f;
    Varkoss::UpdateType UpdateType = Varkoss::UpdateType::Update;
    glm::vec2 Position{0.0f};

    void Update() override;
    void LateUpdate() override;

    template <class V> void VisitFields(V& v) {
        v("Factor", Factor);
        v("Lerp", Lerp);
        v("LerpRate", LerpRate);
        v("UpdateType", UpdateType);
        v("Position", Position);
    }

private:
    void Fix();
};

} // namespace Varkoss
