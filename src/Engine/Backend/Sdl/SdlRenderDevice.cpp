#include "Engine/Backend/Sdl/SdlRenderDevice.h"

#include "Engine/Core/Log.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstddef>
#include <string>

namespace Engine::Sdl {

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : m_renderer(renderer) {
    m_released.reserve(64);
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, e] : m_textures)
        SDL_DestroyTexture(e.texture);
}

SdlRenderDevice::Entry* SdlRenderDevice::TextureFor(const Texture& t) {
    auto it = m_textures.find(t.Id());
    if (it == m_textures.end()) {
        SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             t.Width(), t.Height());
        if (!tex) {
            Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        it = m_textures.emplace(t.Id(), Entry{tex, 0, false}).first;
    }
    if (it->second.version != t.Version()) {
        SDL_UpdateTexture(it->second.texture, nullptr, t.Data(), t.Width() * 4);
        it->second.version = t.Version();
        bool opaque = true;
        const uint8_t* p = t.Data();
        for (size_t i = 3, n = static_cast<size_t>(t.Width()) * t.Height() * 4; i < n && opaque; i += 4)
            opaque = p[i] == 255;
        it->second.opaque = opaque;
    }
    return &it->second;
}

void SdlRenderDevice::DrawQuad(const DrawCommand& c, Entry* entry) {
    SDL_Texture* tex = entry ? entry->texture : nullptr;
    const glm::vec2 ux = c.quad[1] - c.quad[0], uy = c.quad[3] - c.quad[0];
    const float w = glm::length(ux), h = glm::length(uy);
    if (w < 1e-4f || h < 1e-4f) return;
    const bool square = std::abs(glm::dot(ux, uy)) <= 1e-3f * w * h;
    if (tex && square) {
        // A rectangle, maybe turned or mirrored: one copy.
        const bool mirrored = ux.x * uy.y - ux.y * uy.x < 0;
        const glm::vec2 axis = mirrored ? -ux : ux;
        const glm::vec2 centre = c.quad[0] + (ux + uy) * 0.5f;
        const double angle = std::atan2(axis.y, axis.x) * 180.0 / 3.14159265358979323846;
        const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        const SDL_Rect src{c.source.x, c.source.y, c.source.w, c.source.h};
        SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(tex, c.color.a);
        // Opaque pictures drawn opaque are plain copies: far cheaper for the software renderer.
        SDL_SetTextureBlendMode(tex,
                                entry->opaque && c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (std::abs(angle) < 1e-3 && !mirrored)
            SDL_RenderCopyF(m_renderer, tex, &src, &dst);
        else
            SDL_RenderCopyExF(m_renderer, tex, &src, &dst, angle, nullptr,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Anything else (a plain colour, a sheared picture): two triangles.
    int tw = 1, th = 1;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(c.source.x) / tw, v0 = static_cast<float>(c.source.y) / th;
    const float u1 = static_cast<float>(c.source.x + c.source.w) / tw,
                v1 = static_cast<float>(c.source.y + c.source.h) / th;
    const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
    const SDL_Vertex v[4] = {{{c.quad[0].x, c.quad[0].y}, col, {u0, v0}},
                             {{c.quad[1].x, c.quad[1].y}, col, {u1, v0}},
                             {{c.quad[2].x, c.quad[2].y}, col, {u1, v1}},
                             {{c.quad[3].x, c.quad[3].y}, col, {u0, v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

void SdlRenderDevice::Execute(const DrawList& list) {
    Texture::TakeReleased(m_released);
    for (uint64_t id : m_released)
        if (auto it = m_textures.find(id); it != m_textures.end()) {
            SDL_DestroyTexture(it->second.texture);
            m_textures.erase(it);
        }
    m_released.clear();

    SDL_RenderSetClipRect(m_renderer, nullptr);
    const Color clear = list.ClearColor();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.R8(), clear.G8(), clear.B8(), 255);
    SDL_RenderClear(m_renderer);
    // Untextured geometry (masks, plain rectangles) blends by the draw mode: translucent, not opaque.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    const std::vector<DrawVertex>& verts = list.Vertices();
    for (const DrawCommand& c : list.Commands()) {
        switch (c.kind) {
        case DrawKind::Clip:
            if (c.clip.w <= 0 || c.clip.h <= 0)
                SDL_RenderSetClipRect(m_renderer, nullptr);
            else {
                const SDL_Rect r{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
                SDL_RenderSetClipRect(m_renderer, &r);
            }
            break;
        case DrawKind::Fill: {
            SDL_SetRenderDrawBlendMode(m_renderer,
                                       c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            const SDL_Rect r{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
            SDL_RenderFillRect(m_renderer, &r);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case DrawKind::Quad:
            DrawQuad(c, c.texture ? TextureFor(*c.texture) : nullptr);
            break;
        case DrawKind::Triangles: {
            if (c.vertexCount < 3) break;
            Entry* entry = c.texture ? TextureFor(*c.texture) : nullptr;
            SDL_Texture* tex = entry ? entry->texture : nullptr;
            if (tex) {
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND); // vertex colours may fade it
            }
            // The engine's vertices go to SDL as they are: positions, colours and uvs by stride.
            const DrawVertex* v = &verts[c.firstVertex];
            const auto* base = reinterpret_cast<const uint8_t*>(v);
            SDL_RenderGeometryRaw(
                m_renderer, tex, reinterpret_cast<const float*>(base + offsetof(DrawVertex, position)),
                sizeof(DrawVertex), reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)),
                sizeof(DrawVertex), reinterpret_cast<const float*>(base + offsetof(DrawVertex, uv)),
                sizeof(DrawVertex), static_cast<int>(c.vertexCount), nullptr, 0, 0);
            break;
        }
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

} // namespace Engine::Sdl
