#include "Engine/Render/Texture.h"

#include <algorithm>

namespace Engine {
namespace {
uint64_t g_nextTextureId = 1;
std::vector<uint64_t>& Released() {
    // Never destroyed: textures held by other statics die after it at exit.
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
} // namespace

Texture::Texture(int width, int height, Rgba8 fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_id(g_nextTextureId++) {
    m_rgba.resize(static_cast<size_t>(m_width) * m_height * 4);
    for (size_t i = 0; i < m_rgba.size(); i += 4) {
        m_rgba[i] = fill.r;
        m_rgba[i + 1] = fill.g;
        m_rgba[i + 2] = fill.b;
        m_rgba[i + 3] = fill.a;
    }
}

Texture::~Texture() {
    Released().push_back(m_id);
}

Rgba8 Texture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    const uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

const std::shared_ptr<Texture>& Texture::GreyCopy() const {
    if (!m_grey || m_greyVersion != m_version) {
        // Rewritten in place: a frame's draw list may already point at the copy (an atlas page
        // that gains a picture mid-frame).
        if (!m_grey || m_grey->Width() != m_width || m_grey->Height() != m_height)
            m_grey = std::make_shared<Texture>(m_width, m_height);
        else
            m_grey->MarkChanged();
        uint8_t* out = m_grey->Data();
        for (size_t i = 0; i < m_rgba.size(); i += 4) {
            // Rec. 601 luma, in integers so every machine gets the same bytes.
            const int y = (m_rgba[i] * 299 + m_rgba[i + 1] * 587 + m_rgba[i + 2] * 114 + 500) / 1000;
            out[i] = out[i + 1] = out[i + 2] = static_cast<uint8_t>(y);
            out[i + 3] = m_rgba[i + 3];
        }
        m_greyVersion = m_version;
    }
    return m_grey;
}

void Texture::TakeReleased(std::vector<uint64_t>& out) {
    auto& ids = Released();
    out.insert(out.end(), ids.begin(), ids.end());
    ids.clear();
}

} // namespace Engine
