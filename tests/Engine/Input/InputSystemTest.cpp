/*
 * Feeds made-up key and pointer events to an input system and reads them back through the static
 * Input functions, as game code would. Injected events wait in a queue until Step starts the next
 * frame, so each test injects, steps, then checks that frame's state. Several cases pin down that
 * a press and its release never land in the same frame, even when injected together.
 */
#include "Engine/Input/InputSystem.h"
#include "EngineFixture.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

class InputSystemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the input system is built on the runtime it
        // provides.
        EngineTest::SetUp();
        input = std::make_unique<Engine::InputSystem>(RT());
    }
    void TearDown() override {
        // Taken down in reverse, so the input system goes before the base fixture's own teardown.
        input.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<Engine::InputSystem> input;
};

TEST(KeyNamesTest, NamesAreCaseInsensitiveWithCommonAliases) {
    struct Case {
        const char* name;
        KeyCode key;
    } cases[] = {{"W", KeyCode::W},           {"w", KeyCode::W},
                 {"Escape", KeyCode::Escape}, {"esc", KeyCode::Escape},
                 {"Space", KeyCode::Space},   {"F11", KeyCode::F11},
                 {"1", KeyCode::Alpha1},      {"Alpha1", KeyCode::Alpha1},
                 {"Up", KeyCode::UpArrow},    {"LeftShift", KeyCode::LeftShift},
                 {"Enter", KeyCode::Return},  {"Nope", KeyCode::None},
                 {"", KeyCode::None}};
    for (auto& c : cases)
        EXPECT_EQ(Engine::KeyNames::FromName(c.name), c.key) << c.name;
    EXPECT_EQ(Engine::KeyNames::Name(KeyCode::P), "P");
}

TEST_F(InputSystemTest, KeysAreHeldBetweenTheirDownAndUpFrames) {
    input->InjectKey(KeyCode::W, true);
    EXPECT_FALSE(Input::GetKey("W")); // nothing happens before the next frame
    Step();
    EXPECT_TRUE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("w"));
    Step();
    EXPECT_FALSE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("W"));
    input->InjectKey(KeyCode::W, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_FALSE(Input::GetKey("W"));
    Step();
    EXPECT_FALSE(Input::GetKeyUp("W"));
}

TEST_F(InputSystemTest, APressAndReleaseInOneFrameIsSeenOverTwo) {
    input->InjectKey(KeyCode::Space, true);
    // Both events are queued before the same frame, yet the release is held for the next one, so
    // code that polls once per frame cannot miss the tap.
    input->InjectKey(KeyCode::Space, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // The capture has to exist before the look-up, because an unknown name reads as not pressed
    // and shows up only in the log.
    TestSupport::LogCapture log;
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
    EXPECT_TRUE(log.Contains("NoSuchKey"));
}

TEST_F(InputSystemTest, TouchesGoThroughTheirPhasesAndTheMouseIsTouchZero) {
    input->InjectDrag({10, 10}, {40, 10}, 3);
    const TouchPhase want[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                               TouchPhase::Ended};
    // A drag of 3 moves lasts five frames: press, three moves, release. The loop ends on the
    // release frame, so the checks right after it still see the touch.
    for (TouchPhase phase : want) {
        Step();
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    }
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 10));
    EXPECT_EQ(Input::GetTouch(0).pressPosition, glm::vec2(10, 10));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 10));

    // A held touch that does not move stands still; a second finger is its own touch.
    input->InjectPointerDown({5, 5}, 0);
    // The last argument holds the press back by a frame: after two steps finger 0 is already
    // Stationary while finger 3 has only Began.
    input->InjectPointerDown({90, 90}, 3, 1);
    Step(2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, AClickInOneFrameStillBeginsBeforeItEnds) {
    input->InjectPointerDown({7, 8});
    input->InjectPointerUp({7, 8});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // The release that was put off to the second frame must not linger in the queue.
    EXPECT_EQ(input->PendingEvents(), 0u);
}

// A plain TEST without the fixture: it needs the input systems of earlier tests to be gone, which
// TearDown sees to.
TEST(InputFacadeTest, WithoutAnInputSystemNothingIsPressed) {
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

} // namespace
