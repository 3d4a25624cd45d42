#pragma once
#include "GameBase/Tool/Tween/Tweener.h"

#include <glm/glm.hpp>

namespace GameBase::Tool::Tween {

/// Moves the target relative to its parent; overshooting curves carry it past the end.
class LocalPosTweener : public Tweener {
public:
    glm::vec3 EndPos{0.0f};

    void Init() override;

protected:
    void Action(float factor) override;

private:
    glm::vec3 m_start{0.0f};
};

} // namespace GameBase::Tool::Tween
