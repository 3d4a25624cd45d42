#pragma once
#include "Engine/Render/Affine2D.h"
#include "Engine/Render/DrawList.h"

#include <glm/glm.hpp>

namespace Engine {

class Sprite;
class Material;

/// Emits sprite pictures into a draw list: shared by world sprite renderers and UI images.
/// Rectangles are in local units (y up); `toScreen` maps them to draw-list pixels.
class SpriteGeometry {
public:
    /// The texture to sample for a sprite under a material (the grey copy for a grey material);
    /// null draws a plain colour.
    static const Texture* TextureFor(const Sprite* sprite, const Material* material);
    /// The sprite's colour under a material.
    static Rgba8 ColorFor(const Color& color, const Material* material);

    /// The whole sprite stretched over [lo, hi].
    static void Simple(DrawList& list, const Sprite* sprite, const Texture* texture, const Affine2D& toScreen,
                       glm::vec2 lo, glm::vec2 hi, Rgba8 color, bool flipX = false, bool flipY = false);
    /// Nine patches: corners keep their size (`unitsPerPixel` local units per sprite pixel), edges
    /// and centre stretch.
    static void Sliced(DrawList& list, const Sprite& sprite, const Texture* texture, const Affine2D& toScreen,
                       glm::vec2 lo, glm::vec2 hi, float unitsPerPixel, Rgba8 color);
    /// A convex polygon (a fan from its first point) over [lo, hi], texture coordinates from the
    /// points' place in that rectangle.
    static void Polygon(DrawList& list, const Sprite* sprite, const Texture* texture,
                        const Affine2D& toScreen, glm::vec2 lo, glm::vec2 hi, const glm::vec2* points,
                        int count, Rgba8 color);
};

} // namespace Engine
