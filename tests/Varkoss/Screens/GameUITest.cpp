/*
 * Plays battles through the real screen and checks what it shows: turret buttons, wave and level
 * labels, the upgrade button, countdown and boss warning, pausing, damage numbers and the flight
 * of collected tool boxes. A test starts a battle with Begin(), changes the mode, broadcasts an
 * event or taps a button, and moves time on with Step() where the result needs frames. Timings are
 * read from the battle clock, which stands still during a pause. Changes to the profile or the
 * turret table come before Begin(), because the screen builds its row from them when the battle
 * opens.
 */
#include "AnalyticsLines.h"
#include "EditSetting.h"
#include "Engine/Render/Camera.h"
#include "GameBase/EventManager.h"
#include "GameBase/UI/UIManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Screens/SummaryWindow.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GameState.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Varkoss;

namespace {

class GameUITest : public ScreensTest::ScreensTest {
protected:
    // Drops the turret table once the battle is torn down, so that a kind added by
    // AddTurretKindSeven does not reach the next test.
    void TearDown() override {
        ScreensTest::TearDown();
        TurretSetting::Unload();
    }

    /// The digit the countdown banner shows; 0 while the banner is hidden.
    int Digit() {
        if (!Shown(UI().NextWaveTip.Get())) return 0;
        for (size_t i = 0; i < UI().NumImages.size(); ++i)
            if (UI().NextWaveNum->sprite == UI().NumImages[i]) return static_cast<int>(i) + 1;
        // The banner is up but its sprite is none of the digit images. This differs from 0, so a
        // wrong picture is not mistaken for a hidden banner.
        return -1;
    }
    bool Warning() { return Shown(UI().BossWarning.Get()); }
    static void Broadcast(GameEvent e, const GameBase::EventParams& p = {}) {
        GameBase::EventManager::Instance()->Broadcast(e, p);
    }
    // Battle time, not wall time or a frame count: it stops while the game is paused.
    static float Now() { return GameController::GameTime(); }

    /// Adds a turret kind 7 (a copy of kind 5) to the turret table, for a profile to own.
    static void AddTurretKindSeven() {
        TestSupport::EditSetting<TurretSetting>([](TurretSetting& table) {
            // Copied by value before the push_back below, which may reallocate the list and leave
            // a pointer into it dangling. Kind 5 must have a level 1 row, as the result is
            // dereferenced unchecked.
            TurretData seven = *table.GetTurretByTypeAndLevel(5, 1);
            seven.type = 7;
            seven.id = 701;
            table.turretList.push_back(seven);
        });
    }
};

// Runs two battles in a row. The second must find the same GameUI object and a row still holding
// one button, so leftovers from the first battle would show as a second child or a stale touch
// board.
TEST_F(GameUITest, TheBattleOpensTheScreenGivesItsBoardToTheCarAndClosesItAtTheEnd) {
    ASSERT_TRUE(Begin());
    GameUI* ui = &UI();
    EXPECT_TRUE(Shown(ui->GetSceneObject()));
    EXPECT_EQ(Mode()->TouchBoard.Get(), ui->TouchBoard.Get());
    EXPECT_EQ(Control().TouchBoard(), ui->TouchBoard.Get());

    Mode()->GameOver(true);
    EXPECT_FALSE(Shown(ui->GetSceneObject())) << "the result window replaces it";
    GameBase::UI::UIManager::Instance()->GetWindow<SummaryWindow>()->OnReturnClick();
    Step(2);

    ASSERT_TRUE(Begin());
    EXPECT_EQ(&UI(), ui) << "one screen for the whole run";
    EXPECT_TRUE(Shown(ui->GetSceneObject()));
    EXPECT_EQ(ui->TurretItemParent->ChildCount(), 1u) << "the row reuses its buttons";
    EXPECT_EQ(ui->TurretItems().size(), 1u);
    EXPECT_EQ(Control().TouchBoard(), ui->TouchBoard.Get());
}

TEST_F(GameUITest, TurretSlotsGiveOneButtonPerOwnedKindInSlotOrder) {
    AddTurretKindSeven();
    Profile().ownedTurretList = {{3, 1}, {7, 1}};
    // Of five slots, two are empty (0) and one names a kind the profile lacks, so just 3 and 7 get
    // buttons, packed together without gaps.
    Profile().turretsType = {3, 0, 7, 0, 2}; // kind 2 is not owned
    ASSERT_TRUE(Begin());
    std::vector<int> kinds;
    for (TurretUIItem* item : UI().TurretItems())
        kinds.push_back(item->turretData ? item->turretData->type : -1);
    EXPECT_EQ(kinds, (std::vector<int>{3, 7}));
}

// Waves count from 1 while WaveList counts from 0: entry 4 is wave 5. At wave 4 the label
// therefore reads "5" with the boss mark, and at wave 5 there is nothing left to announce.
TEST_F(GameUITest, TheNextWaveLabelShowsTheFollowingWaveAndHidesOnTheLast) {
    ASSERT_TRUE(Begin());
    Mode()->WaveList.resize(5);
    Mode()->WaveList[4].isBossWave = true;
    struct Case {
        int wave;
        const char* next; ///< null: hidden
        bool nextBoss;
    };
    for (const Case& c : {Case{3, "4", false}, Case{4, "5", true}, Case{5, nullptr, false}}) {
        SCOPED_TRACE(c.wave);
        // No frame is stepped after this, so the labels have to follow the value change itself.
        Mode()->GameWave.SetValue(c.wave);
        EXPECT_EQ(UI().CurWave->text, std::to_string(c.wave));
        EXPECT_EQ(Shown(UI().NextWave->GetSceneObject()), c.next != nullptr);
        if (c.next) {
            EXPECT_EQ(UI().NextWave->text, c.next);
        }
        EXPECT_EQ(Shown(UI().NextWaveBoss.Get()), c.nextBoss);
    }
}

TEST_F(GameUITest, TheLevelLabelsReadMaxAtTheCarsTopLevel) {
    ASSERT_TRUE(Begin());
    struct Case {
        const char* level;
        const char* next;
    };
    // NextLevelText repeats the current level with an "Lv" prefix. Level 5 is the top and reads
    // "Max"; the sixth row checks that one more LevelUp there changes nothing.
    const Case cases[] = {{"1", "Lv1"}, {"2", "Lv2"},   {"3", "Lv3"},
                          {"4", "Lv4"}, {"Max", "Max"}, {"Max", "Max"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UI().LevelText->text, c.level);
        EXPECT_EQ(UI().NextLevelText->text, c.next);
        // At "Max" there is no next level to price: the info panel shows no cost.
        const bool top = std::string(c.level) == "Max";
        EXPECT_EQ(UI().UpgradeCost2->GetSceneObject()->ActiveSelf(), !top);
        EXPECT_EQ(UI().UpgradeCost2->GetSceneObject()->Parent()->Find("CostTitle")->ActiveSelf(), !top);
        Mode()->LevelUp(); // the car of level 5 is the last of its kind
        Step(1);
    }
}

// The button and the info panel share one place, so exactly one of them is visible in every frame.
// The button needs enough tool boxes and a finished cooldown; with the purse filled to 1000, the
// cooldown alone decides during the loop.
TEST_F(GameUITest, TheUpgradeButtonAndTheLevelInfoAreNeverShownTogether) {
    ASSERT_TRUE(Begin());
    auto exactlyOne = [&] { return Shown(UI().UpgradeButton()) != Shown(UI().LevelInfo.Get()); };
    // One box short of the price, the closest value that must still hide the button.
    Mode()->ToolBox.SetValue(Mode()->GetUpgradeCost() - 1);
    Step(1);
    EXPECT_TRUE(exactlyOne());
    EXPECT_FALSE(Shown(UI().UpgradeButton())) << "too few tool boxes";

    Mode()->ToolBox.SetValue(1000);
    Step(1);
    EXPECT_TRUE(Shown(UI().UpgradeButton()));
    Tap(UI().UpgradeButton());
    EXPECT_EQ(Mode()->gameLevel, 2);
    EXPECT_EQ(UI().UpgradeCost->text, std::to_string(Mode()->GetUpgradeCost()));
    EXPECT_EQ(UI().UpgradeCost2->text, UI().UpgradeCost->text);
    bool sawButtonAgain = false;
    // Six seconds of frames, which must be longer than the cooldown, or sawButtonAgain stays false
    // and the test fails.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Step(1);
        ASSERT_TRUE(exactlyOne()) << "frame " << frame;
        const bool cooling = Now() <= Mode()->nextUpgradeTime;
        ASSERT_EQ(Shown(UI().UpgradeButton()), !cooling) << "frame " << frame;
        sawButtonAgain |= !cooling;
    }
    EXPECT_TRUE(sawButtonAgain) << "back once upgradeColdDown has passed";
}

// Levels up without the button and without paying. Both cost labels must change at once, as no
// frame is stepped before they are read.
TEST_F(GameUITest, AFreeLevelUpRefreshesTheUpgradeCost) {
    ASSERT_TRUE(Begin());
    const std::string before = UI().UpgradeCost->text;
    Mode()->LevelUp();
    EXPECT_NE(UI().UpgradeCost->text, before);
    EXPECT_EQ(UI().UpgradeCost->text, std::to_string(Mode()->GetUpgradeCost()));
    EXPECT_EQ(UI().UpgradeCost2->text, UI().UpgradeCost->text);
}

// Records each digit change with its battle time, so a full run gives six entries: 5 at 0 s, 4 at
// 1 s, down to 1 at 4 s and hidden at 5 s.
TEST_F(GameUITest, TheCountdownShowsFiveToOneASecondApartHeldByAPauseThenHides) {
    ASSERT_TRUE(Begin());
    const float t0 = Now();
    Broadcast(GameEvent::OnNextWave, {1});
    std::vector<std::pair<int, float>> seen{{Digit(), 0.0f}}; // each digit and when it came
    bool paused = false;
    for (int frame = 0; frame < 60 * 8 && seen.back().first != 0; ++frame) {
        // At 2.5 s the digit 3 is halfway through its second. The 120 paused frames would be
        // enough to run past 2 and 1 if the banner counted them; the recorded times stay valid
        // because Now() stops too.
        if (!paused && Now() - t0 >= 2.5f) {
            const int digit = Digit();
            Mode()->Pause();
            Step(120);
            EXPECT_EQ(Digit(), digit) << "the countdown runs on battle time";
            Mode()->Continue();
            paused = true;
        }
        Step(1);
        if (Digit() != seen.back().first) seen.emplace_back(Digit(), Now() - t0);
    }
    // Also catches a banner that never appeared (one entry) or never went away before the 8 second
    // limit.
    ASSERT_EQ(seen.size(), 6u);
    for (size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].first, 5 - static_cast<int>(k)) << "5, 4, 3, 2, 1, then hidden";
        EXPECT_NEAR(seen[k].second, static_cast<float>(k), 0.05f);
    }
}

// Both events arrive in the same frame, so the warning has to wait out the five second countdown:
// shown at about 5 s, gone at about 8 s. The tolerance of 0.05 s is three frames.
TEST_F(GameUITest, TheBossWarningFollowsTheCountdownForThreeSeconds) {
    ASSERT_TRUE(Begin());
    const float t0 = Now();
    Broadcast(GameEvent::OnNextWave, {1});
    Broadcast(GameEvent::OnBossWave);
    float shownAt = -1.0f, hiddenAt = -1.0f;
    for (int frame = 0; frame < 60 * 10 && hiddenAt < 0.0f; ++frame) {
        Step(1);
        ASSERT_FALSE(Warning() && Digit() != 0) << "never over the countdown";
        if (Warning() && shownAt < 0.0f) shownAt = Now() - t0;
        // Hiding counts only after the warning was seen; otherwise the frames of the countdown
        // would already end the loop.
        if (!Warning() && shownAt >= 0.0f) hiddenAt = Now() - t0;
    }
    EXPECT_NEAR(shownAt, 5.0f, 0.05f) << "after the countdown";
    EXPECT_NEAR(hiddenAt - shownAt, 3.0f, 0.05f);
}

TEST_F(GameUITest, ThePauseButtonPausesAndThePauseWindowResumesToTheScreen) {
    ASSERT_TRUE(Begin());
    TestSupport::LogCapture log;
    Tap(UI().PauseButton());
    EXPECT_EQ(Controller().State(), GameState::Pause);
    EXPECT_FALSE(Shown(UI().GetSceneObject()));
    auto* pause = GameBase::UI::UIManager::Instance()->GetWindow<PauseUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(Shown(pause->GetSceneObject()));
    // The list grows over the test: one click here, and after the resume the same query returns
    // two, with the newer one last.
    auto clicks = TestSupport::AnalyticsEvents("ButtonClick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["parameters"]["Type"], "PauseBtn");
    const float held = Now();
    Step(30);
    // Exact equality on floats is meant: a paused clock must not move at all.
    EXPECT_EQ(Now(), held);

    Tap(pause->continueBtn->GetSceneObject());
    EXPECT_EQ(Controller().State(), GameState::Gaming);
    EXPECT_FALSE(Shown(pause->GetSceneObject()));
    EXPECT_TRUE(Shown(UI().GetSceneObject()));
    clicks = TestSupport::AnalyticsEvents("ButtonClick");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1]["parameters"]["Type"], "ContinueBtn");
    Step(2);
    EXPECT_GT(Now(), held);
}

TEST_F(GameUITest, AHurtShowsItsNumberAndFlashesOnlyForTheCar) {
    ASSERT_TRUE(Begin());
    EnemyDock* enemy = Mode()->SpawnEnemyByID(101);
    ASSERT_NE(enemy, nullptr);
    enemy->GetTransform().SetPosition(Car().GetTransform().Position() + glm::vec3(2.0f, 3.0f, 0.0f));
    // Collects hidden texts as well (the true argument), because a new number is counted here
    // before any frame has shown it.
    auto numbers = [&] {
        std::vector<DamageText*> out;
        UI().DamageParent->GetComponentsInChildren(out, true);
        return out;
    };

    // Hurting the enemy makes a number but no flash; the car's own hurt below does both.
    enemy->GetModule<CreatureHealthModule>()->TakeHurt(7, 2);
    ASSERT_EQ(numbers().size(), 1u);
    EXPECT_EQ(numbers()[0]->damageText->text, "7");
    EXPECT_FALSE(UI().HurtAnime->IsPlaying());

    Car().GetModule<CreatureHealthModule>()->TakeHurt(5);
    EXPECT_EQ(numbers().size(), 2u);
    EXPECT_TRUE(UI().HurtAnime->IsPlaying());
    Step(3);
    std::vector<DamageText*> shown;
    for (DamageText* t : numbers())
        if (Shown(t->GetSceneObject())) shown.push_back(t);
    EXPECT_EQ(shown.size(), 2u) << "each creature shows its queued number";

    // Far off screen nobody could read it: no number is made.
    enemy->GetTransform().SetPosition(Car().GetTransform().Position() + glm::vec3(0.0f, 200.0f, 0.0f));
    const size_t before = numbers().size();
    enemy->GetModule<CreatureHealthModule>()->TakeHurt(3);
    EXPECT_EQ(numbers().size(), before);
}

// Compares DamageText::OnScreen with an answer worked out afresh from the camera. Moving, turning
// or zooming between two probes without a frame would expose a result based on an outdated view.
TEST_F(GameUITest, TheScreenTestForNumbersAgreesWithTheCameraEvenWhenItMovesWithinAFrame) {
    ASSERT_TRUE(Begin());
    Engine::Camera* cam = Engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // The reference rule: the viewport runs from 0 to 1, widened by an eighth on each side, so x =
    // 1.1 still counts and x = 1.2 does not.
    auto expected = [&](const glm::vec3& w) {
        const glm::vec3 v = cam->WorldToViewportPoint(w);
        return v.x >= -0.125f && v.x <= 1.125f && v.y >= -0.125f && v.y <= 1.125f;
    };
    // Points just inside and just outside each edge of the margin, and the centre.
    auto probe = [&](const char* what) {
        // World positions of the widened view's two corners, taken again on every probe because
        // the camera has changed since the last one.
        const glm::vec2 lo(cam->ViewportToWorldPoint({-0.125f, -0.125f, 0.0f}));
        const glm::vec2 hi(cam->ViewportToWorldPoint({1.125f, 1.125f, 0.0f}));
        const glm::vec2 mid = 0.5f * (lo + hi);
        // -0.01 puts the four edge points just outside and +0.01 just inside. Once the camera is
        // turned they no longer lie on the edges, but both sides still have to agree about them.
        for (float e : {-0.01f, 0.01f})
            for (const glm::vec3& w :
                 {glm::vec3(lo.x + e, mid.y, 0), glm::vec3(hi.x - e, mid.y, 0), glm::vec3(mid.x, lo.y + e, 0),
                  glm::vec3(mid.x, hi.y - e, 0), glm::vec3(mid, 0)})
                EXPECT_EQ(DamageText::OnScreen(w), expected(w)) << what << " at " << w.x << "," << w.y;
    };
    probe("as placed");
    // Moved, turned and zoomed with no frame in between.
    cam->GetTransform().SetPosition(cam->GetTransform().Position() + glm::vec3(3.0f, -2.0f, 0.0f));
    probe("moved");
    cam->GetTransform().SetEulerZ(20.0f);
    probe("turned");
    cam->orthographicSize *= 1.5f;
    probe("zoomed");
    Step();
    probe("next frame");
}

TEST_F(GameUITest, DamageNumbersShowingAtAPauseAgeOutAfterTheResume) {
    ASSERT_TRUE(Begin());
    EnemyDock* enemy = Mode()->SpawnEnemyByID(101);
    ASSERT_NE(enemy, nullptr);
    enemy->GetTransform().SetPosition(Car().GetTransform().Position() + glm::vec3(2.0f, 3.0f, 0.0f));
    DamageText* number =
        DamageText::Spawn(*enemy->GetModule<CreatureHealthModule>(), 12, 1, UI().DamageParent.Get());
    ASSERT_NE(number, nullptr);
    Step(10);
    ASSERT_TRUE(Shown(number->GetSceneObject()));
    // Kept as a mark for later: the age may not fall below it across the pause, and a smaller age
    // after the resume means the text was handed out again.
    const float age = number->Age();
    EXPECT_GT(age, 0.0f);

    // The pause hides the battle screen and its numbers with it.
    Tap(UI().PauseButton());
    ASSERT_EQ(Controller().State(), GameState::Pause);
    Step(30);
    auto* pause = GameBase::UI::UIManager::Instance()->GetWindow<PauseUI>();
    ASSERT_NE(pause, nullptr);
    Tap(pause->continueBtn->GetSceneObject());
    ASSERT_EQ(Controller().State(), GameState::Gaming);
    EXPECT_GE(number->Age(), age) << "the number goes on from where it was";
    // The car's gun may hit the enemy again and the pool hand the same text out anew: what
    // counts is that this showing ends within its time.
    bool ended = false;
    // The bound is the number's whole show time plus five spare frames. Part of that time has
    // already passed, so a number that ages normally ends well before it.
    for (int frame = 0; frame < static_cast<int>(number->showTime * 60.0f) + 5 && !ended; ++frame) {
        Step(1);
        ended = !Shown(number->GetSceneObject()) || number->Age() < age;
    }
    EXPECT_TRUE(ended) << "it aged out and went back to the pool";
}

// Six numbers are requested over one creature in the same frame, and every pair of them is
// compared once all are on screen.
TEST_F(GameUITest, ABurstOverOneCreatureSpreadsItsNumbersApart) {
    ASSERT_TRUE(Begin());
    EnemyDock* enemy = Mode()->SpawnEnemyByID(101);
    ASSERT_NE(enemy, nullptr);
    enemy->GetTransform().SetPosition(Car().GetTransform().Position() + glm::vec3(1.0f, 3.0f, 0.0f));
    auto* health = enemy->GetModule<CreatureHealthModule>();
    std::vector<DamageText*> burst;
    for (int i = 0; i < 6; ++i)
        burst.push_back(DamageText::Spawn(*health, 88, 1, UI().DamageParent.Get()));
    Step(34); // all six shown, the first 0.5 s old
    for (DamageText* t : burst)
        ASSERT_TRUE(t && Shown(t->GetSceneObject()));
    // "88" at the template's size is about 30 wide and 20 tall: no two may cover each other.
    for (size_t i = 0; i < burst.size(); ++i)
        for (size_t j = i + 1; j < burst.size(); ++j) {
            const glm::vec2 a = burst[i]->GetSceneObject()->GetRectTransform()->anchoredPosition;
            const glm::vec2 b = burst[j]->GetSceneObject()->GetRectTransform()->anchoredPosition;
            // A gap on one axis is enough: offsets of (10, 20) pass through the height, while (10,
            // 12) would overlap.
            EXPECT_TRUE(std::abs(a.x - b.x) >= 28.0f || std::abs(a.y - b.y) >= 20.0f)
                << i << " and " << j << " overlap: " << a.x << "," << a.y << " / " << b.x << "," << b.y;
        }
}

TEST_F(GameUITest, ToolBoxesFlyToTheIconAndToTheCarWithoutTheScreen) {
    ASSERT_TRUE(Begin());
    const glm::vec3 carPos = Car().GetTransform().Position();
    // Makes the box collectable at once, then measures its path over three frames. The result is
    // the cosine between that path and the line to the target: 1 is straight at it, and 0.99
    // allows about 8 degrees. A box that did not move gives NaN, which fails the comparison as
    // well.
    auto flightDirection = [&](ToolBoxDock* box, const glm::vec3& target) {
        box->SetCollectDealy(0.0f);
        Step(2);
        EXPECT_TRUE(box->caught);
        const glm::vec3 from = box->GetTransform().Position();
        Step(3);
        const glm::vec2 moved = glm::vec2(box->GetTransform().Position() - from);
        return glm::dot(glm::normalize(moved), glm::normalize(glm::vec2(target - from)));
    };

    // Placed below the car, so flying to the car would mean straight up, while the icon lies up
    // and to the right.
    ToolBoxDock* box = Mode()->SpawnToolBox(3, carPos + glm::vec3(0.0f, -4.0f, 0.0f));
    ASSERT_NE(box, nullptr);
    auto icon = UI().ToolBoxIconWorldPoint();
    ASSERT_TRUE(icon.has_value());
    EXPECT_GT(icon->x, carPos.x) << "the icon is at the top right";
    EXPECT_GT(icon->y, carPos.y);
    EXPECT_GT(flightDirection(box, *icon), 0.99f);
    // Read while the box is still on its way; its 3 tool boxes must be credited on arrival, within
    // the next 60 frames.
    const int before = Mode()->ToolBox.Value();
    Step(60);
    EXPECT_EQ(Mode()->ToolBox.Value(), before + 3);

    // With the screen closed there is no icon position, so the next box has to head for the car
    // instead.
    UI().Close();
    EXPECT_FALSE(UI().ToolBoxIconWorldPoint().has_value());
    ToolBoxDock* other =
        Mode()->SpawnToolBox(2, Car().GetTransform().Position() + glm::vec3(5.0f, 5.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    EXPECT_GT(flightDirection(other, Car().GetTransform().Position()), 0.99f);
}

} // namespace
