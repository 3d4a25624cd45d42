/*
 * Draws a camera inside a UI element. Each draw computes the element's screen rectangle as a
 * fraction of the screen, optionally moves the camera over the followed object, and only then
 * renders, since the render call uses both.
 */
#include "Engine/UI/CameraView.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"

#include <algorithm>

namespace Engine::UI {

void CameraView::OnEnable() {
    if (Camera* cam = camera.Get()) cam->drawnByView = true;
}

void CameraView::OnDisable() {
    if (Camera* cam = camera.Get()) cam->drawnByView = false;
}

void CameraView::Draw(UIDrawContext&) {
    Camera* cam = camera.Get();
    RenderSystem* render = RenderSystem::Of(GetSceneObject()->GetRuntime());
    if (!cam || !cam->IsActiveAndEnabled() || !render) return;
    // Repeated here because `camera` may have been assigned after OnEnable ran.
    cam->drawnByView = true;
    glm::vec3 corners[4];
    Rect().WorldCorners(corners);
    const glm::vec2 screen(std::max(1, Screen::Width()), std::max(1, Screen::Height()));
    // Opposite corners, ordered by min and max so a mirrored element still gives a positive size.
    const glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    cam->viewportRect = {lo.x / screen.x, lo.y / screen.y, (hi.x - lo.x) / screen.x,
                         (hi.y - lo.y) / screen.y};
    if (SceneObject* target = follow.Get()) {
        const glm::vec3 at = target->GetTransform().Position();
        cam->GetTransform().SetPosition({at.x, at.y, cam->GetTransform().Position().z});
    }
    render->DrawCameraNow(*cam);
}

} // namespace Engine::UI
