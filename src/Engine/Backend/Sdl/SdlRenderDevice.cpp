/*
 * Draws a frame's DrawList, either by letting m_soft write straight into a surface's pixels or
 * through the SDL renderer. Execute drops the textures of released ids, picks the path, and on the
 * SDL path clears the frame and calls Run. Run gathers quads and triangles in m_batch until a
 * change of texture or blending, or a clip, fill or cached picture, forces a Flush. DrawCached
 * calls Run again for a picture's own list, so both levels share the batch, the clip and the stats
 * pointer that Execute sets first.
 */
#include "Engine/Backend/Sdl/SdlRenderDevice.h"

#include "Engine/Core/Log.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine::Sdl {

// Direct drawing is chosen only for a software renderer, and setting VARKOSS_RENDER to "sdl" turns
// it off. The target is the given surface or, without one, the renderer's window; with neither,
// drawing goes through SDL.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface) {
    m_released.reserve(64);
    SDL_RendererInfo info;
    const char* choice = std::getenv("VARKOSS_RENDER");
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
        !(choice && std::strcmp(choice, "sdl") == 0)) {
        if (!m_surface) m_window = SDL_RenderGetWindow(renderer);
        m_direct = m_surface || m_window;
    }
}

// Describes the surface to write into, or returns false so that this frame goes through the SDL
// renderer instead. That happens when there is no surface or its pixels are not in one of the
// three 32-bit layouts below. The last value stored in out is true for the two layouts that are
// not in R, G, B, A byte order.
bool SdlRenderDevice::DirectTarget(PixelTarget& out) {
    if (!m_direct) return false;
    // A window's surface is made anew when the window changes size: asked for every frame.
    SDL_Surface* s = m_surface ? m_surface : SDL_GetWindowSurface(m_window);
    if (!s || !s->pixels || s->format->BytesPerPixel != 4) return false;
    const uint32_t format = s->format->format;
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888 &&
        format != SDL_PIXELFORMAT_RGB888)
        return false;
    out = {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, format != SDL_PIXELFORMAT_RGBA32};
    return true;
}

// SDL textures belong to their renderer, so this must run while the renderer still exists.
SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, e] : m_textures)
        SDL_DestroyTexture(e.texture);
    for (auto& [id, t] : m_targets)
        SDL_DestroyTexture(t.texture);
}

// Keeps a list's drawing in a texture of its own and redraws it only when the cache key changes;
// otherwise a frame costs one copy. A key of 0 or an empty size draws nothing.
void SdlRenderDevice::DrawCached(const DrawCommand& c) {
    const DrawCache& cache = *c.cache;
    if (cache.key == 0 || cache.width <= 0 || cache.height <= 0) return;
    Target& t = m_targets[cache.handle.Id()];
    // A texture cannot be resized, so a new size means a new texture.
    if (t.texture && (t.width != cache.width || t.height != cache.height)) {
        SDL_DestroyTexture(t.texture);
        t = Target{};
    }
    if (!t.texture) {
        t.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                      cache.width, cache.height);
        if (!t.texture) {
            Log::Error(std::string("cannot make a cached picture: ") + SDL_GetError());
            m_targets.erase(cache.handle.Id());
            return;
        }
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.width = cache.width, t.height = cache.height;
    }
    if (t.key != cache.key) {
        SDL_SetRenderTarget(m_renderer, t.texture);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, cache.clear.r, cache.clear.g, cache.clear.b, 255);
        SDL_RenderClear(m_renderer);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        // This nested Run empties m_batch at its start, so the caller must have flushed its own
        // vertices before coming here.
        Run(cache.list);
        SDL_SetRenderTarget(m_renderer, nullptr);
        if (m_clip.w > 0 && m_clip.h > 0) {
            const SDL_Rect r{m_clip.x, m_clip.y, m_clip.w, m_clip.h};
            SDL_RenderSetClipRect(m_renderer, &r);
        } else {
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        t.key = cache.key;
    }
    // The picture is opaque and, at the camera's own scale, lands pixel for pixel: a plain copy.
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    // The size comes from two opposite corners, so the quad is taken as upright.
    const glm::vec2 size = c.quad[2] - c.quad[0];
    ++m_stats->drawCalls;
    m_stats->vertices += 4;
    if (t.texture != m_lastTexture) ++m_stats->textureSwitches;
    m_lastTexture = t.texture;
    // Within half a pixel of the cached size, the picture is placed on whole pixels and not
    // resampled. A 640-wide picture with its left edge at 10.3 and right edge at 650.3 is copied
    // to x = 10 at width 640. Other sizes are scaled.
    if (std::abs(size.x - cache.width) < 0.5f && std::abs(size.y - cache.height) < 0.5f) {
        const SDL_Rect dst{static_cast<int>(std::lround(c.quad[0].x)),
                           static_cast<int>(std::lround(c.quad[0].y)), cache.width, cache.height};
        SDL_RenderCopy(m_renderer, t.texture, nullptr, &dst);
    } else {
        const SDL_FRect dst{c.quad[0].x, c.quad[0].y, size.x, size.y};
        SDL_RenderCopyF(m_renderer, t.texture, nullptr, &dst);
    }
}

// Finds or makes the SDL copy of a texture and uploads the pixels again whenever its version
// differs from the copy's. Returns null if SDL cannot make the texture.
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
        it = m_textures.emplace(t.Id(), Entry{tex, 0, false, t.Width(), t.Height()}).first;
    }
    if (it->second.version != t.Version()) {
        SDL_UpdateTexture(it->second.texture, nullptr, t.Data(), t.Width() * 4);
        it->second.version = t.Version();
        bool opaque = true;
        const uint8_t* p = t.Data();
        // Alpha is the fourth byte of each pixel, so a 2 by 1 picture checks bytes 3 and 7. The
        // scan stops at the first value below 255, and its result stands until the next upload.
        for (size_t i = 3, n = static_cast<size_t>(t.Width()) * t.Height() * 4; i < n && opaque; i += 4)
            opaque = p[i] == 255;
        it->second.opaque = opaque;
    }
    return &it->second;
}

// Must be called before vertices are added: it flushes what is waiting if the texture or blending
// differs, so one batch holds one texture and one mode. Two quads of one picture followed by one
// of another give a first draw of 12 vertices.
void SdlRenderDevice::Want(Entry* entry, bool blend) {
    if (!m_batch.empty() && (entry != m_batchEntry || blend != m_batchBlend)) Flush();
    m_batchEntry = entry;
    m_batchBlend = blend;
}

void SdlRenderDevice::Flush() {
    if (m_batch.empty()) return;
    SDL_Texture* tex = m_batchEntry ? m_batchEntry->texture : nullptr;
    const SDL_BlendMode mode = m_batchBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (tex) {
        // Vertex colours carry each picture's tint.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        // Without a texture, SDL takes the blending from the renderer's draw mode.
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
    }
    ++m_stats->drawCalls;
    m_stats->vertices += static_cast<uint32_t>(m_batch.size());
    if (tex != m_lastTexture) ++m_stats->textureSwitches;
    m_lastTexture = tex;
    // The engine's vertices go to SDL as they are: positions, colours and uvs by stride.
    const auto* base = reinterpret_cast<const uint8_t*>(m_batch.data());
    // With no index list, SDL takes every three vertices in order as a triangle.
    SDL_RenderGeometryRaw(
        m_renderer, tex, reinterpret_cast<const float*>(base + offsetof(DrawVertex, position)),
        sizeof(DrawVertex), reinterpret_cast<const SDL_Color*>(base + offsetof(DrawVertex, color)),
        sizeof(DrawVertex), reinterpret_cast<const float*>(base + offsetof(DrawVertex, uv)),
        sizeof(DrawVertex), static_cast<int>(m_batch.size()), nullptr, 0, 0);
    m_batch.clear();
}

// Adds a quad as two triangles sharing the diagonal from corner 0 to corner 2; corners run top
// left, top right, bottom right, bottom left. A null entry gives a plain coloured quad.
void SdlRenderDevice::BatchQuad(const DrawCommand& c, Entry* entry) {
    const glm::vec2 ux = c.quad[1] - c.quad[0], uy = c.quad[3] - c.quad[0];
    // These are squared lengths, so a quad with a side shorter than 0.0001 is dropped.
    if (glm::dot(ux, ux) < 1e-8f || glm::dot(uy, uy) < 1e-8f) return;
    // Opaque pictures drawn opaque are plain copies: far cheaper for the software renderer.
    const bool blend = entry ? !(entry->opaque && c.color.a == 255) : c.color.a != 255;
    Want(entry, blend);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (entry) {
        const float tw = static_cast<float>(entry->width), th = static_cast<float>(entry->height);
        // Source pixels become fractions of the texture: x = 32 and w = 16 in a 64-wide picture
        // give u from 0.5 to 0.75.
        u0 = c.source.x / tw, v0 = c.source.y / th;
        u1 = (c.source.x + c.source.w) / tw, v1 = (c.source.y + c.source.h) / th;
    }
    const DrawVertex tl{c.quad[0], {u0, v0}, c.color}, tr{c.quad[1], {u1, v0}, c.color};
    const DrawVertex br{c.quad[2], {u1, v1}, c.color}, bl{c.quad[3], {u0, v1}, c.color};
    m_batch.push_back(tl);
    m_batch.push_back(tr);
    m_batch.push_back(br);
    m_batch.push_back(tl);
    m_batch.push_back(br);
    m_batch.push_back(bl);
}

void SdlRenderDevice::Execute(const DrawList& list, DrawStats& stats) {
    m_stats = &stats;
    m_lastTexture = nullptr;
    stats.sprites += list.Items();
    Texture::TakeReleased(m_released);
    for (uint64_t id : m_released) {
        if (auto it = m_textures.find(id); it != m_textures.end()) {
            SDL_DestroyTexture(it->second.texture);
            m_textures.erase(it);
        }
        // Cached pictures are keyed by their handle's id, so a released id is looked up in both
        // maps.
        if (auto it = m_targets.find(id); it != m_targets.end()) {
            SDL_DestroyTexture(it->second.texture);
            m_targets.erase(it);
        }
    }

    PixelTarget direct;
    if (DirectTarget(direct)) {
        // The software path is told of released ids before the list is emptied.
        for (uint64_t id : m_released)
            m_soft.Forget(id);
        m_released.clear();
        SDL_Surface* s = m_surface ? m_surface : SDL_GetWindowSurface(m_window);
        SDL_LockSurface(s);
        // The pixel pointer is read again because it is only sure to be valid while the surface is
        // locked.
        direct.pixels = static_cast<uint8_t*>(s->pixels);
        m_soft.Execute(list, direct, stats);
        SDL_UnlockSurface(s);
        return;
    }
    m_released.clear();

    SDL_RenderSetClipRect(m_renderer, nullptr);
    const Color clear = list.ClearColor();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.R8(), clear.G8(), clear.B8(), 255);
    SDL_RenderClear(m_renderer);
    // Untextured geometry (masks, plain rectangles) blends by the draw mode: translucent, not opaque.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    m_clip = {};
    Run(list);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void SdlRenderDevice::Run(const DrawList& list) {
    const std::vector<DrawVertex>& verts = list.Vertices();
    m_batch.clear();
    m_batchEntry = nullptr;
    for (const DrawCommand& c : list.Commands()) {
        switch (c.kind) {
        case DrawKind::Clip:
            // Waiting vertices belong under the old clip, so they are drawn before it changes.
            Flush();
            m_clip = c.clip;
            // An empty clip rectangle lifts clipping; it does not hide everything.
            if (c.clip.w <= 0 || c.clip.h <= 0)
                SDL_RenderSetClipRect(m_renderer, nullptr);
            else {
                const SDL_Rect r{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
                SDL_RenderSetClipRect(m_renderer, &r);
            }
            break;
        case DrawKind::Fill: {
            // A fill bypasses the batch, so earlier quads must be drawn first to stay beneath it.
            Flush();
            SDL_SetRenderDrawBlendMode(m_renderer,
                                       c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            const SDL_Rect r{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
            ++m_stats->drawCalls;
            m_stats->vertices += 4;
            SDL_RenderFillRect(m_renderer, &r);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case DrawKind::Quad:
            BatchQuad(c, c.texture ? TextureFor(*c.texture) : nullptr);
            break;
        case DrawKind::Triangles: {
            if (c.vertexCount < 3) break;
            // Vertex colours may fade a list: always blended.
            Want(c.texture ? TextureFor(*c.texture) : nullptr, true);
            // The command names a range in the list's shared vertices: firstVertex 6 with
            // vertexCount 3 copies vertices 6 to 8.
            m_batch.insert(m_batch.end(), verts.begin() + c.firstVertex,
                           verts.begin() + c.firstVertex + c.vertexCount);
            break;
        }
        case DrawKind::Cached:
            Flush();
            DrawCached(c);
            break;
        }
    }
    // Draws the last batch, which no later command would push out.
    Flush();
}

} // namespace Engine::Sdl
