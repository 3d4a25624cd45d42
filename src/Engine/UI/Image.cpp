/*
 * Draws a sprite or plain colour as a stretched quad, a bordered slice or a partial fill. Draw
 * settles the colour, texture and rectangle, then picks the geometry by type. Fills go through
 * FillPolygon, which works purely on the rectangle and returns a polygon: four corners for
 * straight fills, a fan around a centre for radial ones.
 */
#include "Engine/UI/Image.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Image::SetNativeSize() {
    if (!sprite) return;
    const RectI r = sprite->Rect();
    Rect().SetSize({static_cast<float>(r.w), static_cast<float>(r.h)});
}

void Image::Draw(UIDrawContext& ctx) {
    const Color drawn = DrawnColor();
    if (drawn.a <= 0.0f) return;
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    const Affine2D toDraw = LocalToDraw(ctx);
    const Texture* tex = SpriteGeometry::TextureFor(sprite.get(), material.get());
    const Rgba8 c = SpriteGeometry::ColorFor(drawn, material.get());
    // Sliced images skip this, even when their sprite has no border. A 200x100 sprite in a 100x100
    // rectangle has aspect 2 against 1, so the width is kept and the fit is 100x50, centred.
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        const RectI r = sprite->Rect();
        if (r.w > 0 && r.h > 0) {
            const glm::vec2 size = hi - lo;
            const float aspect = static_cast<float>(r.w) / r.h;
            glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                     : glm::vec2(size.x, size.x / aspect);
            const glm::vec2 centre = (lo + hi) * 0.5f;
            lo = centre - fit * 0.5f;
            hi = centre + fit * 0.5f;
        }
    }
    switch (type) {
    case ImageType::Sliced:
        if (sprite && sprite->Border() != glm::vec4(0.0f)) {
            SpriteGeometry::Sliced(ctx.list, *sprite, tex, toDraw, lo, hi,
                                   referencePixelsPerUnit / sprite->PixelsPerUnit(), c);
            return;
        }
        // Without a sprite or a border there is nothing to slice, so it draws as a simple quad.
        break;
    case ImageType::Filled:
        DrawFilled(ctx, toDraw, lo, hi, tex, c);
        return;
    case ImageType::Simple:
        break;
    }
    SpriteGeometry::Simple(ctx.list, sprite.get(), tex, toDraw, lo, hi, c);
}

void Image::DrawFilled(UIDrawContext& ctx, const Affine2D& toDraw, glm::vec2 lo, glm::vec2 hi,
                       const Texture* tex, Rgba8 c) {
    glm::vec2 pts[8];
    const int n = FillPolygon(fillMethod, fillOrigin, fillClockwise, fillAmount, lo, hi, pts);
    // An amount of zero or less gives no points and draws nothing.
    if (n >= 3) SpriteGeometry::Polygon(ctx.list, sprite.get(), tex, toDraw, lo, hi, pts, n, c);
}

namespace {

// Where the ray from `c` at `angle` leaves the rectangle.
glm::vec2 RayExit(glm::vec2 c, float angle, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    // The nearest side crossed wins. Components close to zero are skipped: cos(90 degrees) comes
    // out as tiny noise, and from a corner it could give a distance of 0 and collapse the exit
    // point onto that corner.
    if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
    if (t > 1e29f) t = 0.0f;
    return c + d * std::max(t, 0.0f);
}

} // namespace

// Radial fills yield at most seven points: the centre, two edge points and four corners.
int FillPolygon(FillMethod method, int origin, bool clockwise, float amount, glm::vec2 lo, glm::vec2 hi,
                glm::vec2 out[8]) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return 0;
    const glm::vec2 size = hi - lo;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        glm::vec2 a = lo, b = hi;
        if (method == FillMethod::Horizontal) {
            if (origin == 1)
                a.x = hi.x - size.x * amount;
            else
                b.x = lo.x + size.x * amount;
        } else {
            if (origin == 1)
                a.y = hi.y - size.y * amount;
            else
                b.y = lo.y + size.y * amount;
        }
        out[0] = a, out[1] = {b.x, a.y}, out[2] = b, out[3] = {a.x, b.y};
        return 4;
    }
    constexpr float kPi = 3.14159265358979f;
    const float deg = kPi / 180.0f;
    glm::vec2 centre;
    float cwStart; // clockwise fills start here and turn to lower angles
    float total;
    const glm::vec2 mid = (lo + hi) * 0.5f;
    // Wraps any origin into 0..3, negatives included: 5 becomes 1 and -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        const glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        // Direction of the side where a clockwise fill begins. From the bottom-left corner it
        // starts at 90, up the left side, and turns down to 0 along the bottom.
        const float starts[4] = {90, 0, -90, 180};
        centre = corners[o], cwStart = starts[o] * deg, total = 90 * deg;
    } else if (method == FillMethod::Radial180) {
        const glm::vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        const float starts[4] = {180, 90, 0, -90};
        centre = edges[o], cwStart = starts[o] * deg, total = 180 * deg;
    } else {
        const float starts[4] = {-90, 0, 90, 180}; // bottom, right, top, left
        centre = mid, cwStart = starts[o] * deg, total = 360 * deg;
    }
    // A full 90 or 180 fill is the whole rectangle, so no fan is needed. A full 360 still goes
    // through the fan, with its start and end points meeting.
    if (amount >= 1.0f && method != FillMethod::Radial360) {
        out[0] = lo, out[1] = {hi.x, lo.y}, out[2] = hi, out[3] = {lo.x, hi.y};
        return 4;
    }
    const float sweep = total * amount;
    const float dir = clockwise ? -1.0f : 1.0f;
    // An anticlockwise fill starts at the far end of the same span and turns back, so both
    // directions cover the same area when full. For radial 90 at the bottom-left that is 0 to 90.
    const float start = clockwise ? cwStart : cwStart - total;
    // The fan: centre, the start edge point, every corner inside the sweep (in order), the end point.
    struct Corner {
        float along;
        glm::vec2 p;
    };
    Corner inside[4];
    int count = 0;
    const glm::vec2 rectCorners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (auto& p : rectCorners) {
        const glm::vec2 d = p - centre;
        if (glm::dot(d, d) < 1e-8f) continue; // the centre itself (radial 90)
        // Angle travelled from the start in the fill's direction, wrapped to 0..2 pi. For a 360
        // fill from the bottom, clockwise, at 0.25 on a square, the sweep is 90 degrees: the
        // bottom-left corner lies at 45 and is kept, the bottom-right at 315 and is dropped.
        float along = (std::atan2(d.y, d.x) - start) * dir;
        along = std::fmod(along, 2 * kPi);
        if (along < 0) along += 2 * kPi;
        // Corners right at either end are left out, as RayExit already supplies those points.
        if (along > 1e-5f && along < sweep - 1e-5f) inside[count++] = {along, p};
    }
    // The corners must follow the sweep, or the outline would cross itself.
    for (int i = 1; i < count; ++i) // at most four: insertion order
        for (int j = i; j > 0 && inside[j].along < inside[j - 1].along; --j)
            std::swap(inside[j], inside[j - 1]);
    int n = 0;
    out[n++] = centre;
    out[n++] = RayExit(centre, start, lo, hi);
    for (int i = 0; i < count; ++i)
        out[n++] = inside[i].p;
    out[n++] = RayExit(centre, start + dir * sweep, lo, hi);
    return n;
}

} // namespace Engine::UI
