#include "Varkoss/Battle/ScreenSpaceHelper.h"

#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"

#include <cmath>

namespace Varkoss {

ScreenSpaceHelper::Values& ScreenSpaceHelper::Check() {
    if (!s_values.checked) CheckScreenSpace();
    return s_values;
}

void ScreenSpaceHelper::CheckScreenSpace() {
    if (s_values.checked) return;
    s_values.checked = true;
    if (Engine::Camera* cam = Engine::Camera::Main()) {
        const glm::vec3 corner = cam->ScreenToWorldPoint(glm::vec3(0.0f, 0.0f, 0.0f));
        const glm::vec3 centre = cam->GetTransform().Position();
        s_values.extends = {std::fabs(corner.x - centre.x), std::fabs(corner.y - centre.y)};
        return;
    }
    // No camera yet: the default orthographic view (half height 5) of the default screen.
    const glm::ivec2 size = Engine::Screen::Size();
    const float halfHeight = 5.0f;
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    s_values.extends = {halfHeight * aspect, halfHeight};
}

void ScreenSpaceHelper::Refresh() {
    s_values.checked = false;
    CheckScreenSpace();
}

void ScreenSpaceHelper::Reset() {
    s_values = Values{false, glm::vec2(0.0f)};
}

} // namespace Varkoss
