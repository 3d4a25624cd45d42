// Renders the example windows offscreen through SDL, landscape and portrait, and checks the
// pixels that show the stack: the lobby dimmed by the dialog's mask, the dialog on top, the
// pinned banner above both. The PNGs go to $VARKOSS_UI_SHOT_DIR when set (to look at them).
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "Engine/Render/Texture.h"
#include "UIFrameworkFixture.h"

#include <cstdlib>
#include <filesystem>

using namespace UIFrameworkTest;

namespace {

class UIScreenshotTest : public UIFrameworkTest::UIFrameworkTest {
protected:
    /// Swaps the headless runtime for one drawing offscreen at this size.
    void Boot(int width, int height) {
        media.reset();
        m_runtime.reset();
        auto backend = Engine::CreateOffscreenBackend(width, height);
        ASSERT_TRUE(backend);
        m_runtime = std::make_unique<Engine::Runtime>(std::move(backend));
        media = Engine::InstallMedia(RT(), true);
        BuildRoot();
        GameBase::GameMain::Instance();
    }
    std::unique_ptr<Engine::Texture> Frame() {
        auto* sdl = dynamic_cast<Engine::Sdl::SdlBackend*>(&RT().GetBackend());
        auto frame = std::make_unique<Engine::Texture>(sdl->Width(), sdl->Height());
        EXPECT_TRUE(sdl->CaptureFrame(*frame));
        return frame;
    }
};

::testing::AssertionResult Near(const Engine::Texture& f, int x, int y, Engine::Rgba8 want,
                                int tolerance = 4) {
    const Engine::Rgba8 got = f.At(x, y);
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "), wanted (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// A colour under the mask (black at 190 of 255).
Engine::Rgba8 Dimmed(Engine::Rgba8 c) {
    auto d = [](uint8_t v) { return static_cast<uint8_t>(v * (1.0f - 190.0f / 255.0f) + 0.5f); };
    return {d(c.r), d(c.g), d(c.b), 255};
}

TEST_F(UIScreenshotTest, TheExampleWindowsReadInLandscapeAndPortrait) {
    const Engine::Rgba8 lobby{0x2f, 0x6f, 0xb0, 255}, frame{0x44, 0x55, 0x7a, 255},
        banner{0xc0, 0x80, 0x20, 255};
    const glm::ivec2 screens[] = {{1280, 720}, {720, 1280}};
    for (glm::ivec2 s : screens) {
        const std::string name = "ui-example-" + std::to_string(s.x) + "x" + std::to_string(s.y) + ".png";
        SCOPED_TRACE(name);
        Boot(s.x, s.y);
        ASSERT_TRUE(Manager().OpenWindow<TestLobby>());
        ASSERT_TRUE(Manager().OpenWindow<TestDialog>());
        auto* panel = Manager().OpenPanel<TestPanel>();
        ASSERT_TRUE(panel);
        panel->SetToTop(0);
        Step(2);

        const auto f = Frame();
        // Pixels count from the top-left here.
        EXPECT_TRUE(Near(*f, 4, s.y - 4, Dimmed(lobby))) << "the mask reaches the corners";
        EXPECT_TRUE(Near(*f, s.x - 4, s.y - 4, Dimmed(lobby)));
        EXPECT_TRUE(Near(*f, s.x / 2, s.y / 2 + 110, frame)) << "the dialog lies over its mask";
        EXPECT_TRUE(Near(*f, 4, 4, banner)) << "the pinned panel lies over every window";

        const char* dir = std::getenv("VARKOSS_UI_SHOT_DIR");
        const std::filesystem::path file = std::filesystem::path(dir ? dir : DataDir().string()) / name;
        ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
}

} // namespace
