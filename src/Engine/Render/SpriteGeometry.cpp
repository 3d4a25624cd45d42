/*
 * Turns a sprite, a local rectangle and a transform into textured quads or triangles in a draw
 * list. Callers first resolve the texture and colour for the material, then pass both to one of
 * the three emitters. Local y points up while texture rows count from the top, so the sliced and
 * polygon paths flip v as they compute it. A null texture is accepted throughout and gives plain
 * colour.
 */
#include "Engine/Render/SpriteGeometry.h"

#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"

#include <algorithm>

namespace Engine {

const Texture* SpriteGeometry::TextureFor(const Sprite* sprite, const Material* material) {
    if (!sprite) return nullptr;
    const auto& tex = sprite->GetTexture();
    if (!tex) return nullptr;
    // The grey copy has the same size as its source, so sprite rectangles fit both. The texture
    // owns the copy, which keeps the raw pointer valid while the texture lives.
    if (material && material->grey) return tex->GreyCopy().get();
    return tex.get();
}

Rgba8 SpriteGeometry::ColorFor(const Color& color, const Material* material) {
    return DrawList::ToRgba8(material ? color * material->tint : color);
}

void SpriteGeometry::Simple(DrawList& list, const Sprite* sprite, const Texture* texture,
                            const Affine2D& toScreen, glm::vec2 lo, glm::vec2 hi, Rgba8 color, bool flipX,
                            bool flipY) {
    // Swapped bounds reverse the corner order on screen, which mirrors the picture without
    // touching the source rectangle.
    if (flipX) std::swap(lo.x, hi.x);
    if (flipY) std::swap(lo.y, hi.y);
    const glm::vec2 corners[4] = {toScreen.Apply({lo.x, hi.y}), toScreen.Apply({hi.x, hi.y}),
                                  toScreen.Apply({hi.x, lo.y}), toScreen.Apply({lo.x, lo.y})};
    RectI src = sprite && texture ? sprite->Rect() : RectI{};
    list.AddQuad(texture, src, corners, color);
}

namespace {
void Patch(DrawVertex*& out, const Affine2D& m, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
           Rgba8 c) {
    // a: lower-left, b: upper-right; uvA at a's x and b's y (the top-left of the texture patch).
    if (b.x <= a.x || b.y <= a.y) {
        // A collapsed patch still writes six vertices, all at one point and transparent, because
        // Sliced reserves space for nine full patches and has to fill it.
        for (int i = 0; i < 6; ++i)
            *out++ = DrawVertex{m.Apply(a), uvA, Rgba8{0, 0, 0, 0}};
        return;
    }
    DrawVertex tl{m.Apply({a.x, b.y}), {uvA.x, uvA.y}, c};
    DrawVertex tr{m.Apply({b.x, b.y}), {uvB.x, uvA.y}, c};
    DrawVertex br{m.Apply({b.x, a.y}), {uvB.x, uvB.y}, c};
    DrawVertex bl{m.Apply({a.x, a.y}), {uvA.x, uvB.y}, c};
    *out++ = tl, *out++ = tr, *out++ = br;
    *out++ = tl, *out++ = br, *out++ = bl;
}
} // namespace

void SpriteGeometry::Sliced(DrawList& list, const Sprite& sprite, const Texture* texture,
                            const Affine2D& toScreen, glm::vec2 lo, glm::vec2 hi, float unitsPerPixel,
                            Rgba8 color) {
    const glm::vec4 border = sprite.Border(); // left, bottom, right, top
    const RectI r = sprite.Rect();
    float left = border.x * unitsPerPixel, bottom = border.y * unitsPerPixel;
    float right = border.z * unitsPerPixel, top = border.w * unitsPerPixel;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    // Too small for both borders: shrink them in proportion, as a sliced picture does.
    if (left + right > w && left + right > 0) {
        // Borders of 30 and 10 units in a width of 20 give k = 0.5, so they become 15 and 5 and
        // the middle column has no width. The texture coordinates below keep the full border, so
        // corners are squeezed, not cropped.
        const float k = w / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        const float k = h / (bottom + top);
        bottom *= k, top *= k;
    }
    const float xs[4] = {lo.x, lo.x + left, hi.x - right, hi.x};
    const float ys[4] = {lo.y, lo.y + bottom, hi.y - top, hi.y};
    const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
    // A rectangle at x 100, 50 wide, with side borders of 10 in a texture 200 wide gives 0.5,
    // 0.55, 0.7 and 0.75.
    const float us[4] = {r.x / tw, (r.x + border.x) / tw, (r.x + r.w - border.z) / tw, (r.x + r.w) / tw};
    // Texture rows run from the top: v of ys[k] counts down from the top edge.
    const float vs[4] = {(r.y + r.h) / th, (r.y + r.h - border.y) / th, (r.y + border.w) / th, r.y / th};
    DrawVertex* out = list.AddTriangles(texture, 9 * 6);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Patch(out, toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                  {us[i + 1], vs[j]}, color);
}

void SpriteGeometry::Polygon(DrawList& list, const Sprite* sprite, const Texture* texture,
                             const Affine2D& toScreen, glm::vec2 lo, glm::vec2 hi, const glm::vec2* points,
                             int count, Rgba8 color) {
    // Besides having no area, fewer than three points would make the vertex count below zero or
    // negative, and a negative one wraps to a huge unsigned number.
    if (count < 3) return;
    RectI r = sprite ? sprite->Rect() : RectI{0, 0, 1, 1};
    const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
    // The floor avoids dividing by zero when the rectangle has no width or height.
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-6f));
    auto vertex = [&](glm::vec2 p) {
        glm::vec2 f = (p - lo) / size;
        return DrawVertex{
            toScreen.Apply(p), {(r.x + f.x * r.w) / tw, (r.y + (1.0f - f.y) * r.h) / th}, color};
    };
    // A fan of five points makes three triangles, nine vertices, all sharing the first point; this
    // is why the outline has to be convex.
    DrawVertex* out = list.AddTriangles(texture, static_cast<uint32_t>((count - 2) * 3));
    const DrawVertex first = vertex(points[0]);
    for (int i = 1; i + 1 < count; ++i) {
        *out++ = first;
        *out++ = vertex(points[i]);
        *out++ = vertex(points[i + 1]);
    }
}

} // namespace Engine
