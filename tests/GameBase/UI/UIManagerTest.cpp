/*
 * Checks how UIManager opens, orders, closes and remembers windows. Two records run through the
 * tests: the stack, which gives windows their sorting order in steps of 100, and the route, the
 * way back that Return follows. A window comes from its class's template or, for PlacedWindow,
 * from an object the test has put under the root beforehand. Raycasts and taps confirm that the
 * orders decide what is touched. The remaining tests cover failed opens, focus, the event bus and
 * the loss of the root.
 */
#include "Engine/UI/Graphic.h"
#include "GameBase/UI/CloseButton.h"
#include "UIFrameworkFixture.h"

#include <functional>
#include <utility>

using namespace UIFrameworkTest;
using GameBase::UI::UIElement;
using Windows = std::vector<UIWindow*>;

namespace {

/// Its template is nowhere: the default panel folder plus its name.
class MissingPanel : public UIPanel {};

class UIManagerTest : public UIFrameworkTest::UIFrameworkTest {
protected:
    // PlacedWindow names no template, so the objects are all placed before the first open, which
    // then adopts them. A braced list is evaluated left to right, so the windows open in number
    // order and w[0] lies lowest.
    template <int... N> Windows OpenPlaced(std::integer_sequence<int, N...>) {
        (Place<N>(), ...);
        return {Manager().OpenWindow<PlacedWindow<N>>()...};
    }
    /// The object whose graphic takes a touch at a screen point, or null (as of the next frame:
    /// the engine sorts its layers once a frame).
    Engine::SceneObject* HitAt(glm::vec2 screen) {
        Step(1);
        Engine::UI::Graphic* g = media->ui->Raycast(screen);
        return g ? g->GetSceneObject() : nullptr;
    }
    static bool Within(Engine::SceneObject* obj, const UIPanel* panel) {
        return obj && (obj == panel->GetSceneObject() || obj->IsChildOf(panel->GetSceneObject()));
    }
};

TEST_F(UIManagerTest, OpeningAThenBThenAPutsAOnTopAndTakesBOffTheRoute) {
    auto* a = Manager().OpenWindow<TestLobby>();
    auto* b = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(StackWindows(), (Windows{a, b}));
    EXPECT_EQ(a->SortingOrder(), 100);
    EXPECT_EQ(b->SortingOrder(), 200);
    EXPECT_EQ(Route(), (Windows{a, b}));

    // Reopening lifts the lobby and swaps the orders: the dialog goes from 200 to 100, the lobby
    // from 100 to 200. The route instead goes back to the lobby's earlier entry and drops what
    // followed it, though the dialog stays shown.
    EXPECT_EQ(Manager().OpenWindow<TestLobby>(), a) << "one instance per class";
    EXPECT_EQ(StackWindows(), (Windows{b, a}));
    EXPECT_EQ(b->SortingOrder(), 100);
    EXPECT_EQ(a->SortingOrder(), 200);
    EXPECT_EQ(Route(), (Windows{a}));
    EXPECT_TRUE(a->Enable() && b->Enable());

    // Made once each, under the root, each its own layer taking hits, and the engine draws and
    // hit-tests them in that order: the lobby's full-screen backdrop now covers the dialog.
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_TRUE(b->Layer()->overrideSorting);
    EXPECT_NE(b->GetSceneObject()->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(Within(HitAt({360, 640}), a));
    b->Open();
    EXPECT_TRUE(Within(HitAt({360, 640}), b));
}

TEST_F(UIManagerTest, ReturnClosesTheTopWindowAndReopensTheOneBefore) {
    auto* lobby = Manager().OpenWindow<TestLobby>();
    Place<1>();
    auto* garage = Manager().OpenWindow<PlacedWindow<1>>();
    ASSERT_TRUE(lobby && garage);
    ASSERT_EQ(Route(), (Windows{lobby, garage}));

    // Closes the garage at the end of the route, drops its entry and leaves the lobby as the
    // current window.
    Manager().Return();
    EXPECT_FALSE(garage->Enable());
    EXPECT_TRUE(lobby->Enable());
    EXPECT_EQ(StackWindows(), (Windows{lobby}));
    EXPECT_EQ(Route(), (Windows{lobby}));

    Manager().Return(); // the last entry of the route stays
    EXPECT_TRUE(lobby->Enable());
    EXPECT_EQ(Route(), (Windows{lobby}));
    lobby->Close();
    EXPECT_EQ(Route(), (Windows{lobby})) << "closing never empties the route";
    EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);

    // A window off the route is only closed.
    garage->GetSceneObject()->SetActive(true);
    Manager().Return(garage);
    EXPECT_FALSE(garage->Enable());
    EXPECT_EQ(Route(), (Windows{lobby}));
}

TEST_F(UIManagerTest, TheSeventeenthWindowIsShownButNotStacked) {
    // Capturing starts before the first open so that the one warning, which says the stack is full
    // at 16 windows, is counted.
    TestSupport::LogCapture log;
    Windows w = OpenPlaced(std::make_integer_sequence<int, 17>{});
    ASSERT_EQ(w.size(), 17u);
    EXPECT_EQ(Manager().GetWindowStack().Count(), 16u);
    EXPECT_EQ(w[15]->SortingOrder(), 1600);
    EXPECT_TRUE(w[16]->Enable());
    EXPECT_EQ(w[16]->SortingOrder(), 0) << "its order is left as it was";
    EXPECT_FALSE(Manager().GetWindowStack().Contains(w[16]));
    EXPECT_TRUE(log.Contains("窗口栈已满,栈中最多允许容纳16个窗口"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);

    // Room again once one closes.
    w[3]->Close();
    Manager().OpenWindow(w[16]);
    EXPECT_EQ(Manager().GetWindowStack().Peek(), w[16]);
    EXPECT_EQ(w[16]->SortingOrder(), 1600);
}

TEST_F(UIManagerTest, TheMaskLiesUnderItsWindowThroughEveryResort) {
    Place<1>();
    Place<2>();
    Place<3>();
    auto* low = Manager().OpenWindow<PlacedWindow<1>>();
    auto* mid = Manager().OpenWindow<PlacedWindow<2>>();
    auto* dialog = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(dialog && dialog->mask);
    Engine::UI::Canvas* mask = dialog->mask.Get();
    EXPECT_EQ(mask->GetSceneObject()->Name(), "Mask");
    EXPECT_EQ(mask->GetSceneObject()->Parent(), dialog->GetSceneObject());
    EXPECT_TRUE(mask->overrideSorting);
    // The mask sits one below its window, and the step of 100 keeps it above the window
    // underneath: 200 < 299 < 300.
    EXPECT_EQ(dialog->SortingOrder(), 300);
    EXPECT_EQ(mask->sortingOrder, 299);

    // Another window opened and closed above it.
    auto* above = Manager().OpenWindow<PlacedWindow<3>>();
    EXPECT_EQ(above->SortingOrder(), 400);
    above->Close();
    EXPECT_EQ(dialog->SortingOrder(), 300);
    EXPECT_EQ(mask->sortingOrder, 299);
    EXPECT_EQ(dialog->mask.Get(), mask) << "made once";

    // The lowest window leaves and the rest move down a place: mid from 200 to 100, the dialog
    // from 300 to 200 and its mask from 299 to 199.
    low->Close();
    EXPECT_EQ(mid->SortingOrder(), 100);
    EXPECT_EQ(dialog->SortingOrder(), 200);
    EXPECT_EQ(mask->sortingOrder, 199);

    // Hidden but kept on the stack: it keeps its order and is not counted.
    Manager().CloseWindow(mid, false);
    EXPECT_TRUE(Manager().GetWindowStack().Contains(mid));
    dialog->Open();
    EXPECT_EQ(mid->SortingOrder(), 100);
    EXPECT_EQ(dialog->SortingOrder(), 100);
    EXPECT_EQ(mask->sortingOrder, 99);
}

TEST_F(UIManagerTest, TheMaskCoversTheScreenInEveryShapeAndSwallowsTouches) {
    auto* lobby = Manager().OpenWindow<TestLobby>();
    auto* dialog = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(lobby && dialog);
    // Landscape and portrait, and canvases scaled down (0.5) and up (2) from 720 × 1280.
    const glm::ivec2 screens[] = {{720, 1280}, {1280, 720}, {360, 640}, {1440, 2560}};
    // One dialog goes through all the sizes, so a mask measured only when it was made would fall
    // short at 1280 × 720, the second of them.
    for (glm::ivec2 s : screens) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        SetScreen(s.x, s.y);
        dialog->Open();
        Step(1);
        glm::vec3 c[4];
        dialog->mask->GetSceneObject()->GetRectTransform()->WorldCorners(c);
        EXPECT_LE(c[0].x, 0.5f);
        EXPECT_LE(c[0].y, 0.5f);
        EXPECT_GE(c[2].x, s.x - 0.5f);
        EXPECT_GE(c[2].y, s.y - 0.5f);
        // One pixel in from two opposite corners, where a mask that fell short would leave the
        // touch to the lobby's backdrop.
        for (glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(s.x - 1, s.y - 1)})
            EXPECT_EQ(HitAt(corner), dialog->mask->GetSceneObject());
    }
}

TEST_F(UIManagerTest, ATapOnTheMaskReachesTheWindowAndATapOnTheWindowDoesNot) {
    Manager().OpenWindow<TestLobby>();
    auto* dialog = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(dialog);
    Tap(CentreOf(dialog->GetSceneObject()->Find("Frame")));
    EXPECT_EQ(dialog->maskClicks, 0);
    EXPECT_TRUE(dialog->Enable());
    Tap({5, 5});
    EXPECT_EQ(dialog->maskClicks, 1);
    EXPECT_FALSE(dialog->Enable()) << "the test dialog closes on a mask tap";
}

TEST_F(UIManagerTest, PinnedPanelsLieAboveOrBelowEveryWindow) {
    Manager().OpenWindow<TestLobby>();
    Manager().OpenWindow<TestDialog>();
    auto* panel = Manager().OpenPanel<TestPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Manager().OpenPanel<TestPanel>(), panel);
    EXPECT_EQ(Manager().GetWindowStack().Count(), 2u) << "panels are not stacked";
    // Five pixels in from the top-left corner, as y grows upwards on a screen 1280 high.
    const glm::vec2 underBanner{5, 1275};
    TestSupport::LogCapture log;

    panel->SetToTop(5);
    EXPECT_EQ(panel->SortingOrder(), 1705);
    EXPECT_TRUE(Within(HitAt(underBanner), panel));

    // The log says a bottom order must be below 0, yet the 5 is still applied and gives -105.
    // SetToTop(-1) further down is refused as well as logged, and leaves the panel at -105.
    panel->SetToBottom(5);
    EXPECT_TRUE(log.Contains("设置底部面板,order需要小于0"));
    EXPECT_EQ(panel->SortingOrder(), -105);
    EXPECT_EQ(HitAt(underBanner), Manager().GetWindow<TestDialog>()->mask->GetSceneObject());

    panel->SetToTop(-1);
    EXPECT_TRUE(log.Contains("设置顶部面板,order需要大于0"));
    EXPECT_EQ(panel->SortingOrder(), -105);

    Manager().ClosePanel<TestPanel>();
    EXPECT_FALSE(panel->Enable());
    EXPECT_EQ(Manager().GetPanel<TestPanel>(), panel);
}

TEST_F(UIManagerTest, WhatCannotBeMadeIsReportedAndNothingOpens) {
    // Windows and panels can share the table because both convert to UIPanel*. MissingPanel names
    // no Resource, so its path is the default folder plus the class name; that folder starts with
    // Prefabs, not with the Prefab of the declared paths.
    struct Case {
        const char* name;
        std::function<UIPanel*(UIManager&)> open;
        std::string message;
    };
    const Case cases[] = {
        {"missing window template", [](UIManager& m) { return m.OpenWindow<MissingWindow>(); },
         "无法找到需要实例化的窗口,路径:Prefab/UI/Windows/TestMissing"},
        {"template without the window", [](UIManager& m) { return m.OpenWindow<NoWindowWindow>(); },
         "需要实例化的对象中找不到UIWindow组件"},
        {"missing panel at the default path", [](UIManager& m) { return m.OpenPanel<MissingPanel>(); },
         "无法找到需要实例化的面板,路径:Prefabs/UI/Panels/MissingPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        EXPECT_EQ(c.open(Manager()), nullptr);
        EXPECT_TRUE(log.Contains(c.message));
        // The children are counted a frame later, by which time nothing made from the windowless
        // template may be left under the root.
        Step(1);
        EXPECT_EQ(root->ChildCount(), 0u);
        EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);
        EXPECT_EQ(Manager().RouteCount(), 0u);
    }
}

TEST_F(UIManagerTest, GetFindsOnlyWhatTheManagerMadeAndPlacedWindowsAreAdopted) {
    EXPECT_EQ(Manager().GetWindow<TestLobby>(), nullptr);
    EXPECT_EQ(root->ChildCount(), 0u) << "GetWindow never makes one";
    TestSupport::LogCapture log;
    Manager().Push(typeid(TestLobby));
    EXPECT_TRUE(log.Contains(
        "无法将不是UIManager创建的窗口推至栈顶,请使用UIManager.Instance.OpenWindow<UIWindow>()"));
    Manager().OpenWindow(static_cast<UIWindow*>(nullptr));
    EXPECT_TRUE(log.Contains("推至栈顶的值不能为空"));

    auto* placed = Place<1>();
    EXPECT_EQ(Manager().OpenWindow<PlacedWindow<1>>(), placed);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_TRUE(placed->Layer() && placed->Layer()->overrideSorting);
    EXPECT_EQ(placed->SortingOrder(), 100);

    // Pushed by class: on the stack, not on the route.
    auto* second = Place<2>();
    // Opened and closed first so that the manager knows the instance; Push by class would
    // otherwise only log, as it did for TestLobby above.
    Manager().OpenWindow<PlacedWindow<2>>();
    Manager().CloseWindow<PlacedWindow<2>>();
    EXPECT_EQ(Route(), (Windows{placed}));
    Manager().Push(typeid(PlacedWindow<2>));
    EXPECT_EQ(StackWindows(), (Windows{placed, second}));
    EXPECT_EQ(Route(), (Windows{placed}));
}

TEST_F(UIManagerTest, TurnToWindowOnlyRecordsTheRoute) {
    auto* lobby = Manager().OpenWindow<TestLobby>();
    // The argument is the window being left: the dialog is made and entered on the route after it.
    // Turning from the dialog to the lobby, below, finds the lobby's entry and cuts the route back
    // to it.
    auto* dialog = Manager().TurnToWindow<TestDialog>(lobby);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Route(), (Windows{lobby, dialog}));
    EXPECT_EQ(StackWindows(), (Windows{lobby})) << "made, not opened";
    Manager().TurnToWindow(dialog, lobby);
    EXPECT_EQ(Route(), (Windows{lobby}));

    dialog->Open();
    Manager().CloseAllWindow();
    EXPECT_FALSE(lobby->Enable() || dialog->Enable());
    EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);
    EXPECT_EQ(Manager().RouteCount(), 1u);
}

TEST_F(UIManagerTest, ElementsJoinTheBusAndTheirPanelAndLeaveOnDestruction) {
    auto* dialog = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(dialog);
    auto* bus = GameBase::EventManager::Instance();
    // The handler that counts this notice is the one TestDialog lists in DeclareEventHandlers;
    // nothing in the test subscribes it.
    bus->Broadcast("OnTestNotice");
    EXPECT_EQ(dialog->notices, 1);
    auto* close = dialog->GetSceneObject()->Find("Frame/Close")->GetComponent<GameBase::UI::CloseButton>();
    EXPECT_EQ(close->ParentPanel.Get(), dialog);
    EXPECT_EQ(dialog->ParentPanel.Get(), dialog);

    TestSupport::LogCapture log;
    Engine::SceneObject* loose = RT().CreateObject("Loose");
    loose->AddComponent<UIElement>();
    EXPECT_TRUE(log.Contains("该UI元素不是UIPanel,并且找不到上级的UIPanel"));

    // After the next frame the dialog is gone and its pointer must not be used, so the checks ask
    // the bus and the manager instead.
    RT().Destroy(dialog->GetSceneObject());
    Step(1);
    EXPECT_EQ(bus->HandlerCount("OnTestNotice"), 0u);
    EXPECT_EQ(Manager().GetWindow<TestDialog>(), nullptr);
    EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);
}

TEST_F(UIManagerTest, AfterASceneChangeWindowsAreMadeAgainUnderTheNewRoot) {
    auto* first = Manager().OpenWindow<TestLobby>();
    ASSERT_TRUE(first);
    // The old window has to leave both the stack and the route. BuildRoot must run before the next
    // open, so that there is a tagged root to put the new window under, and the old pointer is
    // dead by then, which is why it is not compared.
    RT().LoadScene(); // the root goes; the manager, under GameMain, stays
    Step(1);
    BuildRoot();
    auto* again = Manager().OpenWindow<TestLobby>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSceneObject()->Parent(), root);
    EXPECT_EQ(StackWindows(), (Windows{again}));
    EXPECT_EQ(Route(), (Windows{again}));
}

TEST_F(UIManagerTest, FocusMovesFromOneElementToTheNext) {
    auto* panel = Place<1>();
    std::vector<std::string> log;
    auto probe = [&](const char* name) {
        auto* p = RT().CreateObject(name, panel->GetSceneObject())->AddComponent<FocusProbe>();
        p->log = &log;
        return p;
    };
    FocusProbe* a = probe("A");
    FocusProbe* b = probe("B");
    Manager().SetFocus(a);
    // Moving the focus tells the old element before the new one, hence A:lost ahead of B:focus in
    // the log.
    Manager().SetFocus(b);
    EXPECT_TRUE(Manager().IsFocusOnUI());
    EXPECT_TRUE(b->IsFocus && !a->IsFocus);
    Manager().RemoveFocus();
    EXPECT_FALSE(Manager().IsFocusOnUI());
    EXPECT_EQ(log, (std::vector<std::string>{"A:focus", "A:lost", "B:focus", "B:lost"}));
}

TEST_F(UIManagerTest, AMissingUIRootIsReported) {
    root->SetTag("Untagged"); // before the manager is made
    TestSupport::LogCapture log;
    // Called only for its effect: this first use makes the manager, which looks for the root by
    // its tag, so the changed tag and the log capture must both be in place already.
    Manager();
    EXPECT_TRUE(log.Contains("无法找到UIRoot,请确认场景中是否存在Tag为UIRoot的对象"));
}

} // namespace
