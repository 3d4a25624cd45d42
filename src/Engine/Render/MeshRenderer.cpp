/*
 * Turns a mesh in local units into triangles on the draw list, or into a plain sprite rectangle
 * when it has no vertices. The local bounds drive both paths: they are the rectangle's corners in
 * one and the basis for default texture coordinates in the other. Triangles are counted before
 * space is requested, because each vertex handed out by the list has to be written.
 */
#include "Engine/Render/MeshRenderer.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Render/SpriteGeometry.h"

namespace Engine {

bool MeshRenderer::LocalBounds(glm::vec2& lo, glm::vec2& hi) const {
    if (vertices.empty()) {
        if (!sprite) return false;
        // The pivot is a fraction of the size: pivot (0.5, 0.5) and size (2, 4) give corners (-1,
        // -2) and (1, 2).
        lo = -sprite->Pivot() * sprite->Size();
        hi = lo + sprite->Size();
        return true;
    }
    lo = hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return true;
}

void MeshRenderer::Draw(RenderContext& ctx, const Affine2D& localToWorld) {
    glm::vec2 lo, hi;
    if (!LocalBounds(lo, hi)) return;
    const Affine2D toScreen = ctx.worldToScreen * localToWorld;
    const Texture* tex = SpriteGeometry::TextureFor(sprite.get(), nullptr);
    if (vertices.empty()) {
        SpriteGeometry::Simple(ctx.list, sprite.get(), tex, toScreen, lo, hi, DrawList::ToRgba8(color));
        return;
    }
    const RectI r = sprite ? sprite->Rect() : RectI{0, 0, 1, 1};
    const float tw = tex ? static_cast<float>(tex->Width()) : 1.0f,
                th = tex ? static_cast<float>(tex->Height()) : 1.0f;
    // The floor avoids dividing by zero when the mesh is flat along an axis.
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-6f));
    // Texture rows run downwards while `uv.y` runs upwards, hence the flip: uv (0, 1) lands on the
    // top-left corner of the sprite's rectangle.
    auto vertex = [&](int i) {
        glm::vec2 uv = i < static_cast<int>(uvs.size()) ? uvs[i] : (vertices[i] - lo) / size;
        Color c = i < static_cast<int>(colors.size()) ? colors[i] * color : color;
        return DrawVertex{toScreen.Apply(vertices[i]),
                          {(r.x + uv.x * r.w) / tw, (r.y + (1.0f - uv.y) * r.h) / th},
                          DrawList::ToRgba8(c)};
    };
    const int n = static_cast<int>(vertices.size());
    if (triangles.empty()) {
        if (n < 3) return;
        // A fan of n vertices has n - 2 triangles: 5 vertices give (0,1,2), (0,2,3) and (0,3,4), 9
        // list vertices in all.
        DrawVertex* out = ctx.list.AddTriangles(tex, static_cast<uint32_t>((n - 2) * 3));
        for (int i = 1; i + 1 < n; ++i)
            *out++ = vertex(0), *out++ = vertex(i), *out++ = vertex(i + 1);
        return;
    }
    // Indices out of range drop their triangle rather than read past the vertices.
    uint32_t valid = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (triangles[t] >= 0 && triangles[t] < n && triangles[t + 1] >= 0 && triangles[t + 1] < n &&
            triangles[t + 2] >= 0 && triangles[t + 2] < n)
            ++valid;
    if (!valid) return;
    DrawVertex* out = ctx.list.AddTriangles(tex, valid * 3);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // This must reject exactly the triangles the count above rejected, or the writes would not
        // match the space requested.
        if (a < 0 || a >= n || b < 0 || b >= n || c < 0 || c >= n) continue;
        *out++ = vertex(a), *out++ = vertex(b), *out++ = vertex(c);
    }
}

bool MeshRenderer::WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const {
    glm::vec2 lo, hi;
    if (!LocalBounds(lo, hi)) {
        // With neither vertices nor a sprite, the bounds shrink to the object's origin.
        min = max = localToWorld.t;
        return true;
    }
    RectBounds(localToWorld, lo, hi, min, max);
    return true;
}

} // namespace Engine
