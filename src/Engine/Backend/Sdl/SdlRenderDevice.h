#pragma once
#include "Engine/Render/DrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Sdl {

/// Executes draw lists on an SDL renderer (GPU or software). Keeps one SDL texture per engine
/// texture, refreshed when the texture's version changes and freed when the texture is.
class SdlRenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice();
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    void Execute(const DrawList& list);
    size_t TextureCount() const { return m_textures.size(); }

private:
    struct Entry {
        SDL_Texture* texture;
        uint32_t version;
        bool opaque; ///< no pixel lets the background through: copies need no blending
    };
    Entry* TextureFor(const Texture& t);
    void DrawQuad(const DrawCommand& c, Entry* entry);

    SDL_Renderer* m_renderer;
    std::unordered_map<uint64_t, Entry> m_textures;
    std::vector<uint64_t> m_released;
};

} // namespace Engine::Sdl
