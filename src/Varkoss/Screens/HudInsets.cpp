/*
 * Turns the laid-out rectangles of the battle screen's direct children into two pixel heights and
 * stores them on the camera's GameCamera. Measure works on world corners, with y growing upwards,
 * and scales its canvas-unit constants to match. Report overwrites the stored value on each call,
 * so a hidden screen resets it to zero.
 */
#include "Varkoss/Screens/HudInsets.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Screens/GameUI.h"

#include <algorithm>

namespace Varkoss {

glm::vec2 HudInsets::Measure(const GameUI& ui) {
    const Engine::Camera* cam = Engine::Camera::Main();
    const Engine::SceneObject* screen = ui.GetSceneObject();
    if (!cam || !screen->ActiveInHierarchy()) return glm::vec2(0.0f);
    const float height = static_cast<float>(cam->PixelRect().h);
    const auto* canvas = screen->GetComponentInParent<Engine::UI::Canvas>();
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // Both edges start at the value that means nothing was found, which later yields an inset of
    // 0.
    float lowest = height; // the top panels' lowest edge
    float highest = 0.0f;  // the bottom row's highest edge
    for (size_t i = 0; i < screen->ChildCount(); ++i) {
        const Engine::SceneObject* child = screen->GetChild(i);
        const Engine::RectTransform* rect = child->GetRectTransform();
        if (!rect || !child->ActiveSelf()) continue;
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        const float bottom = std::min(corners[0].y, corners[2].y);
        const float top = std::max(corners[0].y, corners[2].y);
        // A child stretched from bottom to top meets neither test and is not counted. At scale 1.5
        // the bottom row's limit is 40 * 1.5 = 60 pixels.
        if (rect->anchorMin.y >= 1.0f)
            lowest = std::min(lowest, bottom);
        else if (rect->anchorMax.y <= 0.0f && bottom <= BOTTOM_ROW * scale)
            highest = std::max(highest, top);
    }
    // A little more than the panels: the car's health bar rides above it.
    const float top = lowest < height ? height - lowest + MARGIN * scale : 0.0f;
    // With height 1080 and scale 1.5, a lowest edge at 900 gives a top inset of 180 + 42 = 222,
    // and a highest edge at 150 gives 192 here.
    const float bottom = highest > 0.0f ? highest + MARGIN * scale : 0.0f;
    return glm::vec2(std::clamp(top, 0.0f, height), std::clamp(bottom, 0.0f, height));
}

void HudInsets::Report(const GameUI& ui) {
    Engine::Camera* cam = Engine::Camera::Main();
    GameCamera* follow = cam ? cam->GetSceneObject()->GetComponent<GameCamera>() : nullptr;
    if (follow) follow->hudInsets = Measure(ui);
}

} // namespace Varkoss
