#pragma once
#include "GameBase/Tool/Tween/Tweener.h"

#include <glm/glm.hpp>

namespace GameBase::Tool::Tween {

/// Moves a UI rectangle by its anchored position. A target without a UI rectangle is logged
/// at Init and left alone; the tween still runs its time and callback.
class AnchoredPosTweener : public Tweener {
public:
    glm::vec2 EndPos{0.0f};

    void Init() override;

protected:
    void Action(float factor) override;

private:
    glm::vec2 m_start{0.0f};
};

} // namespace GameBase::Tool::Tween
