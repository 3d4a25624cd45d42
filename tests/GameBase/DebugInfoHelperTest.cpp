/*
 * Checks the log overlay from the outside: log lines come in through Engine::Log, clicks through
 * InputSystem, and the tests read back logText, isShowLog and the LogArea child. The fixture
 * builds input, render and UI systems on the runtime, and a test adds the helper to a new object
 * before it logs or clicks. A click needs frames to take effect, so ClickTopLeft steps the runtime
 * after injecting one.
 */
#include "GameBase/DebugInfoHelper.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UITypes.h"
#include "EngineFixture.h"

using GameBase::DebugInfoHelper;

namespace {

class DebugInfoHelperTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::UI::RegisterUITypes();
        input = std::make_unique<Engine::InputSystem>(RT());
        render = std::make_unique<Engine::RenderSystem>(RT());
        // The height is the same 720 that ClickTopLeft flips y against; change both together.
        render->SetScreenSize(1280, 720);
        ui = std::make_unique<Engine::UI::UISystem>(RT());
    }
    void TearDown() override {
        m_runtime.reset(); // the helper unsubscribes from the log as it goes
        ui.reset();
        render.reset();
        input.reset();
        EngineTest::TearDown();
    }
    // A click at a point given from the top-left corner, as the helper's rectangles are.
    void ClickTopLeft(float x, float y) {
        // Input counts y from the bottom: a click at top-left (150, 150) is injected at (150,
        // 570).
        input->InjectClick({x, 720.0f - y});
        Step(3);
    }
    std::unique_ptr<Engine::InputSystem> input;
    std::unique_ptr<Engine::RenderSystem> render;
    std::unique_ptr<Engine::UI::UISystem> ui;
};

TEST_F(DebugInfoHelperTest, CollectsTheLogNewestFirst) {
    auto* helper = RT().CreateObject("Debug")->AddComponent<DebugInfoHelper>();
    Engine::Log::Info("first");
    Engine::Log::Warning("second");
    EXPECT_EQ(helper->logText, "Warning:second\n\nLog:first\n\n");
}

TEST_F(DebugInfoHelperTest, ButtonsToggleTheAreaAndClearTheText) {
    auto* helper = RT().CreateObject("Debug")->AddComponent<DebugInfoHelper>();
    Engine::Log::Info("hello");
    Step();
    Engine::SceneObject* area = helper->GetSceneObject()->Find("LogArea");
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->ActiveSelf());
    ClickTopLeft(150, 150); // inside the "Log" button at (100, 100, 200, 100)
    EXPECT_TRUE(helper->isShowLog);
    EXPECT_TRUE(area->ActiveSelf());
    ClickTopLeft(150, 250); // the "Clear" button below it
    EXPECT_EQ(helper->logText, "");
    ClickTopLeft(150, 150);
    EXPECT_FALSE(helper->isShowLog);
}

TEST_F(DebugInfoHelperTest, LongTextDropsItsOldestEndBeforeANewEntry) {
    auto* helper = RT().CreateObject("Debug")->AddComponent<DebugInfoHelper>();
    helper->maxTextLength = 100;
    helper->removeTextLength = 2; // lands inside the three bytes of the last character
    // 101 + 3 = 104 bytes, over the limit of 100. Dropping 2 would leave 102, one byte into the
    // last character, so that whole character goes and 101 bytes stay.
    helper->logText = std::string(101, 'x') + "旧";
    helper->AddEntry("Log", "new");
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test.
    EXPECT_EQ(helper->logText.rfind("Log:new\n\n", 0), 0u);
    EXPECT_EQ(helper->logText.size(), std::string("Log:new\n\n").size() + 101)
        << "cut on a character boundary, never inside the last character";
    EXPECT_EQ(helper->logText.find("旧"), std::string::npos);
}

TEST_F(DebugInfoHelperTest, StopsListeningWhenDestroyed) {
    Engine::SceneObject* obj = RT().CreateObject("Debug");
    auto* helper = obj->AddComponent<DebugInfoHelper>();
    Engine::Ref<DebugInfoHelper> ref(helper);
    RT().Destroy(obj);
    Step();
    EXPECT_FALSE(ref);
    Engine::Log::Info("after"); // must not reach a destroyed helper
}

} // namespace
