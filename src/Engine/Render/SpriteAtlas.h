#pragma once
#include "Engine/Render/RectTypes.h"
#include "Engine/Render/Texture.h"

#include <memory>

namespace Engine {

/// Shared pages that small pictures (vector sprites) are packed into, so that a frame of many
/// kinds draws from a few textures and the device can batch across kinds. Shelf packing, a new
/// page when one is full; every picture keeps a 2-pixel gutter, its edge pixels copied into the
/// inner one so that filtering at the edge samples what a texture of its own would (its edge).
/// A page lives as long as a sprite on it; space is never reclaimed (pictures are made once).
class SpriteAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kGutter = 2;

    /// Copies `picture` into a page; returns the page and sets `rect` to where it went. Null for a
    /// picture too large to share a page (it keeps a texture of its own).
    static std::shared_ptr<Texture> Place(const Texture& picture, RectI& rect);
};

} // namespace Engine
