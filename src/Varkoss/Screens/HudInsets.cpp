#include "Varkoss/Screens/HudInsets.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Screens/GameUI.h"

#include <algorithm>

namespace Varkoss {

glm::vec2 HudInsets::Measure(const GameUI& ui) {
    const Engine::Camera* cam = Engine::Camera::Main();
    const Engine::SceneObject* screen = ui.GetSceneObject();
    if (!cam || !screen->ActiveInHierarchy()) return glm::vec2(0.0f);
    const float height = static_cast<float>(cam->PixelRect().h);
    float lowest = height;
    for (size_t i = 0; i < screen->ChildCount(); ++i) {
        const Engine::SceneObject* child = screen->GetChild(i);
        const Engine::RectTransform* rect = child->GetRectTransform();
        if (!rect || !child->ActiveSelf() || rect->anchorMin.y < 1.0f) continue;
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        lowest = std::min(lowest, std::min(corners[0].y, corners[2].y));
    }
    return glm::vec2(std::clamp(height - lowest, 0.0f, height), 0.0f);
}

void HudInsets::Report(const GameUI& ui) {
    Engine::Camera* cam = Engine::Camera::Main();
    GameCamera* follow = cam ? cam->GetSceneObject()->GetComponent<GameCamera>() : nullptr;
    if (follow) follow->hudInsets = Measure(ui);
}

} // namespace Varkoss
