/*
 * A UI graphic that turns itself into a raycast target on waking and fills its rectangle with an
 * untextured colour.
 */
#include "GameBase/UI/BlockRayCast.h"

#include "Engine/Render/SpriteGeometry.h"

namespace GameBase::UI {

void BlockRayCast::Awake() {
    Graphic::Awake();
    // Overrides whatever value the field held before Awake.
    raycastTarget = true;
}

void BlockRayCast::Draw(Engine::UI::UIDrawContext& ctx) {
    const Engine::Color drawn = DrawnColor();
    // At zero alpha nothing is drawn, but raycastTarget stays set.
    if (drawn.a <= 0.0f) return;
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    Engine::SpriteGeometry::Simple(
        ctx.list, nullptr, Engine::SpriteGeometry::TextureFor(nullptr, material.get()), LocalToDraw(ctx), lo,
        hi, Engine::SpriteGeometry::ColorFor(drawn, material.get()));
}

} // namespace GameBase::UI
