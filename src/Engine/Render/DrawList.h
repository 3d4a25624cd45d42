#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Render/RectTypes.h"
#include "Engine/Render/Texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

/// A vertex of a triangle list: screen pixels (origin top-left, y down), texture coordinates
/// in [0, 1], and a colour that multiplies the texture.
struct DrawVertex {
    glm::vec2 position;
    glm::vec2 uv;
    Rgba8 color;
};

enum class DrawKind : uint8_t {
    Quad,      ///< a textured rectangle (rotated or mirrored allowed) with a colour
    Triangles, ///< a triangle list from the vertex array
    Fill,      ///< fill `clip` with `color` (a camera's background)
    Clip,      ///< restrict later commands to `clip`; an empty rectangle lifts the restriction
    Cached,    ///< `cache`'s picture, its corners on `quad` (see DrawCache)
};

struct DrawCache;

/// One drawing step. Textures are borrowed: they live until the frame is presented.
struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    const Texture* texture = nullptr; ///< null: plain colour
    Rgba8 color{255, 255, 255, 255};
    /// Quad: the texture rectangle `source` lands on these screen points, in the order
    /// top-left, top-right, bottom-right, bottom-left of the source.
    glm::vec2 quad[4]{};
    RectI source;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    RectI clip;                       ///< Fill and Clip, screen pixels
    const DrawCache* cache = nullptr; ///< Cached
};

/// What to draw this frame, in order, in screen pixels. Cleared each frame without freeing its
/// storage, so a running game allocates nothing here. The device executes it.
class DrawList {
public:
    void Begin(int width, int height, Color clearColor);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Color ClearColor() const { return m_clear; }

    void AddQuad(const Texture* texture, const RectI& source, const glm::vec2 corners[4], Rgba8 color);
    /// Appends `count` vertices (a multiple of 3) as one triangle list.
    DrawVertex* AddTriangles(const Texture* texture, uint32_t count);
    void AddFill(const RectI& rect, Color color);
    void AddClip(const RectI& rect);
    /// `cache`'s picture with its corners (top-left, top-right, bottom-right, bottom-left) on these
    /// points. The cache must live until the frame is presented.
    void AddCached(const DrawCache* cache, const glm::vec2 corners[4]);

    const std::vector<DrawCommand>& Commands() const { return m_commands; }
    /// Pictures added this frame: each quad and each triangle list, merged or not.
    uint32_t Items() const { return m_items; }
    const std::vector<DrawVertex>& Vertices() const { return m_vertices; }

    static Rgba8 ToRgba8(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

private:
    int m_width = 0;
    int m_height = 0;
    Color m_clear = Color::Black();
    std::vector<DrawCommand> m_commands;
    std::vector<DrawVertex> m_vertices;
    uint32_t m_items = 0;
};

/// A picture that changes seldom (the map's ground), drawn once into a texture of its own and
/// then shown each frame by one copy. The device draws `list` into its texture whenever `key`
/// differs from what it holds; `handle` names that texture (it has no pixels of its own) and
/// frees it when the cache goes.
struct DrawCache {
    Texture handle{0, 0};
    uint64_t key = 0; ///< 0: nothing to show yet
    int width = 0, height = 0;
    Rgba8 clear{0, 0, 0, 255}; ///< the texture starts opaque, so it is copied without blending
    DrawList list;
};

} // namespace Engine
