#pragma once
#include "GameBase/Tool/Tween/Tweener.h"

#include <glm/gtc/quaternion.hpp>

namespace GameBase::Tool::Tween {

/// Turns the target (world rotation) along the shorter way; overshooting curves turn past the end.
class RotTweener : public Tweener {
public:
    glm::quat EndRot{1.0f, 0.0f, 0.0f, 0.0f};

    void Init() override;

protected:
    void Action(float factor) override;

private:
    glm::quat m_start{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace GameBase::Tool::Tween
