/*
 * Drives the frame-rate overlay with the fixture's injected F3 key and stepped frames, checking
 * that it starts hidden, measures only while shown and hides again.
 */
#include "GameBase/UI/FrameStatsOverlay.h"
#include "UIFrameworkFixture.h"

#include <string>

namespace {

class FrameStatsOverlayTest : public UIFrameworkTest::UIFrameworkTest {};

TEST_F(FrameStatsOverlayTest, F3TogglesAReadingOfFramesPerSecondAndFrameTime) {
    using GameBase::UI::FrameStatsOverlay;
    FrameStatsOverlay* stats = FrameStatsOverlay::Install(RT());
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(FrameStatsOverlay::Install(RT()), stats) << "one per runtime";
    EXPECT_FALSE(stats->Shown());
    // The same 40 frames give a reading below once the overlay is shown, so the empty text here
    // comes from its being hidden.
    Step(40);
    EXPECT_EQ(stats->Reading(), "") << "nothing measured while hidden";

    Input().InjectKeyPress(Engine::KeyCode::F3);
    Step(2);
    ASSERT_TRUE(stats->Shown());
    Step(40); // past half a second of 1/60 s frames
    EXPECT_NE(stats->Reading().find("60 fps"), std::string::npos) << stats->Reading();
    EXPECT_NE(stats->Reading().find("16.7 ms"), std::string::npos) << stats->Reading();

    Input().InjectKeyPress(Engine::KeyCode::F3);
    Step(2);
    EXPECT_FALSE(stats->Shown());
}

} // namespace
