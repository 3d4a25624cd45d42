#include "Engine/Backend/Sdl/Media.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the test's length, then puts it back as it was.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Started where no display is named, the game goes headless quietly: probing the display
// libraries there made them print their own complaint before the game's one line.
TEST(DisplayTest, NoDisplayNamedIsNoDisplayAndSaysNothing) {
    EnvScope display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr), runtime("XDG_RUNTIME_DIR", nullptr);
    testing::internal::CaptureStderr();
    const bool available = Engine::DisplayAvailable();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(available);
    EXPECT_EQ(said, "");
}

} // namespace
