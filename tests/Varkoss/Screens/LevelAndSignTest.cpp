// The result window's level part and the level-up window, the player level badge and the daily
// sign-in window, through taps as a player makes them.
#include "EditSetting.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/Util/TimeUtil.h"
#include "ScreensFixture.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Screens/DailySignUI.h"
#include "Varkoss/Screens/LevelUpWindow.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/PlayerLevelUI.h"
#include "Varkoss/Screens/SummaryWindow.h"

#include <gtest/gtest.h>
#include <map>

using namespace Varkoss;

namespace {

// Drives the result, level-up and sign-in windows frame by frame. A level test calls UseLevels
// first, then WinWith to end a battle, then alternates FillBar, which runs until a level-up window
// shows or the bar rests, with Confirm, which closes that window so the bar can go on. Windows are
// looked up anew on each call instead of being kept, so a helper works on whatever the manager
// holds at that moment.
class LevelAndSignTest : public ScreensTest::ScreensTest {
protected:
    GameBase::UI::UIManager& Manager() { return *GameBase::UI::UIManager::Instance(); }
    SummaryWindow* Summary() { return Manager().GetWindow<SummaryWindow>(); }
    LevelUpWindow* LevelUp() { return Manager().GetWindow<LevelUpWindow>(); }
    // The window can be missing or be present but hidden after closing, so both are checked, the
    // null case first.
    bool LevelUpShown() { return LevelUp() && Shown(LevelUp()->GetSceneObject()); }
    // Needs the result window to exist, so it is called after WinWith.
    float Bar() { return Summary()->levelProgress->Value(); }

    /// Three levels of 100, 150 and 200 experience; the battle brings exactly its enemy health.
    void UseLevels() {
        // The third column is the running total at which a level is passed: 100, 250, 450. The two
        // strings pair up by position, ids with counts, so passing level 1 pays 200 of item 1 and
        // 5 of item 2, and passing level 2 pays 400 of item 1 and 3 of item 2001.
        TestSupport::EditSetting<PlayerLevelSetting>([](PlayerLevelSetting& t) {
            t.playerLevelList = {
                {1, 1, 100, "1|2", "200|5", 3}, {2, 2, 250, "1|2001", "400|3", 3}, {3, 3, 450, "2", "9", 4}};
        });
        // With both factors at 1 the experience equals the enemy health, which WinWith relies on.
        TestSupport::EditSetting<GameSetting>([](GameSetting& t) {
            t.summaryExpFactor1 = 1.0f;
            t.summaryExpFactor2 = 1.0f;
        });
    }
    /// Wins a battle that brings `exp` experience and returns the result window.
    SummaryWindow* WinWith(int exp) {
        EXPECT_TRUE(Begin());
        // Must be set before GameOver, which pays the experience from it.
        Mode()->totalEnemyHealth = exp;
        Mode()->GameOver(true);
        EXPECT_NE(Summary(), nullptr);
        return Summary();
    }
    /// Runs frames until the level-up window shows or the bar rests; checks every step and
    /// returns how many frames moved the bar.
    int FillBar(float& last) {
        // `last` is both input and output: pass the bar's present value and get back its final
        // one. Five unchanged frames in a row count as rest, so a shorter pause does not end the
        // run, and 200 frames cap it if the bar never settles.
        int moves = 0;
        for (int still = 0, frame = 0; frame < 200 && still < 5 && !LevelUpShown(); ++frame) {
            Step(1);
            const float now = Bar();
            // The bar may not fall within one fill. After Confirm it starts again at 0, so callers
            // must read `last` anew or this check would fail.
            EXPECT_GE(now, last - 1e-6f);
            EXPECT_LE(now - last, SummaryWindow::EXP_STEP + 1e-5f) << "frame " << frame;
            still = now == last ? still + 1 : 0;
            if (now != last) ++moves;
            last = now;
        }
        return moves;
    }
    /// Taps the level-up window's confirm button and lets its closing play out (and one more
    /// frame, in which the result window takes up the bar again).
    void Confirm() {
        for (int i = 0; i < 60 && LevelUp()->IsAnimating(); ++i) // a tap during the pop-in is ignored
            Step(1);
        Tap(LevelUp()->confirmBtn->GetSceneObject());
        // Both waits are capped at 60 frames, so a window that hangs leads to a failed check in
        // the caller, not an endless loop.
        for (int i = 0; i < 60 && LevelUpShown(); ++i)
            Step(1);
        Step(1);
    }
    /// What the profile holds of an item id.
    int Held(int id) {
        // Gold and diamonds have ids like items but live in profile values of their own; other ids
        // are counted in the bag.
        if (id == 1) return Profile().gold.Value();
        if (id == 2) return Profile().diamond.Value();
        return ItemManager::Instance()->GetItemNum(id);
    }
};

TEST_F(LevelAndSignTest, TheBarFillsStepByStepAndEachLevelPassedOpensALevelUpWindowInTurn) {
    UseLevels();
    Profile().exp.SetValue(50);
    // Taken before the battle, since rewards are paid when it ends. The last loop compares against
    // this map, where an id not listed here would silently count as 0 held before.
    std::map<int, int> before;
    for (int id : {1, 2, 2001, 2002})
        before[id] = Held(id);

    SummaryWindow* summary = WinWith(250); // 50 → 300: levels 1 and 2 passed, a quarter into 3
    ASSERT_NE(summary, nullptr);
    // The profile holds the final result while the window still shows level 1: the bar only
    // replays what has been paid.
    EXPECT_EQ(Profile().level.Value(), 3) << "paid at once";
    EXPECT_EQ(Profile().exp.Value(), 300);
    EXPECT_EQ(summary->GainedExp(), 250);
    EXPECT_EQ(summary->nowLevelText->text, "Lv.1");
    EXPECT_EQ(summary->nextLevelText->text, "Lv.2");
    // 50 of the 100 points of level 1.
    EXPECT_FLOAT_EQ(Bar(), 0.5f);
    EXPECT_FALSE(LevelUpShown());

    std::map<int, int> shownRewards;
    float last = Bar();
    // 0.5 / 0.03 is 16.7, so 16 full steps reach 0.98 and a shorter 17th fills the bar. A whole
    // bar needs 34 for the same reason: 33 steps reach 0.99.
    EXPECT_EQ(FillBar(last), 17) << "0.5 to a full bar in steps of 0.03";
    ASSERT_TRUE(LevelUpShown());
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(LevelUp()->levelText->text, "Lv.2");
    ASSERT_EQ(LevelUp()->ShownRewards().size(), 2u);
    for (const SavedItemData& r : LevelUp()->ShownRewards())
        shownRewards[r.id] += r.num;
    Step(20);
    EXPECT_FLOAT_EQ(Bar(), 1.0f) << "the bar waits while the window shows";

    Confirm();
    EXPECT_FALSE(LevelUpShown());
    EXPECT_EQ(summary->nowLevelText->text, "Lv.2");
    // Read again because the bar has dropped from full to empty for the new level.
    last = Bar();
    EXPECT_FLOAT_EQ(last, 0.0f) << "the next level's bar starts empty";
    EXPECT_EQ(FillBar(last), 34) << "a whole bar";
    ASSERT_TRUE(LevelUpShown()) << "the second level passed opens the window again";
    EXPECT_EQ(LevelUp()->levelText->text, "Lv.3");
    for (const SavedItemData& r : LevelUp()->ShownRewards())
        shownRewards[r.id] += r.num;

    Confirm();
    last = Bar();
    // No window ends this run; the bar comes to rest at (300 − 250) / 200 = 0.25.
    FillBar(last);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_EQ(summary->nowLevelText->text, "Lv.3");
    EXPECT_NEAR(Bar(), 0.25f, 1e-5f);
    EXPECT_EQ(summary->lastShowExp, 300);
    // A task left in the queue would mean another level-up window still waiting its turn.
    EXPECT_EQ(GameBase::TaskQueueManager::Instance()->TaskCount(SummaryWindow::EXP_QUEUE), 0u);

    // The level-up windows showed exactly what the level-ups paid, beside the battle's own gains.
    EXPECT_EQ(shownRewards, (std::map<int, int>{{1, 600}, {2, 5}, {2001, 3}}));
    // The battle's own gains join the window rewards, so the sum must match the growth of the
    // profile exactly. A reward paid twice, or shown but not paid, breaks the equality.
    for (const SavedItemData& g : Mode()->gainsList)
        shownRewards[g.id] += g.num;
    for (auto [id, num] : shownRewards)
        EXPECT_EQ(Held(id) - before[id], num) << "item " << id;
}

TEST_F(LevelAndSignTest, TheTopLevelShowsMaxAndTheBarStopsFull) {
    UseLevels();
    Profile().level.SetValue(2);
    // 200 lies between the totals 100 and 250, which fits level 2. Adding 5000 goes far past the
    // last total, so the profile is held at 450.
    Profile().exp.SetValue(200);
    SummaryWindow* summary = WinWith(5000);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(Profile().level.Value(), 3);
    EXPECT_EQ(Profile().exp.Value(), 450) << "experience stops at the last threshold";
    float last = Bar();
    FillBar(last);
    ASSERT_TRUE(LevelUpShown());
    Confirm();
    last = Bar();
    // The second fill runs the top level's bar to full, where it rests and ends FillBar without a
    // window.
    FillBar(last);
    EXPECT_FALSE(LevelUpShown()) << "no window for the top level";
    EXPECT_EQ(summary->nowLevelText->text, "Lv.3");
    EXPECT_EQ(summary->nextLevelText->text, SummaryWindow::MAX_LEVEL_TEXT);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
}

TEST_F(LevelAndSignTest, ReturningBeforeTheBarIsDoneShowsTheLevelUpsOverTheLobby) {
    UseLevels();
    Profile().exp.SetValue(50);
    SummaryWindow* summary = WinWith(250);
    ASSERT_NE(summary, nullptr);
    // Two frames move the bar by at most 0.06 from 0.5, so both level-ups are still to be shown
    // when the player leaves.
    Step(2);
    Tap(summary->returnBtn->GetSceneObject());
    Step(2);
    auto* lobby = Manager().GetWindow<LobbyUI>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Shown(lobby->GetSceneObject()));
    ASSERT_TRUE(LevelUpShown()) << "at once, without the bar";
    EXPECT_EQ(Manager().GetWindowStack().Peek(), LevelUp()) << "over the lobby";
    EXPECT_EQ(LevelUp()->levelText->text, "Lv.2");
    Confirm();
    // The second window opens after the first has closed, not together with it, and gets two
    // frames to appear.
    Step(2);
    ASSERT_TRUE(LevelUpShown());
    EXPECT_EQ(LevelUp()->levelText->text, "Lv.3");
    Confirm();
    Step(2);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_EQ(GameBase::TaskQueueManager::Instance()->TaskCount(SummaryWindow::EXP_QUEUE), 0u);
}

TEST_F(LevelAndSignTest, TheLevelUpWindowPopsInAndOutOnceAndTheMaskClosesIt) {
    auto* window = Manager().OpenWindow<LevelUpWindow>();
    ASSERT_NE(window, nullptr);
    Engine::Transform& body = window->windowBody->GetTransform();
    EXPECT_FLOAT_EQ(body.localScale.x, 0.0f);
    // Nine frames catch the pop-in midway; the bounds leave room on both sides, so the exact
    // easing does not matter.
    Step(9); // 0.15 s
    EXPECT_GT(body.localScale.x, 0.05f);
    EXPECT_LT(body.localScale.x, 0.95f);
    window->Close();
    // With the nine before, 21 frames or 0.35 s have passed, enough for the opening to finish. Had
    // Close taken effect, the window would be shrinking or gone.
    Step(12);
    EXPECT_FLOAT_EQ(body.localScale.x, 1.0f) << "a close during the opening is ignored";
    EXPECT_TRUE(Shown(window->GetSceneObject()));
    EXPECT_FALSE(window->IsAnimating());

    Engine::PointerEventData tap;
    window->OnMaskClick(tap);
    // The second click lands while the first one's closing is running and must neither restart nor
    // repeat it. The window is still visible after nine frames and off the stack after 21.
    window->OnMaskClick(tap);
    Step(9);
    EXPECT_TRUE(Shown(window->GetSceneObject()));
    EXPECT_LT(body.localScale.x, 0.95f);
    Step(12);
    EXPECT_FALSE(Shown(window->GetSceneObject()));
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_FALSE(Manager().GetWindowStack().Contains(window));
}

TEST_F(LevelAndSignTest, ThePlayerLevelBadgeFollowsTheProfile) {
    auto* badge = Manager().OpenWindow<PlayerLevelUI>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->levelText->text, "1");
    Profile().level.SetValue(7);
    // No frame is run in between, so the label has to change within SetValue itself.
    EXPECT_EQ(badge->levelText->text, "7");
}

TEST_F(LevelAndSignTest, SigningInMarksTheDayCountsOncePerDayAndPaysNothing) {
    const int today = static_cast<int>(GameBase::Util::TimeUtil::GetDay());
    // 8 is one full week plus one day, so the week shown has its first item signed and the second,
    // index 1, open for today.
    Profile().signCount = 8; // a week and a day done, the last one yesterday
    Profile().lastSignDay = today - 1;
    auto* window = Manager().OpenWindow<DailySignUI>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->signCount->text, "8");
    EXPECT_EQ(window->signBtnText->text, DailySignUI::SIGN_TEXT);
    auto items = window->Items();
    ASSERT_EQ(items.size(), 7u);
    using State = DailySignItem::State;
    EXPECT_EQ(items[0]->GetState(), State::Signed);
    EXPECT_EQ(items[1]->GetState(), State::Today);
    EXPECT_EQ(items[2]->GetState(), State::Later);
    EXPECT_EQ(items[1]->dayText->text, "第2天");

    const auto bag = [this] { // ids and counts (items compare equal by id alone)
        // Comparing SavedItemData directly would miss a changed count, so ids and counts are
        // copied out as pairs.
        std::vector<std::pair<int, int>> held;
        for (const SavedItemData& item : Profile().itemList)
            held.emplace_back(item.id, item.num);
        return held;
    };
    const int gold = Profile().gold.Value(), diamonds = Profile().diamond.Value();
    const auto held = bag();
    Tap(window->signBtn->GetSceneObject());
    EXPECT_EQ(Profile().signCount, 9);
    EXPECT_EQ(Profile().lastSignDay, today);
    EXPECT_EQ(window->signCount->text, "9");
    EXPECT_EQ(window->signBtnText->text, DailySignUI::SIGNED_TEXT);
    EXPECT_EQ(items[1]->GetState(), State::Signed);
    // The count has moved to 9, yet the next day must not open until the date changes.
    EXPECT_EQ(items[2]->GetState(), State::Later);
    EXPECT_EQ(Profile().gold.Value(), gold);
    EXPECT_EQ(Profile().diamond.Value(), diamonds);
    EXPECT_EQ(bag(), held);

    // lastSignDay now equals today, so the second tap leaves the count alone.
    Tap(window->signBtn->GetSceneObject());
    EXPECT_EQ(window->signCount->text, "9") << "once a day";
}

// Checks the week arithmetic without a window. The same count of 7 gives two answers: signed
// today, the finished week stays full at 7; the day after, a new week starts at 0. 15 signed today
// is two weeks and a day, so 1 shows.
TEST(DailySignWeek, SignedDaysOfTheWeekShown) {
    struct Case {
        int count;
        bool signedToday;
        int shown;
    };
    for (const Case& c : {Case{0, false, 0}, Case{3, false, 3}, Case{3, true, 3}, Case{7, true, 7},
                          Case{7, false, 0}, Case{15, true, 1}})
        EXPECT_EQ(DailySignUI::SignedInWeek(c.count, c.signedToday, 7), c.shown)
            << c.count << (c.signedToday ? " signed today" : "");
}

} // namespace
