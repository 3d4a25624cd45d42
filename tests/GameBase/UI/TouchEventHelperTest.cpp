/*
 * Feeds injected finger events to a touch area and compares the gestures it reports, which
 * listeners write as words into a log. The fixture builds one area in the middle of the screen; a
 * test presses, moves, holds and lifts fingers with stepped frames between, then reads the log.
 * Later tests call the area's own Do methods, directly or from another area's listeners, so that
 * gestures reach it without a finger of its own.
 */
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/BlockRayCast.h"
#include "UIFrameworkFixture.h"

#include <functional>

using GameBase::UI::TouchEventHelper;
using GameBase::UI::TouchStatus;
using Log = std::vector<std::string>;

namespace {

/// A 300 × 300 touch area in the middle of the 720 × 1280 screen, its gestures written down.
class TouchEventHelperTest : public UIFrameworkTest::UIFrameworkTest {
public:
    void SetUp() override {
        UIFrameworkTest::SetUp();
        area = MakeArea("Area", log);
    }
    TouchEventHelper* MakeArea(const char* name, Log& into) {
        Engine::SceneObject* obj = RT().CreateObject(name, root);
        obj->UseRectTransform().sizeDelta = {300, 300};
        obj->AddComponent<GameBase::UI::BlockRayCast>();
        auto* helper = obj->AddComponent<TouchEventHelper>();
        Listen(helper, into);
        return helper;
    }
    // The handlers hold the log by reference, so it must outlive the last gesture sent to the
    // helper.
    static void Listen(TouchEventHelper* helper, Log& into) {
        helper->ClickEvent.Add([&into](Engine::PointerEventData&) { into.push_back("click"); });
        helper->BeginDragEvent.Add([&into](Engine::PointerEventData&) { into.push_back("begin"); });
        helper->DragEvent.Add([&into](Engine::PointerEventData&) { into.push_back("drag"); });
        helper->EndDragEvent.Add([&into](Engine::PointerEventData&) { into.push_back("end"); });
        helper->LongPressEvent.Add([&into](glm::vec2 at) {
            into.push_back("long@" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        });
    }

    // Fingers, in screen pixels from the centre of the area (360, 640).
    void Down(glm::vec2 off = {}, int finger = 0) { Input().InjectPointerDown(kCentre + off, finger); }
    void Move(glm::vec2 off, int finger = 0) { Input().InjectPointerMove(kCentre + off, finger); }
    void Up(glm::vec2 off = {}, int finger = 0) { Input().InjectPointerUp(kCentre + off, finger); }
    void Hold(int frames) { Step(frames); }

    // Half of 720 × 1280. The area is 300 wide and high, so offsets up to 150 on either axis stay
    // on it, as the moves in the gesture table do.
    static constexpr glm::vec2 kCentre{360, 640};
    TouchEventHelper* area = nullptr;
    Log log;
};

TEST_F(TouchEventHelperTest, RawTouchesBecomeTheirGestures) {
    // The lambdas reach the fixture through a plain TouchEventHelperTest reference, so its members
    // have to be public: the class made by TEST_F could not use protected ones that way.
    struct Case {
        const char* name;
        bool checkLongPress;
        std::function<void(TouchEventHelperTest&)> play;
        Log expected;
    };
    const Case cases[] = {
        {"a tap clicks once and nothing else",
         false,
         [](TouchEventHelperTest& t) {
             t.Down();
             t.Hold(1);
             t.Up();
             t.Hold(2);
         },
         {"click"}},
        {"a drag begins once, drags on each later move, ends, never clicks",
         false,
         [](TouchEventHelperTest& t) {
             t.Down();
             t.Hold(1);
             // Five moves, 20 to 100 pixels out: the first becomes the begin and the other four
             // the drags. The release repeats the last position and adds only the end.
             for (int i = 1; i <= 5; ++i) {
                 t.Move({20.0f * i, 0});
                 t.Hold(1);
             }
             t.Up({100, 0});
             t.Hold(2);
         },
         {"begin", "drag", "drag", "drag", "drag", "end"}},
        {"held still for a second with detection: one long press at the press point, no click",
         true,
         [](TouchEventHelperTest& t) {
             // The press lands at 360 - 30, 640 + 20, hence long@330,660. The two holds add up to
             // 120 frames, or 2 s, so a long press reported again each second would show up.
             t.Down({-30, 20});
             t.Hold(56); // 0.93 s
             EXPECT_TRUE(t.log.empty()) << "too early";
             t.Hold(64);
             t.Up({-30, 20});
             t.Hold(2);
         },
         {"long@330,660"}},
        {"held for two seconds without detection is a click",
         false,
         [](TouchEventHelperTest& t) {
             t.Down();
             t.Hold(120);
             t.Up();
             t.Hold(2);
         },
         {"click"}},
        {"a long press does not stop a drag afterwards",
         true,
         [](TouchEventHelperTest& t) {
             t.Down();
             t.Hold(70);
             t.Move({0, 40});
             t.Hold(1);
             t.Move({0, 80});
             t.Hold(1);
             t.Up({0, 80});
             t.Hold(2);
         },
         {"long@360,640", "begin", "drag", "end"}},
        {"a second finger on the area is ignored",
         false,
         [](TouchEventHelperTest& t) {
             t.Down({}, 0);
             t.Hold(1);
             // Both points of this finger, (50, 50) and (120, 50), lie on the area, so it is
             // ignored for coming second and not for missing the area.
             t.Down({50, 50}, 1);
             t.Hold(1);
             t.Move({120, 50}, 1);
             t.Hold(1);
             t.Up({120, 50}, 1);
             t.Hold(1);
             t.Up({}, 0);
             t.Hold(2);
         },
         {"click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one area, so each must lift its fingers and step the frames that bring
        // it back to NoTouch, or the next would start in the middle of a gesture.
        log.clear();
        area->CheckLongPress = c.checkLongPress;
        c.play(*this);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(area->Status(), TouchStatus::NoTouch);
        EXPECT_FALSE(area->IsPressed());
    }
}

TEST_F(TouchEventHelperTest, AHiddenAreaForgetsItsPress) {
    area->CheckLongPress = true;
    Down();
    Hold(2);
    ASSERT_EQ(area->Status(), TouchStatus::Press);
    area->GetSceneObject()->SetActive(false);
    Hold(1);
    area->GetSceneObject()->SetActive(true);
    // The injected finger is still down when the area is shown again, and 90 frames are 1.5 s,
    // longer than a long press needed above. Only the forgotten press keeps the log empty.
    Hold(90);
    Up();
    Hold(2);
    EXPECT_TRUE(log.empty()) << "no long press or click without a finger on it";
    EXPECT_EQ(area->Status(), TouchStatus::NoTouch);
}

TEST_F(TouchEventHelperTest, TheTutorialForwardsGesturesToAnotherArea) {
    // The guide's pattern: a full-screen catcher over the battle's drag surface passes its drags on.
    Log targetLog;
    TouchEventHelper* target = area;
    Log catcherLog;
    TouchEventHelper* catcher = MakeArea("Catcher", catcherLog);
    catcher->GetSceneObject()->GetRectTransform()->sizeDelta = {720, 1280};
    target->ClickEvent.Clear();
    target->BeginDragEvent.Clear();
    target->DragEvent.Clear();
    target->EndDragEvent.Clear();
    target->LongPressEvent.Clear();
    Listen(target, targetLog);
    catcher->BeginDragEvent.Add([&](Engine::PointerEventData& e) {
        // The target never received the press itself, so it takes over the catcher's press point
        // before its drag begins.
        target->PressedPos = catcher->PressedPos;
        target->DoBeginDrag(e);
    });
    catcher->DragEvent.Add([&](Engine::PointerEventData& e) { target->DoDrag(e); });
    catcher->EndDragEvent.Add([&](Engine::PointerEventData& e) { target->DoEndDrag(e); });

    Input().InjectDrag(kCentre + glm::vec2(0, -100), kCentre + glm::vec2(90, -100), 3);
    Step(4);
    EXPECT_EQ(target->Status(), TouchStatus::Dragging);
    EXPECT_EQ(target->PressedPos, kCentre + glm::vec2(0, -100));
    Step(3);
    EXPECT_EQ(targetLog, (Log{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(catcherLog, (Log{"begin", "drag", "drag", "end"}));
    EXPECT_TRUE(log.empty());

    // The other forms.
    targetLog.clear();
    Engine::PointerEventData e;
    // No finger is down here: the calls alone raise the events. DoLongPress is given no point and
    // reports the PressedPos copied earlier, 360, 640 - 100.
    target->DoClick(e);
    target->DoLongPress();
    EXPECT_TRUE(target->IsPressed());
    EXPECT_EQ(targetLog, (Log{"click", "long@360,540"}));
}

TEST_F(TouchEventHelperTest, ListenersRunInOrderAndRemovalsTakeEffectOnTheNextGesture) {
    Log order;
    struct Counter {
        Log* into;
        void OnClick(Engine::PointerEventData&) { into->push_back("method"); }
    } counter{&order};
    TouchEventHelper::PointerHandler byMethod(&counter, &Counter::OnClick);
    TouchEventHelper::PointerHandler* selfRef = nullptr;
    TouchEventHelper::PointerHandler removesItself([&](Engine::PointerEventData&) {
        order.push_back("self");
        area->ClickEvent.Remove(*selfRef);
    });
    selfRef = &removesItself;
    area->ClickEvent.Clear();
    area->ClickEvent.Add(removesItself);
    area->ClickEvent.Add(byMethod);
    area->ClickEvent.Add(TouchEventHelper::PointerHandler(&counter, &Counter::OnClick));

    Engine::PointerEventData e;
    // The first click logs self, method, method, since a handler removing itself does not make the
    // later ones skip. With one of the equal pair gone as well, the second click adds a single
    // method.
    area->DoClick(e);
    area->ClickEvent.Remove(byMethod); // one of the two equal ones
    area->DoClick(e);
    EXPECT_EQ(order, (Log{"self", "method", "method", "method"}));
}

} // namespace
