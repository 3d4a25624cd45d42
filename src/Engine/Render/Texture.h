#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// One RGBA pixel, 8 bits a channel, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

/// Pixels in memory: RGBA8, rows top first. The render device keeps its own copy on the GPU and
/// refreshes it when Version() changes. Shared through std::shared_ptr by sprites and fonts.
class Texture {
public:
    Texture(int width, int height, Rgba8 fill = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Unique for the life of the process; never reused.
    uint64_t Id() const { return m_id; }
    /// Bumped by MarkChanged; the device re-uploads when it differs from its copy.
    uint32_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }

    /// Row-major RGBA bytes, Width() * Height() * 4 of them.
    uint8_t* Data() { return m_rgba.data(); }
    const uint8_t* Data() const { return m_rgba.data(); }
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);

    /// A desaturated copy, made once per version (the grey material draws with it).
    const std::shared_ptr<Texture>& GreyCopy() const;

    /// Ids of textures freed since the last call, so the device can drop their GPU copies.
    static void TakeReleased(std::vector<uint64_t>& out);

private:
    int m_width;
    int m_height;
    uint64_t m_id;
    uint32_t m_version = 1;
    std::vector<uint8_t> m_rgba;
    mutable std::shared_ptr<Texture> m_grey;
    mutable uint32_t m_greyVersion = 0;
};

} // namespace Engine
