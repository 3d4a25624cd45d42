/*
 * Drives tab, close and open-window widgets through simulated taps and checks the effect on pages,
 * on window visibility and on the window stack. Objects built here start inactive, receive their
 * components and fields, and are then switched on, at which point the widgets see a complete setup
 * and log what is missing from it. Other tests take their widgets from the dialog and lobby
 * templates, which also checks how those templates are wired.
 */
#include "Engine/Resources/Template.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/CloseButton.h"
#include "GameBase/UI/OpenWindowButton.h"
#include "GameBase/UI/TabsWidget.h"
#include "UIFrameworkFixture.h"

using namespace UIFrameworkTest;
using GameBase::UI::CloseButton;
using GameBase::UI::OpenWindowButton;
using GameBase::UI::TabsWidget;

namespace {

class WidgetsTest : public UIFrameworkTest::UIFrameworkTest {
protected:
    /// A box of `size` at `pos` (canvas units from the parent's centre); inactive, so fields can be
    /// set before its components wake.
    Engine::SceneObject* Box(const char* name, Engine::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
        Engine::SceneObject* obj = RT().CreateObject(name, parent);
        // Must come before the first AddComponent: on an active object a component would wake
        // before the test had filled in its fields.
        obj->SetActive(false);
        Engine::RectTransform& r = obj->UseRectTransform();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        obj->AddComponent<GameBase::UI::BlockRayCast>();
        return obj;
    }
    // Returned still inactive, so a caller can add the widget under test beside the Button and
    // activate both together.
    Engine::SceneObject* ButtonBox(const char* name, Engine::SceneObject* parent, glm::vec2 pos) {
        Engine::SceneObject* obj = Box(name, parent, pos, {100, 60});
        obj->AddComponent<Engine::UI::Button>();
        return obj;
    }
    // A tap is aimed at a position, not at an object, so boxes that are tapped in one test must
    // not overlap at their centres.
    void TapOn(Engine::SceneObject* obj) { Tap(CentreOf(obj)); }
};

// Three buttons share two pages, which covers both the index pairing of tabsBtn with contents and
// the mismatch warning.
TEST_F(WidgetsTest, TabsShowTheirOwnPageAndAButtonWithoutOneDoesNothing) {
    Engine::SceneObject* window = Place<1>()->GetSceneObject();
    Engine::SceneObject* tabs = RT().CreateObject("Tabs", window);
    tabs->SetActive(false);
    auto* widget = tabs->AddComponent<TabsWidget>();
    Engine::SceneObject* page1 = Box("Page1", window, {0, -200}, {300, 100});
    Engine::SceneObject* page2 = Box("Page2", window, {0, -320}, {300, 100});
    Engine::SceneObject* buttons[3];
    for (int i = 0; i < 3; ++i) {
        // The x positions come out as -150, 0 and 150; with boxes 100 wide that leaves gaps of 50,
        // so each tap reaches one button.
        buttons[i] = ButtonBox("Tab", window, {-150.0f + 150 * i, 300});
        buttons[i]->SetActive(true);
        widget->tabsBtn.push_back(buttons[i]->GetComponent<Engine::UI::Button>());
    }
    widget->contents = {page1, page2};
    page1->SetActive(true);
    page2->SetActive(true);
    TestSupport::LogCapture log;
    // Activated last, after both lists are filled, because the size mismatch is reported at this
    // point and the log capture must already be running.
    tabs->SetActive(true);
    EXPECT_TRUE(log.Contains("Contents didn't match the tabBtns"));

    TapOn(buttons[1]);
    EXPECT_FALSE(page1->ActiveSelf());
    EXPECT_TRUE(page2->ActiveSelf());
    // Index 2 is past the end of contents, so the page chosen by the previous tap has to stay up.
    TapOn(buttons[2]);
    EXPECT_TRUE(page2->ActiveSelf()) << "the third button has no page";
    TapOn(buttons[0]);
    EXPECT_TRUE(page1->ActiveSelf());
    EXPECT_FALSE(page2->ActiveSelf());
}

TEST_F(WidgetsTest, TheDialogTemplateWiresItsTabsAndCloseButtons) {
    auto* dialog = Manager().OpenWindow<TestDialog>();
    ASSERT_TRUE(dialog);
    Engine::SceneObject* d = dialog->GetSceneObject();
    TapOn(d->Find("Frame/Tabs/TabB"));
    EXPECT_FALSE(d->Find("Frame/PageA")->ActiveSelf());
    EXPECT_TRUE(d->Find("Frame/PageB")->ActiveSelf());

    // Both closers must have the same effect: the dialog is disabled and the stack is left empty.
    for (const char* closer : {"Frame/Close", "Frame/OK"}) {
        SCOPED_TRACE(closer);
        // On the second pass this reopens the dialog that the first closer shut; without it the OK
        // button would be tapped on a closed window.
        dialog->Open();
        TapOn(d->Find(closer));
        EXPECT_FALSE(dialog->Enable());
        EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);
    }
}

TEST_F(WidgetsTest, AReturnButtonGoesBackOneWindow) {
    auto* lobby = Manager().OpenWindow<TestLobby>();
    Engine::SceneObject* garage = Place<2>()->GetSceneObject();
    Engine::SceneObject* back = ButtonBox("Back", garage, {0, 0});
    // IsReturn is set while the button is still inactive, like the other fields here.
    back->AddComponent<CloseButton>()->IsReturn = true;
    back->SetActive(true);
    ASSERT_TRUE(Manager().OpenWindow<PlacedWindow<2>>());
    TapOn(back);
    EXPECT_FALSE(garage->ActiveSelf());
    // The lobby was opened first and lies under the garage window, so going back one step uncovers
    // it instead of emptying the stack.
    EXPECT_EQ(Manager().GetWindowStack().Peek(), lobby);
    EXPECT_TRUE(lobby->Enable());

    TestSupport::LogCapture log;
    // A Box has no Button, so CloseButton has nothing to listen to and must log that on
    // activation.
    Engine::SceneObject* bare = Box("NoButton", lobby->GetSceneObject(), {0, 0}, {10, 10});
    bare->AddComponent<CloseButton>();
    bare->SetActive(true);
    EXPECT_TRUE(log.Contains("这个对象上找不到Button组件"));
}

TEST_F(WidgetsTest, AnOpenWindowButtonOpensTheClassOfItsTemplate) {
    // The lobby template's own button, chosen by template path.
    auto* lobby = Manager().OpenWindow<TestLobby>();
    ASSERT_TRUE(lobby);
    auto* opener = lobby->GetSceneObject()->Find("OpenDialog")->GetComponent<OpenWindowButton>();
    ASSERT_TRUE(opener->WindowClass());
    // The button holds a template, not a class name; the window class is found from that template
    // and compared by its C++ type.
    EXPECT_EQ(opener->WindowClass()->type, std::type_index(typeid(TestDialog)));
    TapOn(opener->GetSceneObject());
    auto* dialog = Manager().GetWindow<TestDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Enable());
    EXPECT_TRUE(lobby->Enable()) << "closeParent is off";
    // Closed again so that the second half proves its own button opened the dialog.
    dialog->Close();

    // With closeParent the window it sits in closes first.
    Engine::SceneObject* from = Place<3>()->GetSceneObject();
    Engine::SceneObject* button = ButtonBox("Go", from, {0, 0});
    auto* go = button->AddComponent<OpenWindowButton>();
    go->OpenWindow = Engine::Resources::Load<Engine::Template>("Prefab/UI/Windows/TestDialog");
    go->closeParent = true;
    button->SetActive(true);
    ASSERT_TRUE(Manager().OpenWindow<PlacedWindow<3>>());
    TapOn(button);
    EXPECT_FALSE(from->ActiveSelf());
    // Compares with the pointer from the first half: the closed dialog is reused, not built a
    // second time.
    EXPECT_EQ(Manager().GetWindowStack().Peek(), dialog);
}

TEST_F(WidgetsTest, AnOpenWindowButtonWithoutAWindowOrAButtonIsReported) {
    Engine::SceneObject* window = Place<1>()->GetSceneObject();
    TestSupport::LogCapture log;
    Engine::SceneObject* noWindow = ButtonBox("NoWindow", window, {0, 0});
    noWindow->AddComponent<OpenWindowButton>()->OpenWindow =
        Engine::Resources::Load<Engine::Template>("Prefab/UI/Windows/TestNoWindow");
    noWindow->SetActive(true);
    EXPECT_TRUE(log.Contains("预制体上找不到UIWindow组件"));
    // Despite the logged error the tap must be harmless: no window opens and root keeps its single
    // child.
    Tap(CentreOf(noWindow));
    EXPECT_EQ(Manager().GetWindowStack().Count(), 0u);
    EXPECT_EQ(root->ChildCount(), 1u) << "nothing was made";

    // The opposite fault: the template is valid but the object has no Button. The same capture is
    // still running, so the text checked here must differ from the earlier message.
    Engine::SceneObject* noButton = Box("NoButton", window, {0, 200}, {10, 10});
    noButton->AddComponent<OpenWindowButton>()->OpenWindow =
        Engine::Resources::Load<Engine::Template>("Prefab/UI/Windows/TestDialog");
    noButton->SetActive(true);
    EXPECT_TRUE(log.Contains("这个对象上找不到Button组件!"));
}

} // namespace
