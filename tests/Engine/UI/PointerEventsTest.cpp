/*
 * Plays injected pointer input through the UI and checks which elements receive which events, in
 * what order. Record makes an element log its events as name and event in a shared list, and its
 * flag decides whether it takes them or lets them pass on to its parent. Input is injected first
 * and has its effect when frames are stepped, so the list is read after Step and cleared between
 * the parts of a test.
 */
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "UIFixture.h"

namespace {

using Strings = std::vector<std::string>;

class PointerEventsTest : public UITest::UITestBase {};

TEST_F(PointerEventsTest, TheTopmostElementByDrawingOrderTakesTheClick) {
    ImageBox("Under", nullptr, {200, 200}, {100, 100});
    ImageBox("Over", nullptr, {220, 200}, {100, 100}); // later sibling: drawn on top
    Record(RT().FindByPath("Canvas/Under"), true);
    Record(RT().FindByPath("Canvas/Over"), true);

    // Under spans x from 150 to 250 and Over from 170 to 270, so 230 hits both and 160 further
    // down hits Under alone.
    input->InjectClick({230, 200}); // inside both
    Step(3);
    EXPECT_EQ(events, (Strings{"Over:down", "Over:up", "Over:click"}));

    events.clear();
    input->InjectClick({160, 200}); // only under
    Step(3);
    EXPECT_EQ(events, (Strings{"Under:down", "Under:up", "Under:click"}));
}

TEST_F(PointerEventsTest, AnOverridingCanvasOrderBeatsSceneOrder) {
    Engine::SceneObject* window = Box("Window", nullptr, {200, 200}, {200, 200});
    auto* windowCanvas = window->AddComponent<Engine::UI::Canvas>();
    windowCanvas->overrideSorting = true;
    windowCanvas->sortingOrder = 10;
    Record(ImageBox("Dialog", window, {0, 0}, {100, 100})->GetSceneObject(), true);
    Record(ImageBox("Later", nullptr, {200, 200}, {100, 100})->GetSceneObject(), true); // after, but order 0

    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(events, (Strings{"Dialog:down", "Dialog:up", "Dialog:click"}));

    events.clear();
    // Below the root's order of 0 the whole window goes behind, though nothing else about it has
    // changed.
    windowCanvas->sortingOrder = -1;
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(events.front(), "Later:down");

    std::vector<Engine::UI::Graphic*> order;
    // The list runs from back to front, so the first entry is the one drawn underneath. Window has
    // no graphic of its own and does not appear.
    ui->DrawOrder(order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->GetSceneObject()->Name(), "Dialog");
}

TEST_F(PointerEventsTest, GraphicsThatTakeNoHitsLetTouchesThrough) {
    Record(ImageBox("Back", nullptr, {200, 200}, {100, 100})->GetSceneObject(), true);
    auto* flash = ImageBox("Flash", nullptr, {200, 200}, {400, 400});
    // Flash covers the whole screen and is drawn after Back, so it would take the click if it
    // accepted hits.
    flash->raycastTarget = false;
    auto* label = Box("Label", nullptr, {200, 200}, {100, 100})->AddComponent<Engine::UI::Text>();
    label->text = "hello"; // labels take no hits by default
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(events.front(), "Back:down");

    events.clear();
    root->GetComponent<Engine::UI::GraphicRaycaster>()->SetEnabled(false); // a canvas without a hit receiver
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ui->Raycast({200, 200}), nullptr);
}

TEST_F(PointerEventsTest, EventsBubbleToParentsUntilOneTakesThem) {
    // Item has no graphic, so the pointer can only hit Icon, and Item hears of the events by
    // bubbling. Each event goes up the whole way before the next one starts.
    Engine::SceneObject* item = Box("Item", nullptr, {200, 200}, {120, 120});
    Record(item, true);
    Engine::SceneObject* icon = ImageBox("Icon", item, {0, 0}, {60, 60})->GetSceneObject();
    Record(icon); // sees the events, does not take them
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(events, (Strings{"Icon:down", "Item:down", "Icon:up", "Item:up", "Icon:click", "Item:click"}));
}

TEST_F(PointerEventsTest, ADragPastTheThresholdBeginsDragsAndEndsWithoutAClick) {
    Record(ImageBox("Board", nullptr, {200, 200}, {400, 400})->GetSceneObject(), true);
    input->InjectPointerDown({100, 100});
    // The distance counts from the press: 5 here is too short, while 30 at the next move begins
    // the drag and also gives its first drag event. The move to (160, 120) gives the second.
    input->InjectPointerMove({105, 100}, 0, 1); // under the 10-pixel threshold: not yet a drag
    input->InjectPointerMove({130, 100}, 0, 2);
    input->InjectPointerMove({160, 120}, 0, 3);
    input->InjectPointerUp({160, 120}, 0, 4);
    Step(6);
    EXPECT_EQ(events,
              (Strings{"Board:down", "Board:begin", "Board:drag", "Board:drag", "Board:up", "Board:end"}));

    events.clear();
    // The wobble is about 7.2 pixels long, still under the threshold of 10.
    input->InjectDrag({100, 100}, {106, 104}, 2); // a small wobble stays a click
    Step(5);
    EXPECT_EQ(events, (Strings{"Board:down", "Board:up", "Board:click"}));
}

TEST_F(PointerEventsTest, AFingerThatMovesInTheFrameItWentDownPressesWhereItLanded) {
    // Two elements side by side: the finger lands on the left one and is on the right one when
    // the frame reads it.
    Record(ImageBox("Left", nullptr, {100, 200}, {100, 100})->GetSceneObject(), true);
    Record(ImageBox("Right", nullptr, {300, 200}, {100, 100})->GetSceneObject(), true);
    struct Probe : Engine::Component {
        // Starting at -1 shows up a handler that was never called, since no position used here is
        // negative.
        glm::vec2 pressedAt{-1.0f}, dragAt{-1.0f};
        void OnPointerDown(Engine::PointerEventData& e) override { pressedAt = e.pressPosition; }
        void OnDrag(Engine::PointerEventData& e) override { dragAt = e.position; }
    };
    auto* probe = RT().FindByPath("Canvas/Left")->AddComponent<Probe>();
    input->InjectPointerDown({100, 200});
    // Without a delay the move falls in the same frame as the press. The press must still go to
    // the landing point, and the drag stays with Left although the finger is now over Right.
    input->InjectPointerMove({300, 200});
    Step(2);
    EXPECT_EQ(events, (Strings{"Left:down", "Left:begin", "Left:drag"}));
    EXPECT_EQ(probe->pressedAt, glm::vec2(100, 200));
    EXPECT_EQ(probe->dragAt, glm::vec2(300, 200));
    input->InjectPointerUp({300, 200});
    Step(2);
    EXPECT_EQ(events.back(), "Left:end") << "no click: it was a drag";
}

TEST_F(PointerEventsTest, ReleasingAwayFromThePressedElementIsNoClick) {
    Record(ImageBox("A", nullptr, {100, 200}, {80, 80})->GetSceneObject(), true);
    Record(ImageBox("B", nullptr, {300, 200}, {80, 80})->GetSceneObject(), true);
    // The finger travels 200 pixels, which would be a drag at the usual threshold and would add
    // begin and end events. The release still goes to the pressed element, and B hears nothing.
    ui->dragThreshold = 1000; // no drag: only the release point differs
    input->InjectPointerDown({100, 200});
    input->InjectPointerUp({300, 200}, 0, 1);
    Step(3);
    EXPECT_EQ(events, (Strings{"A:down", "A:up"}));
}

TEST_F(PointerEventsTest, ButtonsClickOnceTintWhilePressedAndRespectInteractable) {
    auto* image = ImageBox("Button", nullptr, {200, 200}, {100, 50});
    auto* button = image->GetSceneObject()->AddComponent<Engine::UI::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input->InjectPointerDown({200, 200});
    Step(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->Tint(), button->pressedColor);
    input->InjectPointerUp({200, 200});
    Step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), button->normalColor);

    // The button keeps its listener while disabled, so an unchanged count shows that the click was
    // held back before reaching it.
    button->interactable = false;
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), button->disabledColor);

    // A listener may close (hide) the button's own window while the click is delivered.
    button->interactable = true;
    // Both listeners run on this click: the first brings the count to 2, and this one deactivates
    // the object while its event is still being handled. Dispatch must therefore cope with
    // elements that go inactive halfway.
    button->onClick.AddListener([&] { image->GetSceneObject()->SetActive(false); });
    input->InjectClick({200, 200});
    Step(3);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
}

TEST_F(PointerEventsTest, TwoFingersPressTwoElementsAtOnce) {
    Record(ImageBox("Left", nullptr, {100, 200}, {80, 80})->GetSceneObject(), true);
    Record(ImageBox("Right", nullptr, {300, 200}, {80, 80})->GetSceneObject(), true);
    // The second argument is the pointer id. Press and hover are kept for each id, so lifting
    // finger 1 ends in a click on Left while finger 2 goes on holding Right, which gets no up
    // event.
    input->InjectPointerDown({100, 200}, 1);
    input->InjectPointerDown({300, 200}, 2);
    Step(1);
    EXPECT_TRUE(ui->IsPointerOverUI(1));
    EXPECT_TRUE(ui->IsPointerOverUI(2));
    input->InjectPointerUp({100, 200}, 1);
    Step(2);
    // A lifted finger is over nothing, even though it was last seen above Left.
    EXPECT_FALSE(ui->IsPointerOverUI(1));
    EXPECT_TRUE(ui->IsPointerOverUI(2));
    EXPECT_EQ(events, (Strings{"Left:down", "Right:down", "Left:up", "Left:click"}));
}

} // namespace
