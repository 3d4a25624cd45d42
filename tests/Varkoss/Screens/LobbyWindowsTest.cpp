// The start screen, the lobby's slide and buttons, and the settings, player and pause windows.
#include "Engine/Core/RectTransform.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "Engine/UI/Image.h"
#include "GameBase/AudioManager.h"
#include "GameBase/UI/OpenWindowButton.h"
#include "GameBase/UI/ShortTip.h"
#include "GameBase/UI/UIManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Screens/PlayerInfoWindow.h"
#include "Varkoss/Screens/SettingWindow.h"
#include "Varkoss/Screens/StartUI.h"
#include "Varkoss/Screens/TipWindow.h"
#include "Varkoss/Screens/WindowSlide.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Varkoss;

namespace {

class LobbyWindowsTest : public ScreensTest::ScreensTest {
protected:
    GameBase::UI::UIManager& Manager() { return *GameBase::UI::UIManager::Instance(); }
    LobbyUI* Lobby() { return Manager().GetWindow<LobbyUI>(); }
    /// Frames until the window slides on the UI task queue are over.
    void SettleSlides() {
        // The limit of 120 frames ends the loop even if a slide never finishes.
        for (int i = 0; i < 120 && WindowSlide::Busy(); ++i)
            Step(1);
        Step(1);
    }
    static glm::vec2 Anchored(const GameBase::UI::UIWindow& w) {
        return w.GetSceneObject()->GetRectTransform()->anchoredPosition;
    }
    static float ScaleOf(const Engine::SceneObject* obj) { return obj->GetTransform().localScale.x; }
    Engine::SceneObject* LobbyChild(const char* name) { return Lobby()->GetSceneObject()->Find(name); }
    // The stored text as a whole. Comparing two of these reveals a save only if the saved data
    // changed in between; a save of equal data looks like none.
    static std::optional<std::string> SavedText() { return Engine::PreferenceStore::Shared().Find("Player"); }
    /// A new runtime on the same data folder, booted as the game boots.
    void Restart() {
        // The order matters: the scene goes while its runtime still exists, then the systems are
        // installed on the new runtime before the game singletons are made. Pointers taken before
        // the call belong to the old runtime and have to be fetched again.
        App::GameBoot::DestroyScene(RT());
        RestartRuntime();
        m_media = App::GameBoot::InstallSystems(RT(), true);
        GameBase::GameMain::Instance();
        GameController::Instance();
        Step(2);
    }
    // Runs a single frame, so the opening animation is still going on return. Callers that need
    // the window at full size step about 20 frames more.
    template <class W> W* OpenShown() {
        W* window = Manager().OpenWindow<W>();
        Step(1);
        return window;
    }
};

TEST_F(LobbyWindowsTest, TheStartScreenSlidesInAndItsButtonStartsABattleAsItSlidesAway) {
    LobbyUI::CloseWithPanels();
    // Opened on purpose after the lobby and its panels are closed, so that the check after the
    // press can show that starting a battle hides it.
    Manager().OpenPanel<PlayerInfoPanel>();
    StartUI* start = StartUI::Show();
    ASSERT_NE(start, nullptr);
    const float width = WindowSlide::ScreenWidth(*start);
    ASSERT_GT(width, 0.0f);
    // Read before a frame has run, so this is the starting place and not a step of the slide.
    EXPECT_EQ(Anchored(*start).x, width) << "placed a screen width to the right";
    Engine::SceneObject* obj = start->GetSceneObject();

    // In: at 0.8 while it slides, grown to 1 only once it stands at (0, 0).
    bool slid = false;
    for (int i = 0; i < 60 && WindowSlide::Busy(); ++i) {
        Step(1);
        if (Anchored(*start).x != 0.0f) {
            EXPECT_FLOAT_EQ(ScaleOf(obj), WindowSlide::SMALL_SCALE) << "frame " << i;
        }
        // Strictly between the two ends: a window that jumped straight to 0 would leave this
        // false.
        slid = slid || (Anchored(*start).x > 0.0f && Anchored(*start).x < width);
    }
    EXPECT_TRUE(slid);
    EXPECT_TRUE(Shown(obj));
    EXPECT_EQ(Anchored(*start), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(ScaleOf(obj), 1.0f);
    EXPECT_EQ(Mode(), nullptr) << "no battle before the press";

    // Out: the battle starts with the press; the window shrinks to 0.8, then slides off to the left.
    Tap(start->ClassicModeBtn->GetSceneObject());
    ASSERT_NE(Mode(), nullptr);
    EXPECT_FALSE(Shown(Manager().GetPanel<PlayerInfoPanel>()->GetSceneObject()));
    EXPECT_FALSE(Shown(Lobby()->GetSceneObject())) << "the lobby stays closed";
    // Tap has run three frames by now, which are enough for the shrink to begin but not for the
    // slide.
    EXPECT_EQ(Anchored(*start).x, 0.0f);
    EXPECT_LT(ScaleOf(obj), 1.0f) << "shrinking first";
    // A second press while it goes starts no second battle.
    const GameModeBase* battle = Mode();
    // The clock is compared as well as the pointer, since a restart within the same mode object
    // would keep the pointer but reset the time.
    const float played = GameWorld::Current().GameTime();
    EXPECT_GT(played, 0.0f);
    // Called directly instead of tapped, so no frame passes between the two clock readings and
    // they can be compared for exact equality.
    start->OnClassicModeBtnClick();
    EXPECT_EQ(Mode(), battle);
    EXPECT_EQ(GameWorld::Current().GameTime(), played) << "its clock not reset";
    bool shrankInPlace = false, leftGoing = false;
    for (int i = 0; i < 60 && WindowSlide::Busy(); ++i) {
        // Read before the step, so the first pass sees the state the tap left. The final position
        // is checked after the loop.
        const float x = Anchored(*start).x;
        if (x != 0.0f) {
            EXPECT_FLOAT_EQ(ScaleOf(obj), WindowSlide::SMALL_SCALE) << "frame " << i;
        }
        // The two flags together prove the order: smaller while still at 0, then on its way
        // between 0 and minus one width.
        shrankInPlace = shrankInPlace || (x == 0.0f && ScaleOf(obj) < 1.0f);
        leftGoing = leftGoing || (x < 0.0f && x > -width);
        if (x > -width) {
            EXPECT_TRUE(Shown(obj)) << "closed only at the end of the slide";
        }
        Step(1);
    }
    EXPECT_TRUE(shrankInPlace && leftGoing);
    EXPECT_EQ(Anchored(*start).x, -width);
    EXPECT_FALSE(Shown(obj));
    EXPECT_FALSE(Manager().GetWindowStack().Contains(start));
}

TEST_F(LobbyWindowsTest, TheLobbyButtonsOpenTheirWindowsOrSayTheyAreToCome) {
    // The buttons must stand still, because Tap works out a screen point first and lets the click
    // land over the next frames.
    SettleSlides();
    struct Case {
        const char* button;
        const char* window; // class name of the window the template holds
    };
    const Case cases[] = {{"SettingBtn", "SettingWindow"},
                          {"PlayerInfoBtn", "PlayerInfoWindow"},
                          {"DailySignBtn", "DailySignUI"},
                          {"GarageBtn", "GarageUI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Engine::SceneObject* button = LobbyChild(c.button);
        ASSERT_NE(button, nullptr);
        auto* opener = button->GetComponent<GameBase::UI::OpenWindowButton>();
        ASSERT_NE(opener, nullptr);
        const size_t before = Manager().GetWindowStack().Count();
        Tap(button);
        // Either outcome is accepted, depending on whether the button has a window to open;
        // without one the tip must appear and the stack stay as it was.
        if (opener->OpenWindow) {
            // The window has landed: the button opens it on top.
            ASSERT_TRUE(opener->WindowClass());
            EXPECT_EQ(opener->WindowClass()->name, c.window);
            GameBase::UI::UIWindow* top = Manager().GetWindowStack().Peek();
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->GetSceneObject()->Name(), c.window);
            EXPECT_TRUE(Shown(top->GetSceneObject()));
            Step(20); // its opening done: a close during it would be ignored
            top->Close();
            Step(30);
        } else {
            EXPECT_EQ(GameBase::UI::ShortTip::Current()->Text(), "敬请期待");
            EXPECT_EQ(Manager().GetWindowStack().Count(), before) << "nothing opened";
        }
        // Holds after both branches, so the next button is again tapped with the lobby on top.
        EXPECT_EQ(Manager().GetWindowStack().Peek(), Lobby());
    }
    // The fallback holds for any button whose window is not in the build.
    Engine::SceneObject* loose = RT().CreateObject("LooseBtn", Lobby()->GetSceneObject());
    loose->UseRectTransform();
    auto* press = loose->AddComponent<Engine::UI::Button>();
    loose->AddComponent<GameBase::UI::OpenWindowButton>(); // no window chosen
    const size_t before = Manager().GetWindowStack().Count();
    // Runs the click handlers without hit testing, so the loose button needs no place on the
    // screen.
    press->onClick.Invoke();
    Step(1);
    ASSERT_NE(GameBase::UI::ShortTip::Current(), nullptr);
    EXPECT_EQ(GameBase::UI::ShortTip::Current()->Text(), "敬请期待");
    EXPECT_EQ(Manager().GetWindowStack().Count(), before) << "nothing opened";
    // The tip's seconds turned into frames at 60 a second, with two frames to spare.
    Step(int(GameBase::UI::ShortTip::TIP_SEC * 60) + 2);
    EXPECT_EQ(GameBase::UI::ShortTip::Current()->Text(), "") << "the tip goes by itself";
}

TEST_F(LobbyWindowsTest, TheSettingsPopNeverOverlapsAndEveryCloseSaves) {
    SettleSlides();
    auto* window = OpenShown<SettingWindow>();
    ASSERT_NE(window, nullptr);
    Engine::SceneObject* body = window->windowBody.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(ScaleOf(body), 0.5f) << "grows from nothing";
    // The tween's identity is the evidence here: if a second Open started another animation, the
    // pointer would change.
    const auto opening = window->Pop().Tween();
    ASSERT_NE(opening, nullptr);
    window->Open(); // again while it grows
    EXPECT_EQ(window->Pop().Tween(), opening) << "no second animation";
    Step(20);
    EXPECT_FLOAT_EQ(ScaleOf(body), 1.0f);
    EXPECT_FALSE(window->Pop().Running());

    // The steering switch is saved with the window's close, not before.
    const auto before = SavedText();
    // The tap changes the profile at once, but the stored text must stay equal until the window
    // closes.
    Tap(window->moveModeToggle->GetSceneObject());
    EXPECT_TRUE(Profile().onlyMoveWhenControl);
    EXPECT_EQ(SavedText(), before);

    // Two quick taps on the mask: one close animation, two saves.
    const glm::vec2 corner(5.0f, 5.0f); // the mask, outside the body
    Input()->InjectClick(corner);
    // Three frames let the click land while the closing animation, which needs more, is still
    // running for the second click.
    Step(3);
    const auto closing = window->Pop().Tween();
    ASSERT_NE(closing, nullptr);
    const auto firstSave = SavedText();
    EXPECT_NE(firstSave, before);
    // Changes the profile between the two closes. Without this the second save would write the
    // same text and could not be told from no save.
    Profile().gold.SetValue(77);
    Input()->InjectClick(corner);
    Step(3);
    EXPECT_EQ(window->Pop().Tween(), closing) << "the second close is ignored";
    EXPECT_NE(SavedText(), firstSave) << "but saves again";
    EXPECT_TRUE(Shown(window->GetSceneObject())) << "still shrinking";
    Step(20);
    EXPECT_FALSE(Shown(window->GetSceneObject()));
    EXPECT_EQ(Manager().GetWindowStack().Peek(), Lobby());
}

TEST_F(LobbyWindowsTest, TheSteeringSwitchChangesHowTheCarOfTheNextBattleSteers) {
    for (bool only : {false, true}) {
        SCOPED_TRACE(only ? "only while steering" : "always on");
        auto* window = OpenShown<SettingWindow>();
        Step(20);
        // A tap flips the switch, so it is tapped only when it differs from the wanted value. The
        // setting may already be right from the default or the round before.
        if (window->moveModeToggle->IsOn() != only) Tap(window->moveModeToggle->GetSceneObject());
        window->Close();
        Step(20);
        ASSERT_TRUE(Begin());
        Step(10);
        auto* move = Car().GetModule<CarMoveModule>();
        ASSERT_NE(move, nullptr);
        // Nothing has been steered in the ten frames since the start, so this shows the resting
        // state: true with the switch off, false with it on.
        EXPECT_EQ(move->IsControl(), !only) << "untouched, the car drives on only when always on";
        // Ends this battle so that the next round begins a new one, which picks up the changed
        // setting.
        Mode()->EndGame();
        Step(5);
    }
}

TEST_F(LobbyWindowsTest, TheSoundAndMusicSwitchesActAtOnceAndOutliveARestart) {
    auto* audio = GameBase::AudioManager::Instance();
    ASSERT_TRUE(Begin());
    auto* pause = PauseUI::Show();
    ASSERT_NE(pause, nullptr);
    Step(1);
    EXPECT_TRUE(audio->IsBGMPlaying()) << "the main music plays from the start";
    Tap(pause->BGMToggle->GetSceneObject());
    EXPECT_FLOAT_EQ(audio->BGMVolume(), 0.0f);
    EXPECT_FALSE(audio->IsBGMPlaying()) << "stopped at once";
    Tap(pause->AEToggle->GetSceneObject());
    EXPECT_FLOAT_EQ(audio->AEVolume(), 0.0f);

    Restart();
    // Fetched again, since the restart replaced the runtime the earlier pointer came from.
    audio = GameBase::AudioManager::Instance();
    EXPECT_FLOAT_EQ(audio->BGMVolume(), 0.0f);
    EXPECT_FALSE(audio->IsBGMPlaying()) << "still off after a restart";
    EXPECT_FLOAT_EQ(audio->AEVolume(), 0.0f);

    // The settings window shows them off and turns the music back on, from its start.
    auto* settings = OpenShown<SettingWindow>();
    Step(20);
    // Both switches have to reflect the restored volumes of 0, although they were turned off in a
    // different window.
    EXPECT_FALSE(settings->musicToggle->IsOn());
    EXPECT_FALSE(settings->soundToggle->IsOn());
    Tap(settings->musicToggle->GetSceneObject());
    EXPECT_FLOAT_EQ(audio->BGMVolume(), 1.0f);
    EXPECT_TRUE(audio->IsBGMPlaying());
    // Tap runs three frames, about 0.05 s at 60 a second, so a track begun by the press is still
    // well below 0.2.
    EXPECT_LT(audio->BGMSource()->Time(), 0.2);
    // A second restart checks the other direction: turning the music on is kept just as turning it
    // off was.
    Restart();
    EXPECT_TRUE(GameBase::AudioManager::Instance()->IsBGMPlaying());
}

TEST_F(LobbyWindowsTest, TheNameIsTrimmedAndSavedAndAnEmptyOneIsRefused) {
    SettleSlides();
    Profile().playerName.SetValue(std::string("车手"));
    auto* window = OpenShown<PlayerInfoWindow>();
    ASSERT_NE(window, nullptr);
    Step(20);
    Engine::UI::TextInput* input = window->nameInput.Get();
    EXPECT_EQ(input->text, "车手");
    EXPECT_EQ(window->levelText->text, "LV.1");
    // Taken after the name was set in memory, and still valid after the loop because a refused
    // name saves nothing.
    const auto before = SavedText();

    // No text, ASCII spaces, and a text starting with bytes outside ASCII: trimming that knew only
    // the ASCII space would let the last one through.
    for (const char* empty : {"", "   ", "\xE3\x80\x80 "}) {
        SCOPED_TRACE(empty);
        input->SetText(empty);
        Tap(window->submitBtn->GetSceneObject());
        // The cast gives null if the top window is of another class, so this also proves that the
        // tip opened above the player window.
        auto* tip = dynamic_cast<TipWindow*>(Manager().GetWindowStack().Peek());
        ASSERT_NE(tip, nullptr) << "the tip window tells why";
        EXPECT_EQ(tip->tipInfo->text, "名称不能为空");
        // Closed and given 30 frames, so that the next round's tap reaches the submit button and
        // not the tip.
        tip->Close();
        Step(30);
        EXPECT_EQ(Profile().playerName.Value(), std::optional<std::string>("车手"));
        EXPECT_EQ(SavedText(), before) << "nothing saved";
    }

    // Typed into the field as a player types, then Enter.
    Tap(input->GetSceneObject());
    input->SetText("");
    // Spaces on both sides: the stored name must lose the two in front and the one behind.
    input->Insert("  铁骑 ");
    input->Submit();
    Step(1);
    EXPECT_EQ(Profile().playerName.Value(), std::optional<std::string>("铁骑"));
    EXPECT_NE(SavedText(), before);
    EXPECT_EQ(Manager().GetPanel<PlayerInfoPanel>()->NameText->text, "铁骑") << "listeners hear it";

    // Closing drops what was typed and not submitted, and saves nothing.
    input->SetText("半个名字");
    // Taken after the unsubmitted text is in the field, so an equal text after the close shows
    // that it was not written.
    const auto saved = SavedText();
    window->Close();
    Step(20);
    EXPECT_FALSE(Shown(window->GetSceneObject()));
    EXPECT_EQ(SavedText(), saved);
    // No frame runs before the check, so Open itself has to fill the field from the profile again.
    window->Open();
    EXPECT_EQ(input->text, "铁骑");
}

} // namespace
