#pragma once
#include "Engine/Render/DrawList.h"
#include "Engine/Render/DrawStats.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Pixels the rasteriser draws into: 32 bits a pixel, rows `pitch` bytes apart. Byte order
/// R, G, B, A, or B, G, R, A when `bgra` (what most window surfaces hold).
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;
    bool bgra = false;
};

/// Executes draw lists straight into memory. SDL's software renderer pays dearly per triangle
/// (each is set up and walked pixel by pixel through its generic blitter); a battle frame is
/// thousands of small sprites, so the frame went there. Here a triangle is walked row by row,
/// each row's span found from its edges, texels fetched with nearest sampling as SDL's software
/// triangles do, and blended as SDL_BLENDMODE_BLEND blends (straight alpha, colour modulation).
///
/// Edges follow the top-left rule at pixel centres, so the two triangles of a quad cover every
/// pixel once: a translucent picture shows no seam. Cached pictures (the ground) are kept as
/// pixels of the target's byte order and copied row by row when they land unscaled.
///
/// A large target is drawn in horizontal bands on the WorkerPool's threads at once (half the
/// cores, at most kMaxBands; VARKOSS_DRAW_THREADS sets the number): the picture is the same
/// either way.
class SoftwareRasterizer {
public:
    static constexpr int kMaxBands = 4;
    /// Bands are at least this many rows: a small picture is drawn by the caller alone.
    static constexpr int kMinBandRows = 64;

    SoftwareRasterizer();
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    /// How many bands (threads, the caller's among them) may share a frame.
    void SetBands(int bands);
    int Bands() const { return m_bands; }

    /// Clears the target to the list's clear colour and draws the list; adds its counts to
    /// `stats` (a "draw call" is a run of commands on one texture, as the device would batch).
    void Execute(const DrawList& list, const PixelTarget& target, DrawStats& stats);
    /// Drops the pixels kept for a cached picture whose handle was freed.
    void Forget(uint64_t handleId) { m_caches.erase(handleId); }
    size_t CachedPictures() const { return m_caches.size(); }

private:
    struct Cache {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        uint64_t key = 0;
        bool bgra = false;
    };
    /// Where texels come from: 32-bit pixels, `swap` when their red and blue trade places on
    /// the way to the target.
    struct Source {
        const uint32_t* texels = nullptr;
        int width = 0, height = 0;
        bool swap = false;
    };
    struct Vertex {
        float x, y, u, v; ///< u, v in texels
        Rgba8 c;
    };

    /// One walk over a list: the rows it may touch and the clip in force within them.
    struct Pass {
        PixelTarget target;
        RectI band;
        RectI clip;
        bool counts; ///< adds to the stats (one pass a list does)
    };
    struct Job {
        const DrawList* list;
        PixelTarget target;
        bool clear;
        uint32_t fill;
        int bands;
    };
    void Band(const Job& job, int index);
    void Run(const DrawList& list, Pass& p);
    void Triangle(Pass& p, const Source& src, const Vertex& a, const Vertex& b, const Vertex& c);
    /// Corners in order around it; a, c opposite.
    void Parallelogram(Pass& p, const Source& src, const Vertex& a, const Vertex& b, const Vertex& c,
                       const Vertex& d);
    /// A convex polygon of 3 or 4 corners in order, its attributes linear over it.
    void Polygon(Pass& p, const Source& src, const Vertex* const* corners, int n);
    void Quad(Pass& p, const DrawCommand& c);
    void Fill(Pass& p, const RectI& rect, Rgba8 color);
    /// Draws a cached picture into its pixels when its key changed (before any band runs).
    Cache* Refresh(const DrawCache& cache, bool bgra);
    void Cached(Pass& p, const DrawCommand& c);
    void Count(const void* texture, uint32_t vertices, bool alone);

    std::unordered_map<uint64_t, Cache> m_caches; ///< by DrawCache handle id
    DrawStats* m_stats = nullptr;
    int m_bands = 1;
    const void* m_lastTexture = nullptr;
    bool m_open = false; ///< a run of one texture is open (counts as one call)
};

} // namespace Engine
