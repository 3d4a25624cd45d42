/*
 * Caches half the visible area per engine runtime: the first getter measures it through Check, and
 * later ones read the stored value until Refresh or Reset clears it.
 */
#include "Varkoss/Battle/ScreenSpaceHelper.h"

#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"

#include <cmath>

namespace Varkoss {

ScreenSpaceHelper::Values& ScreenSpaceHelper::Check() {
    Values& values = Engine::RuntimeLocal<Values>::Get();
    if (!values.checked) CheckScreenSpace();
    return values;
}

void ScreenSpaceHelper::CheckScreenSpace() {
    Values& values = Engine::RuntimeLocal<Values>::Get();
    if (values.checked) return;
    // Set on the path without a camera too, so those default values also stay until Refresh or
    // Reset.
    values.checked = true;
    if (Engine::Camera* cam = Engine::Camera::Main()) {
        const glm::vec3 corner = cam->ScreenToWorldPoint(glm::vec3(0.0f, 0.0f, 0.0f));
        const glm::vec3 centre = cam->GetTransform().Position();
        values.extends = {std::fabs(corner.x - centre.x), std::fabs(corner.y - centre.y)};
        return;
    }
    // No camera yet: the default orthographic view (half height 5) of the default screen.
    const glm::ivec2 size = Engine::Screen::Size();
    const float halfHeight = 5.0f;
    // A 1920 × 1080 screen gives 1.78 and a half width of about 8.89; a zero height counts as
    // square.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    values.extends = {halfHeight * aspect, halfHeight};
}

void ScreenSpaceHelper::Refresh() {
    // CheckScreenSpace returns at once while the flag is set, so it must be cleared first.
    Engine::RuntimeLocal<Values>::Get().checked = false;
    CheckScreenSpace();
}

void ScreenSpaceHelper::Reset() {
    Engine::RuntimeLocal<Values>::Get() = Values{};
}

} // namespace Varkoss
