// A seeded battle's picture, as `varkoss sim --screenshot` takes it, against a reference made
// with the plain one-call-per-sprite drawing: however the draw path is made faster, the battle
// must look the same, but for a little filtering at the edges of pictures.
#include "App/CommandLine.h"
#include "App/SimCommand.h"
#include "Engine/Backend/Sdl/SdlImageCodec.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "TestData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

struct Difference {
    double meanLevels = 0; ///< mean absolute difference over every channel, 0–255
    double worstBlock = 0; ///< the largest mean difference of one BLOCK × BLOCK square
    int worstX = 0, worstY = 0;
};
constexpr int BLOCK = 16;

/// Filtering moves the edges of pictures a little: single pixels along outlines, which a block's
/// mean smooths away. A picture missing, misplaced or recoloured moves whole blocks far.
Difference Compare(const Engine::Texture& a, const Engine::Texture& b) {
    Difference d;
    long total = 0;
    for (int by = 0; by + BLOCK <= a.Height(); by += BLOCK)
        for (int bx = 0; bx + BLOCK <= a.Width(); bx += BLOCK) {
            long block = 0;
            for (int y = by; y < by + BLOCK; ++y)
                for (int x = bx; x < bx + BLOCK; ++x) {
                    const size_t i = (static_cast<size_t>(y) * a.Width() + x) * 4;
                    for (int c = 0; c < 3; ++c)
                        block += std::abs(a.Data()[i + c] - b.Data()[i + c]);
                }
            total += block;
            const double mean = static_cast<double>(block) / (3.0 * BLOCK * BLOCK);
            if (mean > d.worstBlock) d.worstBlock = mean, d.worstX = bx, d.worstY = by;
        }
    d.meanLevels = static_cast<double>(total) / (3.0 * a.Width() * a.Height());
    return d;
}

/// A small bright sprite (a muzzle flash) sampled without filtering moves one block to about 50;
/// a turret-sized picture missing moves it past 75.
constexpr double WORST_BLOCK_LIMIT = 58.0;

struct Shot {
    int width, height, frames;
    const char* reference;
};

// The phone held upright (the sim's own shape) and the desktop window's shape.
constexpr Shot SHOTS[] = {
    {720, 1280, 600, "render/battle-l1-s7-720x1280-f600.png"},
    {1280, 720, 600, "render/battle-l1-s7-1280x720-f600.png"},
};

TEST(BattlePictureTest, SeededBattleLooksAsItDidBeforeTheFasterDrawing) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    for (const Shot& shot : SHOTS) {
        SCOPED_TRACE(shot.reference);
        TestSupport::TempDir data;
        const auto file = data.Path() / "shot.png";
        App::Options options;
        options.command = App::Options::Command::Sim;
        options.level = 1;
        options.seed = 7;
        options.frames = shot.frames;
        options.size = std::pair{shot.width, shot.height};
        options.screenshot = file.string();
        options.noAnalytics = true;
        options.dataDir = (data.Path() / "profile").string();
        std::ostringstream out;
        ASSERT_EQ(App::RunScreenshotBattle(options, out), 0);

        std::string error;
        auto got = Engine::Sdl::SdlImageCodec::Decode(file, error);
        ASSERT_TRUE(got) << error;
        auto want = Engine::Sdl::SdlImageCodec::Decode(TestSupport::TestDataPath(shot.reference), error);
        ASSERT_TRUE(want) << error;
        ASSERT_EQ(got->Width(), want->Width());
        ASSERT_EQ(got->Height(), want->Height());
        const Difference d = Compare(*got, *want);
        std::printf("%s: mean %.3f, worst block %.2f levels at %d,%d\n", shot.reference, d.meanLevels,
                    d.worstBlock, d.worstX, d.worstY);
        EXPECT_LE(d.meanLevels, 1.5);
        EXPECT_LE(d.worstBlock, WORST_BLOCK_LIMIT);
    }
}

} // namespace

namespace {

// The tolerance lets filtering through, not a missing picture: a 32-pixel square (a turret's
// size on screen) painted over in the reference is caught.
TEST(BattlePictureTest, ToleranceStillCatchesAMissingPicture) {
    std::string error;
    auto want = Engine::Sdl::SdlImageCodec::Decode(TestSupport::TestDataPath(SHOTS[1].reference), error);
    ASSERT_TRUE(want) << error;
    auto got = Engine::Sdl::SdlImageCodec::Decode(TestSupport::TestDataPath(SHOTS[1].reference), error);
    ASSERT_TRUE(got);
    EXPECT_EQ(Compare(*got, *want).worstBlock, 0.0);
    // The first turret behind the car in the reference.
    const Engine::Rgba8 ground = got->At(850, 420);
    for (int y = 368; y < 400; ++y)
        for (int x = 512; x < 544; ++x)
            got->Set(x, y, ground);
    const Difference d = Compare(*got, *want);
    std::printf("painted over: worst block %.2f levels at %d,%d\n", d.worstBlock, d.worstX, d.worstY);
    EXPECT_GT(d.worstBlock, WORST_BLOCK_LIMIT);
}

} // namespace
