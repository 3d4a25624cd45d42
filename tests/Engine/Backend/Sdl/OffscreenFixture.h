#pragma once
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "Engine/Render/Texture.h"
#include "EngineFixture.h"

#include <memory>

namespace SdlTest {

/// A runtime drawing offscreen through SDL (software renderer, no display), media installed.
class OffscreenTest : public TestSupport::EngineTest {
protected:
    void Boot(int width, int height) {
        auto backend = Engine::CreateOffscreenBackend(width, height);
        ASSERT_TRUE(backend);
        m_runtime.reset(); // one runtime at a time: the new one becomes current
        m_runtime = std::make_unique<Engine::Runtime>(std::move(backend));
        media = Engine::InstallMedia(RT(), true);
    }
    void TearDown() override {
        media.reset();
        EngineTest::TearDown();
    }
    /// The last frame, as RGBA pixels.
    std::unique_ptr<Engine::Texture> Frame() {
        auto* sdl = dynamic_cast<Engine::Sdl::SdlBackend*>(&RT().GetBackend());
        auto frame = std::make_unique<Engine::Texture>(sdl->Width(), sdl->Height());
        EXPECT_TRUE(sdl->CaptureFrame(*frame));
        return frame;
    }
    std::unique_ptr<Engine::MediaSystems> media;
};

/// Whether a pixel is within `tolerance` of a colour on every channel.
inline ::testing::AssertionResult Near(const Engine::Texture& frame, int x, int y, Engine::Rgba8 want,
                                       int tolerance = 3) {
    const Engine::Rgba8 got = frame.At(x, y);
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "), wanted (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

} // namespace SdlTest
