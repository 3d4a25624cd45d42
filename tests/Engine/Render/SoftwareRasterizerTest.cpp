// Our own drawing into memory (the software renderer's frames): texels land where the quad
// says, in the target's byte order; translucent pictures are blended exactly once per pixel
// however they are cut into triangles; clips, fills and cached pictures behave as the device's.
#include "Engine/Render/SoftwareRasterizer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using Engine::DrawList;
using Engine::PixelTarget;
using Engine::Rgba8;

// As a quad's colour it leaves the picture alone: a texel is multiplied by the tint, and 255
// stands for one.
constexpr Rgba8 WHITE{255, 255, 255, 255};

// Owns the memory a test draws into. It starts zeroed, alpha included, so an opaque black pixel
// shows that the background was really painted. At undoes the byte order, which lets one expected
// colour serve both layouts.
struct Canvas {
    int width, height;
    bool bgra = false;
    // Must stay below width and height: members are initialised in the order they are declared,
    // and this size reads both. The cast comes first so that the product is computed as size_t,
    // not int.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(width) * height * 4);
    // The target only points into pixels, so the canvas has to outlive the drawing. Rows follow
    // each other without padding, hence a row length of width * 4 bytes.
    PixelTarget Target() { return {pixels.data(), width, height, width * 4, bgra}; }
    /// The pixel as R, G, B, A whatever the byte order.
    Rgba8 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return bgra ? Rgba8{p[2], p[1], p[0], p[3]} : Rgba8{p[0], p[1], p[2], p[3]};
    }
};

// Each call uses a new rasterizer, so no held picture passes from one call to the next. Tests that
// need such state make their own.
void Draw(DrawList& list, Canvas& canvas) {
    Engine::SoftwareRasterizer raster;
    Engine::DrawStats stats;
    raster.Execute(list, canvas.Target(), stats);
}

// A 4 × 2 texture whose every texel differs.
std::shared_ptr<Engine::Texture> Checker() {
    // Red tells the column, green the row, and blue is 7 throughout: texel (3, 1) is (130, 120,
    // 7). A shift, a mirrored axis or swapped red and blue each give a different colour.
    auto t = std::make_shared<Engine::Texture>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            t->Set(x, y, {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(100 * y + 20), 7, 255});
    return t;
}

TEST(SoftwareRasterizerTest, TexelsLandWhereTheQuadSaysInEitherByteOrder) {
    auto tex = Checker();
    struct Case {
        bool bgra, mirrored;
        float scale;
    };
    // The largest case, scale 3, reaches from (2, 1) to (14, 7), so each case leaves a border of
    // background inside the 16 × 8 canvas to check as well.
    for (const Case& k : {Case{false, false, 1}, Case{true, false, 1}, Case{false, true, 1},
                          Case{false, false, 3}, Case{true, true, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "bgra " << k.bgra << " mirrored " << k.mirrored << " scale " << k.scale);
        Canvas canvas{16, 8, k.bgra};
        DrawList list;
        list.Begin(16, 8, Engine::Color::Black());
        const float x0 = 2, y0 = 1, x1 = x0 + 4 * k.scale, y1 = y0 + 2 * k.scale;
        // Corners run clockwise on screen from the top left and pair up with the same corners of
        // the source rectangle. Swapping x0 and x1 therefore mirrors the picture without touching
        // the source, and also turns the winding round, which must not hide the quad.
        const glm::vec2 plain[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const glm::vec2 flipped[4] = {{x1, y0}, {x0, y0}, {x0, y1}, {x1, y1}};
        list.AddQuad(tex.get(), {0, 0, 4, 2}, k.mirrored ? flipped : plain, WHITE);
        Draw(list, canvas);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // Left and top edges belong to the quad, right and bottom ones don't. At scale 1
                // the columns are 2 to 5, and column 6 is background already.
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                // At scale 3, x = 7 gives (7 - 2) / 3 = 1.67, so texel column 1, or 3 - 1 = 2 when
                // mirrored. Outside the quad these numbers mean nothing, and the line that picks
                // the colour doesn't use them there.
                int tx = static_cast<int>((x - x0) / k.scale), ty = static_cast<int>((y - y0) / k.scale);
                if (k.mirrored) tx = 3 - tx;
                const Rgba8 want = inside ? tex->At(tx, ty) : Rgba8{0, 0, 0, 255};
                ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
            }
    }
}

// Half-transparent white over black: 128 where drawn once, more where drawn twice.
TEST(SoftwareRasterizerTest, TranslucentQuadsCoverEachPixelOnceAtAnyAngleAndOffset) {
    const Rgba8 half{255, 255, 255, 128};
    for (float angle : {0.0f, 0.3f, 0.7853982f, 1.1f}) {
        for (float offset : {0.0f, 0.25f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " offset " << offset);
            Canvas canvas{64, 64};
            DrawList list;
            list.Begin(64, 64, Engine::Color::Black());
            // Two quads side by side, sharing an edge: together a 20 × 10 rectangle.
            const glm::vec2 c(32 + offset, 32 + offset), ax(std::cos(angle), std::sin(angle)),
                ay(-ax.y, ax.x);
            auto corner = [&](float x, float y) { return c + ax * x + ay * y; };
            for (float left : {-10.0f, 0.0f}) {
                const glm::vec2 q[4] = {corner(left, -5), corner(left + 10, -5), corner(left + 10, 5),
                                        corner(left, 5)};
                list.AddQuad(nullptr, {}, q, half);
            }
            Draw(list, canvas);
            int covered = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const uint8_t v = canvas.At(x, y).r;
                    // Only two values are allowed, so edges may not be smoothed here: a pixel is
                    // either covered in full or left as background.
                    ASSERT_TRUE(v == 0 || v == 128) << "pixel " << x << "," << y << " is " << int(v);
                    // The check above accepts bare background, so it is this count that shows the
                    // rectangle was drawn.
                    covered += v == 128;
                }
            // The rectangle's area, give or take half its 60-pixel outline (centres on a slanted edge).
            EXPECT_NEAR(covered, 200, 30);
        }
    }
}

// All commands go into one list and run in the order they were added. Each expectation below then
// looks at a spot that one of them decides.
TEST(SoftwareRasterizerTest, ClipsFillsTintsAndGradesAsTheDeviceDoes) {
    Canvas canvas{20, 10};
    DrawList list;
    list.Begin(20, 10, Engine::Color(0, 0, 0, 1));
    list.AddFill({0, 0, 20, 10}, Engine::Color(0, 0, 1, 1));
    // Lets through columns 5 to 14 only. The red quad spans the full width, so at row 2 the blue
    // fill has to survive at x = 2 and x = 17.
    list.AddClip({5, 0, 10, 10});
    const glm::vec2 all[4] = {{0, 0}, {20, 0}, {20, 5}, {0, 5}};
    list.AddQuad(nullptr, {}, all, Rgba8{255, 0, 0, 255});
    // An empty rectangle lifts the clip. Without this the textured quad at x = 0 would be cut
    // away.
    list.AddClip({});
    auto tex = Checker();
    const glm::vec2 one[4] = {{0, 6}, {1, 6}, {1, 7}, {0, 7}};
    // The source is the single texel (10, 20, 7). The tint gives 10 * 128 / 255 = 5 for red, keeps
    // green at 20 and takes blue to 0.
    list.AddQuad(tex.get(), {0, 0, 1, 1}, one, Rgba8{128, 255, 0, 255});
    // A triangle list whose vertices run from black to white.
    Engine::DrawVertex* v = list.AddTriangles(nullptr, 3);
    v[0] = {{10, 6}, {}, {0, 0, 0, 255}};
    v[1] = {{20, 6}, {}, {255, 255, 255, 255}};
    v[2] = {{10, 10}, {}, {0, 0, 0, 255}};
    Draw(list, canvas);

    EXPECT_EQ(canvas.At(2, 2), (Rgba8{0, 0, 255, 255})) << "outside the clip the fill shows";
    EXPECT_EQ(canvas.At(10, 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(canvas.At(17, 2), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(canvas.At(0, 6), (Rgba8{10 * 128 / 255, 20, 0, 255})) << "the texel times the tint";
    // Brightness depends on x alone, from black at 10 to white at 20. The centre of this pixel,
    // 12.5, is a quarter of the way, about 64; the bounds leave room for rounding.
    const Rgba8 mid = canvas.At(12, 6);
    EXPECT_GT(mid.r, 20);
    EXPECT_LT(mid.r, 80) << "a fifth of the way from black to white";
}

TEST(SoftwareRasterizerTest, CachedPictureIsDrawnOnceAndAgainOnlyWhenItsKeyChanges) {
    Engine::DrawCache cache;
    cache.width = 4, cache.height = 4, cache.key = 1;
    // Shows wherever the list leaves the picture bare: the quad covers the middle 2 × 2 of 4 × 4
    // pixels, so a one-pixel rim keeps this colour.
    cache.clear = {0, 80, 0, 255};
    // Records into the cache's own list and leaves the key alone, so the test decides separately
    // when the change counts as a new picture.
    auto picture = [&](Rgba8 colour) {
        cache.list.Begin(4, 4, Engine::Color::Black());
        const glm::vec2 q[4] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
        cache.list.AddQuad(nullptr, {}, q, colour);
    };
    picture({255, 0, 0, 255});
    // Shared by all the frames below, because the drawn picture is held in the rasterizer between
    // calls to Execute.
    Engine::SoftwareRasterizer raster;
    Engine::DrawStats stats;
    auto frame = [&](float x, float scale) {
        Canvas canvas{10, 10, true};
        DrawList list;
        list.Begin(10, 10, Engine::Color(0, 0, 1, 1));
        const glm::vec2 at[4] = {
            {x, 2}, {x + 4 * scale, 2}, {x + 4 * scale, 2 + 4 * scale}, {x, 2 + 4 * scale}};
        list.AddCached(&cache, at);
        raster.Execute(list, canvas.Target(), stats);
        return canvas;
    };
    Canvas a = frame(2, 1);
    // With the picture placed at (2, 2), canvas pixel (3, 3) is picture pixel (1, 1), the quad's
    // first, and (2, 2) is the rim.
    EXPECT_EQ(a.At(2, 2), (Rgba8{0, 80, 0, 255}));
    EXPECT_EQ(a.At(3, 3), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(a.At(0, 0), (Rgba8{0, 0, 255, 255}));

    picture({255, 255, 0, 255}); // same key: the held picture stays
    EXPECT_EQ(frame(3, 1).At(4, 3), (Rgba8{255, 0, 0, 255}));
    cache.key = 2;
    Canvas b = frame(3, 2); // new key, and drawn at twice its size
    // At double size from (3, 2), pixel (6, 5) maps to ((6 - 3) / 2, (5 - 2) / 2), so picture
    // pixel (1, 1), now yellow.
    EXPECT_EQ(b.At(6, 5), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(b.At(3, 2), (Rgba8{0, 80, 0, 255}));
    EXPECT_EQ(b.At(1, 1), (Rgba8{0, 0, 255, 255}));
    // One call empties the store, so redrawing for the new key didn't leave a second picture
    // behind.
    raster.Forget(cache.handle.Id());
    EXPECT_EQ(raster.CachedPictures(), 0u);
}

TEST(SoftwareRasterizerTest, WildCoordinatesDrawNothingAndDoNotCrash) {
    Canvas canvas{8, 8};
    DrawList list;
    list.Begin(8, 8, Engine::Color::Black());
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // These corners are far beyond what an int can hold, so they have to be cut to the target
    // before they become pixel numbers; converting them directly is undefined in C++.
    const glm::vec2 huge[4] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}};
    const glm::vec2 bad[4] = {{nan, 0}, {inf, 0}, {4, nan}, {0, -inf}};
    // The corners coincide in pairs, which gives a quad without height and thus a zero area to
    // divide by.
    const glm::vec2 flat[4] = {{1, 1}, {5, 1}, {5, 1}, {1, 1}};
    list.AddQuad(nullptr, {}, bad, WHITE);
    list.AddQuad(nullptr, {}, flat, WHITE);
    list.AddQuad(nullptr, {}, huge, Rgba8{0, 255, 0, 255});
    Draw(list, canvas);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas.At(x, y), (Rgba8{0, 255, 0, 255})) << "a huge quad still fills the screen";
}

// Threads draw bands of rows; pictures that straddle the bands' edges must come out whole.
TEST(SoftwareRasterizerTest, BandsDrawTheSamePictureAsOnePass) {
    auto tex = Checker();
    DrawList list;
    list.Begin(300, 400, Engine::Color(0.1f, 0.2f, 0.3f, 1));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-20, 320), angle(0, 6.3f), size(2, 90);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        // The second half of the quads is drawn under a clip covering rows 90 to 339, so clipping
        // is combined with banding too.
        if (i == 150) list.AddClip({40, 90, 200, 250});
        // Start points range from -20 to 320 across and -25 to 400 down, so some quads hang over
        // the edges of the 300 × 400 target.
        const glm::vec2 c(pos(rng), pos(rng) * 1.25f);
        const float a = angle(rng), w = size(rng), h = size(rng);
        const glm::vec2 u(std::cos(a), std::sin(a)), v(-u.y, u.x);
        const glm::vec2 q[4] = {c, c + u * w, c + u * w + v * h, c + v * h};
        const Rgba8 colour{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                           static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
        list.AddQuad(i % 2 ? tex.get() : nullptr, {0, 0, 4, 2}, q, colour);
    }
    Canvas one{300, 400}, four{300, 400};
    Engine::DrawStats stats;
    Engine::SoftwareRasterizer a, b;
    a.SetBands(1);
    b.SetBands(4);
    a.Execute(list, one.Target(), stats);
    // The canvas isn't wiped between frames. Many quads are translucent, so each frame must begin
    // by repainting the background, or the layers would build up and differ from the single pass.
    for (int frame = 0; frame < 3; ++frame) // the threads, once started, are used again
        b.Execute(list, four.Target(), stats);
    EXPECT_TRUE(one.pixels == four.pixels);
}

} // namespace
