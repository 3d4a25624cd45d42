#pragma once
#include "Engine/Render/DrawList.h"
#include "Engine/Render/DrawStats.h"
#include "Engine/Render/SoftwareRasterizer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Engine::Sdl {

/// Executes draw lists on an SDL renderer (GPU or software). Keeps one SDL texture per engine
/// texture, refreshed when the texture's version changes and freed when the texture is.
///
/// Pictures are not drawn one call each: consecutive quads and triangle lists that share a
/// texture and a blend mode go out as one geometry call (a GPU renderer pays per call; the
/// software renderer's rotated and scaled copies each build a temporary surface, its triangles
/// do not). The batch's storage is kept from frame to frame.
///
/// On SDL's software renderer the list is not handed to SDL at all: our own rasteriser draws it
/// straight into the pixels SDL presents (the offscreen surface, or the window's surface), a
/// fraction of what SDL's per-triangle path costs. VARKOSS_RENDER=sdl keeps SDL's own drawing.
class SdlRenderDevice {
public:
    /// `surface`: the software renderer's own target, when it draws offscreen (a software
    /// renderer of a window draws into the window's surface).
    explicit SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
    ~SdlRenderDevice();
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    /// Draws the list; adds its counts (sprites, vertices, calls, texture switches) to `stats`.
    void Execute(const DrawList& list, DrawStats& stats);
    size_t TextureCount() const { return m_textures.size(); }
    /// Whether lists are drawn by our own rasteriser rather than by SDL.
    bool DrawsDirectly() const { return m_direct; }

private:
    struct Entry {
        SDL_Texture* texture;
        uint32_t version;
        bool opaque; ///< no pixel lets the background through: copies need no blending
        int width, height;
    };
    Entry* TextureFor(const Texture& t);
    /// Appends a quad to the batch, as two triangles.
    void BatchQuad(const DrawCommand& c, Entry* entry);
    /// Starts a new batch unless the open one has this texture and blend mode.
    void Want(Entry* entry, bool blend);
    /// Draws the open batch, if any, in one call.
    void Flush();
    /// Draws the commands of a list (without clearing).
    void Run(const DrawList& list);
    /// Shows a cached picture, drawing it into its texture first when it changed.
    void DrawCached(const DrawCommand& c);

    struct Target {
        SDL_Texture* texture = nullptr;
        uint64_t key = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<uint64_t, Target> m_targets; ///< by DrawCache handle id
    RectI m_clip;                                   ///< the clip rectangle in force (empty: none)

    /// The pixels our rasteriser draws into this frame; false when SDL must draw.
    bool DirectTarget(PixelTarget& out);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface = nullptr;
    SDL_Window* m_window = nullptr;
    bool m_direct = false;
    SoftwareRasterizer m_soft;
    std::unordered_map<uint64_t, Entry> m_textures;
    std::vector<uint64_t> m_released;
    DrawStats* m_stats = nullptr;
    const SDL_Texture* m_lastTexture = nullptr;
    std::vector<DrawVertex> m_batch;
    Entry* m_batchEntry = nullptr;
    bool m_batchBlend = true;
};

} // namespace Engine::Sdl
