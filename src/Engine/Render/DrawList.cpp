/*
 * Records one frame as an ordered command array plus one shared vertex array, in which triangle
 * commands name their range by first vertex and count. Begin must open each frame: it drops what
 * the last one recorded, while the vectors keep their capacity. Quads, triangle lists and cached
 * pictures count as items; fills and clips do not.
 */
#include "Engine/Render/DrawList.h"

namespace Engine {

void DrawList::Begin(int width, int height, Color clearColor) {
    m_width = width;
    m_height = height;
    m_clear = clearColor;
    m_commands.clear();
    m_vertices.clear();
    m_items = 0;
}

void DrawList::AddQuad(const Texture* texture, const RectI& source, const glm::vec2 corners[4], Rgba8 color) {
    ++m_items;
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawKind::Quad;
    c.texture = texture;
    c.source = source;
    c.color = color;
    for (int i = 0; i < 4; ++i)
        c.quad[i] = corners[i];
}

// The caller must fill all `count` returned vertices before the next call here, because a later
// resize may move the array.
DrawVertex* DrawList::AddTriangles(const Texture* texture, uint32_t count) {
    ++m_items;
    // Consecutive lists of one texture merge into one command.
    if (!m_commands.empty()) {
        DrawCommand& last = m_commands.back();
        // Only the very last command may grow, so a clip or fill in between keeps its place in the
        // order. Lists of 6 and 3 vertices become one command of 9 but still count as two items.
        if (last.kind == DrawKind::Triangles && last.texture == texture &&
            last.firstVertex + last.vertexCount == m_vertices.size()) {
            last.vertexCount += count;
            m_vertices.resize(m_vertices.size() + count);
            return &m_vertices[m_vertices.size() - count];
        }
    }
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawKind::Triangles;
    c.texture = texture;
    c.firstVertex = static_cast<uint32_t>(m_vertices.size());
    c.vertexCount = count;
    m_vertices.resize(m_vertices.size() + count);
    return &m_vertices[c.firstVertex];
}

void DrawList::AddFill(const RectI& rect, Color color) {
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawKind::Fill;
    c.clip = rect;
    c.color = ToRgba8(color);
}

void DrawList::AddClip(const RectI& rect) {
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawKind::Clip;
    c.clip = rect;
}

void DrawList::AddCached(const DrawCache* cache, const glm::vec2 corners[4]) {
    ++m_items;
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawKind::Cached;
    c.cache = cache;
    for (int i = 0; i < 4; ++i)
        c.quad[i] = corners[i];
}

} // namespace Engine
