#include "Engine/Render/SoftwareRasterizer.h"

#include "Engine/Core/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Engine {
namespace {

uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

/// Red and blue trade places (RGBA bytes to BGRA and back).
uint32_t SwapRB(uint32_t p) {
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

uint32_t Pack(Rgba8 c, bool bgra) {
    const uint32_t p = c.r | (c.g << 8) | (c.b << 16) | (static_cast<uint32_t>(c.a) << 24);
    return bgra ? SwapRB(p) : p;
}

/// The colour multiplying a texel: per pixel when a triangle's vertices differ in colour.
struct Tint {
    uint32_t r, g, b, a;
};

/// Blends `s` (target byte order, straight alpha) tinted by `m` over the pixel at `d`, as
/// SDL_BLENDMODE_BLEND does: colour = s·a + d·(1 − a), alpha = a + d·(1 − a).
template <bool Tinted> inline void Put(uint8_t* d, uint32_t s, const Tint& m) {
    uint32_t a = s >> 24;
    if (a == 0) return; // most of a small sprite's square: nothing to do
    if constexpr (Tinted) {
        if (m.a != 255) a = a * m.a / 255;
        if (a == 0) return;
        s = ((s & 0xffu) * m.r / 255) | (((s >> 8) & 0xffu) * m.g / 255) << 8 |
            (((s >> 16) & 0xffu) * m.b / 255) << 16;
    }
    if (a == 255) {
        Store(d, s | 0xff000000u);
        return;
    }
    // Two channels a multiply, 16 bits a lane; the alpha lane blends 255 over the old alpha.
    const uint32_t p = Load(d), ia = 255 - a;
    uint32_t rb = (s & 0x00ff00ffu) * a + (p & 0x00ff00ffu) * ia;
    uint32_t ga = (((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((p >> 8) & 0x00ff00ffu) * ia;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ga = ((ga + 0x00800080u + ((ga >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    Store(d, rb | (ga << 8));
}

/// A linear attribute over the triangle: value at pixel centre (x, y) = base + dx·x + dy·y.
struct Plane {
    float base = 0, dx = 0, dy = 0;
    float At(float x, float y) const { return base + dx * x + dy * y; }
};

Plane MakePlane(double x0, double y0, double x1, double y1, double x2, double y2, double a0, double a1,
                double a2, double area) {
    const double dx = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) / area;
    const double dy = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / area;
    return {static_cast<float>(a0 - dx * x0 - dy * y0), static_cast<float>(dx), static_cast<float>(dy)};
}

/// The texel under coordinate `f`, held to the texture (also when `f` is not a number).
int Texel(float f, int size) {
    if (!(f >= 0.0f)) return 0;
    return f < static_cast<float>(size) ? static_cast<int>(f) : size - 1;
}

struct SpanSetup {
    Plane u, v, r, g, b, a;
};

/// One row's pixels [x0, x1] at pixel-centre height yc.
template <bool Textured, bool Swap, bool Tinted, bool Graded>
void Span(uint8_t* row, int x0, int x1, float yc, const SpanSetup& s, const uint32_t* texels, int tw, int th,
          const Tint& flat) {
    const float xc = static_cast<float>(x0) + 0.5f;
    uint8_t* d = row + static_cast<size_t>(x0) * 4;
    float u = s.u.At(xc, yc), v = s.v.At(xc, yc);
    if constexpr (!Textured && !Graded) {
        if (flat.a == 255) {
            // A plain opaque colour (a backdrop): stored as it is.
            const uint32_t c = flat.r | (flat.g << 8) | (flat.b << 16) | 0xff000000u;
            for (int x = x0; x <= x1; ++x, d += 4)
                Store(d, c);
            return;
        }
        // A translucent colour (a dimming layer over the whole screen): Put's blend of a white
        // texel tinted by it, with the colour's share worked out once for the row.
        const uint32_t a = flat.a, ia = 255 - a;
        if (a == 0) return;
        const uint32_t c = flat.r | (flat.g << 8) | (flat.b << 16);
        const uint32_t srb = (c & 0x00ff00ffu) * a, sga = (((c >> 8) & 0xffu) | 0x00ff0000u) * a;
        for (int x = x0; x <= x1; ++x, d += 4) {
            const uint32_t p = Load(d);
            uint32_t rb = srb + (p & 0x00ff00ffu) * ia;
            uint32_t ga = sga + ((p >> 8) & 0x00ff00ffu) * ia;
            rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            ga = ((ga + 0x00800080u + ((ga >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            Store(d, rb | (ga << 8));
        }
        return;
    }
    if constexpr (Textured && !Graded) {
        // Texel steps in 16.16 fixed point, unchecked when both ends of the span fall inside
        // the texture (the coordinates are linear along it): the common case, every sprite.
        const float limit = 16384.0f; // in range of 16.16
        if (u >= 0.0f && v >= 0.0f && u < limit && v < limit && std::abs(s.u.dx) < 256.0f &&
            std::abs(s.v.dx) < 256.0f) {
            int32_t fu = static_cast<int32_t>(u * 65536.0f), fv = static_cast<int32_t>(v * 65536.0f);
            const int32_t du = static_cast<int32_t>(s.u.dx * 65536.0f),
                          dv = static_cast<int32_t>(s.v.dx * 65536.0f);
            const int64_t n = x1 - x0;
            const int64_t eu = fu + du * n, ev = fv + dv * n;
            const int64_t maxU = static_cast<int64_t>(tw) << 16, maxV = static_cast<int64_t>(th) << 16;
            if (eu >= 0 && ev >= 0 && eu < maxU && ev < maxV && fu < maxU && fv < maxV) {
                if (dv == 0) {
                    const uint32_t* line = texels + static_cast<size_t>(fv >> 16) * tw;
                    for (int x = x0; x <= x1; ++x, d += 4, fu += du) {
                        uint32_t texel = line[fu >> 16];
                        if constexpr (Swap) texel = SwapRB(texel);
                        Put<Tinted>(d, texel, flat);
                    }
                } else {
                    for (int x = x0; x <= x1; ++x, d += 4, fu += du, fv += dv) {
                        uint32_t texel = texels[static_cast<size_t>(fv >> 16) * tw + (fu >> 16)];
                        if constexpr (Swap) texel = SwapRB(texel);
                        Put<Tinted>(d, texel, flat);
                    }
                }
                return;
            }
        }
    }
    float r = 0, g = 0, b = 0, a = 0;
    if constexpr (Graded) r = s.r.At(xc, yc), g = s.g.At(xc, yc), b = s.b.At(xc, yc), a = s.a.At(xc, yc);
    for (int x = x0; x <= x1; ++x, d += 4) {
        uint32_t texel = 0xffffffffu;
        if constexpr (Textured) {
            const int iu = Texel(u, tw), iv = Texel(v, th);
            texel = texels[static_cast<size_t>(iv) * tw + iu];
            if constexpr (Swap) texel = SwapRB(texel);
            u += s.u.dx, v += s.v.dx;
        }
        if constexpr (Graded) {
            const auto q = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 255.0f) + 0.5f); };
            Put<true>(d, texel, Tint{q(r), q(g), q(b), q(a)});
            r += s.r.dx, g += s.g.dx, b += s.b.dx, a += s.a.dx;
        } else {
            Put<Tinted>(d, texel, flat);
        }
    }
}

using SpanFn = void (*)(uint8_t*, int, int, float, const SpanSetup&, const uint32_t*, int, int, const Tint&);

template <bool Textured, bool Swap> SpanFn PickSpan(bool tinted, bool graded) {
    if (graded) return &Span<Textured, Swap, true, true>;
    return tinted ? &Span<Textured, Swap, true, false> : &Span<Textured, Swap, false, false>;
}

/// Clamps a span boundary into int range before rounding (a far-off vertex must not overflow).
double Bound(double x) {
    return x > -1.0e7 ? (x < 1.0e7 ? x : 1.0e7) : -1.0e7;
}

RectI Intersect(const RectI& a, const RectI& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Covers(const RectI& outer, const RectI& inner) {
    return inner.w <= 0 || inner.h <= 0 ||
           (outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
            outer.y + outer.h >= inner.y + inner.h);
}

/// Where a cached picture lands pixel for pixel (at the camera's own scale); empty when it is
/// scaled or has nothing to show.
RectI CachedRect(const DrawCommand& c) {
    const DrawCache& cache = *c.cache;
    if (cache.key == 0 || cache.width <= 0 || cache.height <= 0) return {};
    const glm::vec2 size = c.quad[2] - c.quad[0];
    if (std::abs(size.x - cache.width) >= 0.5f || std::abs(size.y - cache.height) >= 0.5f ||
        std::abs(c.quad[1].y - c.quad[0].y) >= 0.01f)
        return {};
    return {static_cast<int>(std::lround(c.quad[0].x)), static_cast<int>(std::lround(c.quad[0].y)),
            cache.width, cache.height};
}

/// Whether command `i` paints every pixel of `area` opaque (a camera's background, the ground).
bool PaintsOver(const std::vector<DrawCommand>& commands, size_t i, const RectI& clip, const RectI& area) {
    if (i >= commands.size()) return false;
    const DrawCommand& c = commands[i];
    if (c.kind == DrawKind::Fill) return c.color.a == 255 && Covers(Intersect(c.clip, clip), area);
    if (c.kind == DrawKind::Cached) return Covers(Intersect(CachedRect(c), clip), area);
    return false;
}

} // namespace

void SoftwareRasterizer::Count(const void* texture, uint32_t vertices, bool alone) {
    m_stats->vertices += vertices;
    if (alone || !m_open || texture != m_lastTexture) ++m_stats->drawCalls;
    if (texture != m_lastTexture) ++m_stats->textureSwitches;
    m_open = !alone;
    m_lastTexture = texture;
}

SoftwareRasterizer::SoftwareRasterizer() {
    const unsigned cores = std::thread::hardware_concurrency();
    m_bands = static_cast<int>(std::clamp(cores / 2, 1u, static_cast<unsigned>(kMaxBands)));
    if (const char* env = std::getenv("VARKOSS_DRAW_THREADS"))
        m_bands = std::clamp(std::atoi(env), 1, kMaxBands);
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::SetBands(int bands) {
    m_bands = std::clamp(bands, 1, kMaxBands);
}

void SoftwareRasterizer::Band(const Job& job, int index) {
    const PixelTarget& target = job.target;
    const int rows = (target.height + job.bands - 1) / job.bands;
    const int y0 = std::min(target.height, index * rows), y1 = std::min(target.height, y0 + rows);
    if (y0 >= y1) return;
    if (job.clear) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = target.pixels + static_cast<size_t>(y) * target.pitch;
            for (int x = 0; x < target.width; ++x)
                Store(row + static_cast<size_t>(x) * 4, job.fill);
        }
    }
    Pass pass{target, {0, y0, target.width, y1 - y0}, {}, index == 0};
    Run(*job.list, pass);
}

void SoftwareRasterizer::Execute(const DrawList& list, const PixelTarget& target, DrawStats& stats) {
    m_stats = &stats;
    m_lastTexture = nullptr;
    m_open = false;
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    const auto& commands = list.Commands();
    for (const DrawCommand& c : commands)
        if (c.kind == DrawKind::Cached) Refresh(*c.cache, target.bgra);
    m_lastTexture = nullptr;
    m_open = false;

    // The first camera's background or ground usually covers the whole screen: then clearing
    // first would only be painted over.
    const RectI whole{0, 0, target.width, target.height};
    const bool clipFirst = !commands.empty() && commands[0].kind == DrawKind::Clip;
    const RectI clip = !clipFirst || commands[0].clip.w <= 0 || commands[0].clip.h <= 0
                           ? whole
                           : Intersect(commands[0].clip, whole);
    const Color clear = list.ClearColor();
    Job job{&list, target, !PaintsOver(commands, clipFirst ? 1 : 0, clip, whole),
            Pack({clear.R8(), clear.G8(), clear.B8(), 255}, target.bgra),
            std::clamp(target.height / kMinBandRows, 1, m_bands)};
    // Each band runs the whole list clipped to its rows, so every pixel sees the same commands
    // in the same order as one pass would: the picture does not depend on the split.
    WorkerPool::Shared().Run(job.bands, [&](int band) { Band(job, band); });
}

void SoftwareRasterizer::Run(const DrawList& list, Pass& p) {
    const PixelTarget& target = p.target;
    const RectI whole = p.band;
    p.clip = whole;
    const std::vector<DrawVertex>& verts = list.Vertices();
    const std::vector<DrawCommand>& commands = list.Commands();
    for (size_t index = 0; index < commands.size(); ++index) {
        const DrawCommand& c = commands[index];
        switch (c.kind) {
        case DrawKind::Clip:
            p.clip = c.clip.w <= 0 || c.clip.h <= 0 ? whole : Intersect(c.clip, whole);
            break;
        case DrawKind::Fill:
            if (p.counts) Count(nullptr, 4, true);
            // What the ground paints over next is not painted first (the background shows only
            // beyond the map's edge).
            if (c.color.a == 255 && index + 1 < commands.size() &&
                commands[index + 1].kind == DrawKind::Cached) {
                const RectI r = Intersect(c.clip, p.clip);
                const RectI hole = Intersect(CachedRect(commands[index + 1]), r);
                if (hole.w > 0 && hole.h > 0) {
                    Fill(p, {r.x, r.y, r.w, hole.y - r.y}, c.color);
                    Fill(p, {r.x, hole.y + hole.h, r.w, r.y + r.h - hole.y - hole.h}, c.color);
                    Fill(p, {r.x, hole.y, hole.x - r.x, hole.h}, c.color);
                    Fill(p, {hole.x + hole.w, hole.y, r.x + r.w - hole.x - hole.w, hole.h}, c.color);
                    break;
                }
            }
            Fill(p, c.clip, c.color);
            break;
        case DrawKind::Quad:
            Quad(p, c);
            break;
        case DrawKind::Triangles: {
            if (c.vertexCount < 3) break;
            if (p.counts) Count(c.texture, c.vertexCount, false);
            Source src;
            float tw = 1, th = 1;
            if (c.texture && c.texture->Width() > 0 && c.texture->Height() > 0) {
                src = {reinterpret_cast<const uint32_t*>(c.texture->Data()), c.texture->Width(),
                       c.texture->Height(), target.bgra};
                tw = static_cast<float>(src.width), th = static_cast<float>(src.height);
            }
            const DrawVertex* v = verts.data() + c.firstVertex;
            auto at = [&](const DrawVertex& d) {
                return Vertex{d.position.x, d.position.y, d.uv.x * tw, d.uv.y * th, d.color};
            };
            auto same = [](const DrawVertex& x, const DrawVertex& y) {
                return x.position == y.position && x.uv == y.uv && x.color == y.color;
            };
            for (uint32_t i = 0; i + 2 < c.vertexCount;) {
                // Rectangles come as two triangles a b c, a c d (a sliced picture's patches).
                if (i + 5 < c.vertexCount && same(v[i + 3], v[i]) && same(v[i + 4], v[i + 2])) {
                    Parallelogram(p, src, at(v[i]), at(v[i + 1]), at(v[i + 2]), at(v[i + 5]));
                    i += 6;
                } else {
                    Triangle(p, src, at(v[i]), at(v[i + 1]), at(v[i + 2]));
                    i += 3;
                }
            }
            break;
        }
        case DrawKind::Cached:
            if (p.counts) Count(c.cache, 4, true);
            Cached(p, c);
            break;
        }
    }
}

void SoftwareRasterizer::Quad(Pass& p, const DrawCommand& c) {
    const PixelTarget& target = p.target;
    const glm::vec2 ux = c.quad[1] - c.quad[0], uy = c.quad[3] - c.quad[0];
    if (glm::dot(ux, ux) < 1e-8f || glm::dot(uy, uy) < 1e-8f) return;
    if (p.counts) Count(c.texture, 6, false);
    Source src;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (c.texture && c.texture->Width() > 0 && c.texture->Height() > 0) {
        src = {reinterpret_cast<const uint32_t*>(c.texture->Data()), c.texture->Width(), c.texture->Height(),
               target.bgra};
        u0 = static_cast<float>(c.source.x), v0 = static_cast<float>(c.source.y);
        u1 = static_cast<float>(c.source.x + c.source.w), v1 = static_cast<float>(c.source.y + c.source.h);
    }
    const Vertex tl{c.quad[0].x, c.quad[0].y, u0, v0, c.color}, tr{c.quad[1].x, c.quad[1].y, u1, v0, c.color};
    const Vertex br{c.quad[2].x, c.quad[2].y, u1, v1, c.color}, bl{c.quad[3].x, c.quad[3].y, u0, v1, c.color};
    Parallelogram(p, src, tl, tr, br, bl);
}

void SoftwareRasterizer::Triangle(Pass& p, const Source& src, const Vertex& a, const Vertex& b,
                                  const Vertex& c) {
    const Vertex* corners[3] = {&a, &b, &c};
    Polygon(p, src, corners, 3);
}

void SoftwareRasterizer::Parallelogram(Pass& pass, const Source& src, const Vertex& a, const Vertex& b,
                                       const Vertex& c, const Vertex& d) {
    // One walk over the whole picture when its corners close up and it has one colour: half the
    // edge work of two triangles. Anything else goes as the two triangles it is.
    const bool closes = std::abs(a.x + c.x - b.x - d.x) < 1e-3f && std::abs(a.y + c.y - b.y - d.y) < 1e-3f &&
                        std::abs(a.u + c.u - b.u - d.u) < 1e-3f && std::abs(a.v + c.v - b.v - d.v) < 1e-3f;
    if (closes && a.c == b.c && a.c == c.c && a.c == d.c) {
        const bool level = a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x;
        if (level || (a.x == b.x && c.x == d.x && a.y == d.y && b.y == c.y)) {
            // Unturned: whole pixels from the corner and the size rounded down, as SDL's copies
            // place them, so bars and panels keep the edges they always had.
            const float x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y);
            const float x = std::floor(x0), y = std::floor(y0);
            const float w = std::floor(std::abs(c.x - a.x)), h = std::floor(std::abs(c.y - a.y));
            Vertex snapped[4] = {a, b, c, d};
            for (Vertex& s : snapped) {
                s.x = s.x == x0 ? x : x + w;
                s.y = s.y == y0 ? y : y + h;
            }
            const Vertex* corners[4] = {&snapped[0], &snapped[1], &snapped[2], &snapped[3]};
            Polygon(pass, src, corners, 4);
            return;
        }
        const Vertex* corners[4] = {&a, &b, &c, &d};
        Polygon(pass, src, corners, 4);
        return;
    }
    Triangle(pass, src, a, b, c);
    Triangle(pass, src, a, c, d);
}

void SoftwareRasterizer::Polygon(Pass& pass, const Source& src, const Vertex* const* corners, int n) {
    const RectI& clip = pass.clip;
    const PixelTarget& target = pass.target;
    if (clip.w <= 0 || clip.h <= 0) return;
    const Vertex* p[4];
    float minY = corners[0]->y, maxY = corners[0]->y, minX = corners[0]->x, maxX = corners[0]->x;
    for (int i = 0; i < n; ++i) {
        p[i] = corners[i];
        if (!std::isfinite(p[i]->x) || !std::isfinite(p[i]->y)) return;
        minY = std::min(minY, p[i]->y), maxY = std::max(maxY, p[i]->y);
        minX = std::min(minX, p[i]->x), maxX = std::max(maxX, p[i]->x);
    }
    // Most pictures miss a band, or the clip, entirely: rejected before any edge is set up.
    const int rowFirst = std::max(clip.y, static_cast<int>(std::ceil(Bound(minY - 0.5))));
    const int rowLast = std::min(clip.y + clip.h - 1, static_cast<int>(std::floor(Bound(maxY - 0.5))));
    if (rowFirst > rowLast || maxX + 0.5f < static_cast<float>(clip.x) ||
        minX - 0.5f > static_cast<float>(clip.x + clip.w))
        return;
    double twice = 0; // twice the signed area
    for (int i = 0; i < n; ++i) {
        const Vertex& s = *p[i];
        const Vertex& e = *p[(i + 1) % n];
        twice += static_cast<double>(s.x) * e.y - static_cast<double>(e.x) * s.y;
    }
    if (twice < 0) {
        std::reverse(p + 1, p + n);
        twice = -twice;
    }
    if (!(twice > 1e-12)) return; // flat, or not a number
    const Vertex& a = *p[0];
    const bool textured = src.texels != nullptr;
    const bool graded = !(a.c == p[1]->c && a.c == p[2]->c);
    const Rgba8 fc = a.c;
    if (!graded && fc.a == 0) return;
    const bool tinted = !(fc == Rgba8{255, 255, 255, 255});

    // Edges i → i+1: E(x, y) = ea·x + eb·y + ec, positive inside. A slanted edge crosses row yc
    // at x = em·yc + eq; a neighbour sharing it computes the very same numbers, so the two agree
    // on every centre.
    double ea[4], eb[4], ec[4], em[4], eq[4];
    for (int i = 0; i < n; ++i) {
        const Vertex& s = *p[i];
        const Vertex& e = *p[(i + 1) % n];
        ea[i] = static_cast<double>(s.y) - e.y;
        eb[i] = static_cast<double>(e.x) - s.x;
        ec[i] = static_cast<double>(s.x) * e.y - static_cast<double>(e.x) * s.y;
        em[i] = ea[i] != 0 ? -eb[i] / ea[i] : 0;
        eq[i] = ea[i] != 0 ? -ec[i] / ea[i] : 0;
    }

    // Attributes are linear over the picture: three corners give their planes.
    const double x0 = p[0]->x, y0 = p[0]->y, x1 = p[1]->x, y1 = p[1]->y, x2 = p[2]->x, y2 = p[2]->y;
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (!(area > 1e-12)) return;
    auto plane = [&](float Vertex::*f) {
        return MakePlane(x0, y0, x1, y1, x2, y2, p[0]->*f, p[1]->*f, p[2]->*f, area);
    };
    SpanSetup s;
    if (textured) s.u = plane(&Vertex::u), s.v = plane(&Vertex::v);
    if (graded) {
        auto channel = [&](uint8_t Rgba8::*ch) {
            return MakePlane(x0, y0, x1, y1, x2, y2, p[0]->c.*ch, p[1]->c.*ch, p[2]->c.*ch, area);
        };
        // In the target's byte order, as the texels are.
        s.r = channel(target.bgra ? &Rgba8::b : &Rgba8::r), s.g = channel(&Rgba8::g);
        s.b = channel(target.bgra ? &Rgba8::r : &Rgba8::b), s.a = channel(&Rgba8::a);
    }
    const Tint flat = target.bgra ? Tint{fc.b, fc.g, fc.r, fc.a} : Tint{fc.r, fc.g, fc.b, fc.a};
    const SpanFn span =
        textured ? (src.swap ? PickSpan<true, true>(tinted, graded) : PickSpan<true, false>(tinted, graded))
                 : PickSpan<false, false>(true, graded);

    for (int y = rowFirst; y <= rowLast; ++y) {
        const double yc = y + 0.5;
        int lo = clip.x, hi = clip.x + clip.w - 1;
        for (int i = 0; i < n && lo <= hi; ++i) {
            if (ea[i] > 0) {
                // A left edge: centres on it are inside.
                lo = std::max(lo, static_cast<int>(std::ceil(Bound(em[i] * yc + eq[i] - 0.5))));
            } else if (ea[i] < 0) {
                // A right edge: centres on it belong to the neighbour.
                hi = std::min(hi, static_cast<int>(std::ceil(Bound(em[i] * yc + eq[i] - 0.5))) - 1);
            } else {
                const double k = eb[i] * yc + ec[i];
                if (k < 0 || (k == 0 && eb[i] < 0)) lo = hi + 1; // outside a horizontal edge
            }
        }
        if (lo > hi) continue;
        span(target.pixels + static_cast<size_t>(y) * target.pitch, lo, hi, static_cast<float>(yc), s,
             src.texels, src.width, src.height, flat);
    }
}

void SoftwareRasterizer::Fill(Pass& p, const RectI& rect, Rgba8 color) {
    const PixelTarget& target = p.target;
    const RectI r = Intersect(rect, p.clip);
    if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
    const Tint tint =
        target.bgra ? Tint{color.b, color.g, color.r, color.a} : Tint{color.r, color.g, color.b, color.a};
    const uint32_t opaque = Pack(color, target.bgra);
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint8_t* d = target.pixels + static_cast<size_t>(y) * target.pitch + static_cast<size_t>(r.x) * 4;
        if (color.a == 255) {
            for (int x = 0; x < r.w; ++x, d += 4)
                Store(d, opaque);
        } else {
            for (int x = 0; x < r.w; ++x, d += 4)
                Put<true>(d, 0xffffffffu, tint);
        }
    }
}

SoftwareRasterizer::Cache* SoftwareRasterizer::Refresh(const DrawCache& cache, bool bgra) {
    if (cache.key == 0 || cache.width <= 0 || cache.height <= 0) return nullptr;
    Cache& held = m_caches[cache.handle.Id()];
    if (held.key != cache.key || held.width != cache.width || held.height != cache.height ||
        held.bgra != bgra) {
        held.width = cache.width, held.height = cache.height, held.bgra = bgra;
        held.pixels.assign(static_cast<size_t>(held.width) * held.height, Pack(cache.clear, bgra));
        const PixelTarget own{reinterpret_cast<uint8_t*>(held.pixels.data()), held.width, held.height,
                              held.width * 4, bgra};
        Pass pass{own, {0, 0, held.width, held.height}, {}, true};
        const void* last = m_lastTexture;
        const bool open = m_open;
        Run(cache.list, pass);
        m_lastTexture = last, m_open = open;
        held.key = cache.key;
    }
    return &held;
}

void SoftwareRasterizer::Cached(Pass& p, const DrawCommand& c) {
    // Made fresh before the bands were drawn: here only looked up.
    const auto it = m_caches.find(c.cache->handle.Id());
    if (it == m_caches.end() || it->second.key != c.cache->key || c.cache->key == 0) return;
    const Cache& held = it->second;
    const PixelTarget& target = p.target;
    if (const RectI at = CachedRect(c); at.w > 0) {
        // At the camera's own scale the picture lands pixel for pixel: rows copied as they are.
        const int dx = at.x, dy = at.y;
        const RectI r = Intersect(at, p.clip);
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(target.pixels + static_cast<size_t>(y) * target.pitch + static_cast<size_t>(r.x) * 4,
                        held.pixels.data() + static_cast<size_t>(y - dy) * held.width + (r.x - dx),
                        static_cast<size_t>(r.w) * 4);
        return;
    }
    // Already in the target's byte order: no swap on the way.
    const Source src{held.pixels.data(), held.width, held.height, false};
    const Rgba8 white{255, 255, 255, 255};
    const float w = static_cast<float>(held.width), h = static_cast<float>(held.height);
    const Vertex tl{c.quad[0].x, c.quad[0].y, 0, 0, white}, tr{c.quad[1].x, c.quad[1].y, w, 0, white};
    const Vertex br{c.quad[2].x, c.quad[2].y, w, h, white}, bl{c.quad[3].x, c.quad[3].y, 0, h, white};
    Parallelogram(p, src, tl, tr, br, bl);
}

} // namespace Engine
