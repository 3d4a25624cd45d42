/*
 * Builds the render demo offscreen, works its button and slider through injected pointer input,
 * and saves a picture of it. Elements are found by their scene path and their rectangles turned
 * into screen points, so the tests do not depend on fixed coordinates.
 */
#include "Engine/Core/RectTransform.h"
#include "Engine/Demo/RenderDemo.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "OffscreenFixture.h"

#include <cstdlib>

namespace {

// The demo scene at 1280 × 720, drawn offscreen and played through injected pointer input.
class DemoSceneTest : public SdlTest::OffscreenTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot(1280, 720);
        Engine::Demo::BuildRenderDemo(RT());
        Step(1);
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value.
    Engine::SceneObject* Find(const char* path) {
        Engine::SceneObject* o = RT().FindByPath(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    /// Screen point at a fraction across an element's rectangle.
    glm::vec2 At(const char* path, glm::vec2 f = {0.5f, 0.5f}) {
        // Corners 0 and 2 lie diagonally opposite, so a fraction of {0.9, 0.5} is nine tenths
        // across at half height.
        glm::vec3 c[4];
        Find(path)->GetRectTransform()->WorldCorners(c);
        return glm::vec2(c[0]) + (glm::vec2(c[2]) - glm::vec2(c[0])) * f;
    }
    std::string TextOf(const char* path) { return Find(path)->GetComponent<Engine::UI::Text>()->text; }
};

TEST_F(DemoSceneTest, TheButtonCountsClicksAndTheSliderFollowsADrag) {
    auto* input = media->input.get();
    input->InjectClick(At("UIRoot/Panel/Button"));
    Step(3);
    EXPECT_EQ(TextOf("UIRoot/Panel/Clicks"), "Clicks: 1  点击次数：1");

    auto* slider = Find("UIRoot/Panel/Slider")->GetComponent<Engine::UI::Slider>();
    input->InjectDrag(At("UIRoot/Panel/Slider/Handle Area/Handle"), At("UIRoot/Panel/Slider", {0.9f, 0.5f}),
                      5);
    // Longer than the five steps given to the drag, so the release and the label's update have
    // passed too.
    Step(8);
    EXPECT_NEAR(slider->Value(), 0.9f, 0.02f);
    EXPECT_EQ(TextOf("UIRoot/Panel/Speed").substr(0, 15), "Spin speed 0.90");
}

TEST_F(DemoSceneTest, RendersAndSavesAScreenshot) {
    Step(60);
    // The coin's frame events have been counting.
    EXPECT_NE(TextOf("UIRoot/Events"), "Frame events \"Shine\": 0  帧事件");
    const char* out = std::getenv("VARKOSS_DEMO_SHOT");
    // The environment variable sends the picture to a path of choice; otherwise it goes to the
    // test's data folder.
    const std::filesystem::path file = out ? std::filesystem::path(out) : DataDir() / "demo.png";
    ASSERT_TRUE(Engine::SaveScreenshot(RT(), file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

} // namespace
