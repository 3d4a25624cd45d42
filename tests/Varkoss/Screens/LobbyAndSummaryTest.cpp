/*
 * Checks which level the lobby offers, what its start button does with the profile, and how a
 * finished battle leads through the result window back to the lobby. The tests share one route:
 * they write to the player profile, reopen or press a window, then read the texts and node states
 * it shows. Progress is kept as the id of the highest completed level, and the same value decides
 * the lobby label, the map nodes and the level that starts. Windows are fetched from the UI
 * manager by type, and a battle exists between the start press and the return press.
 */
#include "GameBase/UI/UIManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/SummaryWindow.h"

#include <gtest/gtest.h>

using namespace Varkoss;

namespace {

class LobbyAndSummaryTest : public ScreensTest::ScreensTest {
protected:
    GameBase::UI::UIManager& Manager() { return *GameBase::UI::UIManager::Instance(); }
    LobbyUI* Lobby() { return Manager().GetWindow<LobbyUI>(); }
    SummaryWindow* Summary() { return Manager().GetWindow<SummaryWindow>(); }
    /// The lobby hidden and shown again, as the end of a battle shows it.
    void ReopenLobby() {
        Manager().CloseWindow<LobbyUI>();
        Manager().OpenWindow<LobbyUI>();
    }
};

TEST_F(LobbyAndSummaryTest, TheLobbyNamesTheNextLevelOrCleared) {
    ASSERT_NE(Lobby(), nullptr) << "the start opens the lobby";
    EXPECT_TRUE(Shown(Lobby()->GetSceneObject()));
    EXPECT_TRUE(Shown(Manager().GetPanel<MapPanel>()->GetSceneObject()));
    auto table = LevelSetting::Asset();
    // At least two levels are needed, as entries 0 and 1 are both read below.
    ASSERT_TRUE(table && table->levelList.size() >= 2);
    EXPECT_EQ(Lobby()->CurLevel->text, table->levelList[0].name);
    using State = MapPanel::NodeState;
    EXPECT_EQ(MapPanel::NodeStates()[0], State::Next);
    EXPECT_EQ(MapPanel::NodeStates()[1], State::Locked);

    // The profile stores a level id, not an index: with the id of entry 0 completed, entry 1
    // becomes the next level.
    Profile().maxCompletedLevel = table->levelList[0].id;
    ReopenLobby();
    EXPECT_EQ(Lobby()->CurLevel->text, table->levelList[1].name);
    EXPECT_EQ(MapPanel::NodeStates()[0], State::Cleared);
    EXPECT_EQ(MapPanel::NodeStates()[1], State::Next);

    // With the last id completed there is no next level to name, so the label changes to the
    // cleared text.
    Profile().maxCompletedLevel = table->levelList.back().id;
    ReopenLobby();
    EXPECT_EQ(Lobby()->CurLevel->text, "已通关");
    EXPECT_EQ(MapPanel::NodeStates().back(), State::Cleared);
}

TEST_F(LobbyAndSummaryTest, StartSetsTheFixedLoadoutAndStartsTheShownLevel) {
    // Both lists differ from the fixed loadout in length and content, so the check passes only if
    // the press replaces them whole.
    Profile().turretsType = {7, 8, 0, 0, 0};
    Profile().skillsType = {4, 0, 0};
    auto table = LevelSetting::Asset();
    Profile().maxCompletedLevel = table->levelList[0].id;
    ReopenLobby();
    Tap(Lobby()->StartGameBtn->GetSceneObject());
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{5, 1, 2, 3}));
    EXPECT_EQ(Profile().skillsType, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(Mode()->Level()->id, table->levelList[1].id) << "the level the lobby named";
    EXPECT_FALSE(Shown(Lobby()->GetSceneObject()));
    EXPECT_FALSE(Shown(Manager().GetPanel<MapPanel>()->GetSceneObject()));
    EXPECT_FALSE(Shown(Manager().GetPanel<PlayerInfoPanel>()->GetSceneObject()));
}

TEST_F(LobbyAndSummaryTest, ThePlayerPanelFollowsTheProfileWhileShown) {
    auto* panel = Manager().GetPanel<PlayerInfoPanel>();
    ASSERT_NE(panel, nullptr) << "the lobby makes it on first use";
    EXPECT_TRUE(Shown(panel->GetSceneObject()));
    // No frame runs between setting a value and reading the text, so the panel has to update
    // inside SetValue.
    Profile().gold.SetValue(1234);
    EXPECT_EQ(panel->GoldText->text, "1234");
    Profile().diamond.SetValue(56);
    EXPECT_EQ(panel->DiamondText->text, "56");
    Profile().level.SetValue(3);
    EXPECT_EQ(panel->PlayerLevelText->text, "3");
    Profile().playerName.SetValue(std::string("车手"));
    EXPECT_EQ(panel->NameText->text, "车手");
}

TEST(SummaryPlayTime, WholeSecondsAsHoursMinutesSeconds) {
    // 3725.9 is 1 x 3600 + 2 x 60 + 5.9 seconds; the fraction is dropped, not rounded.
    EXPECT_EQ(SummaryWindow::PlayTimeText(3725.9), "01:02:05");
    EXPECT_EQ(SummaryWindow::PlayTimeText(0.0), "00:00:00");
    // Rounding would give 00:01:00 here.
    EXPECT_EQ(SummaryWindow::PlayTimeText(59.99), "00:00:59");
}

TEST_F(LobbyAndSummaryTest, TheResultShowsTheOutcomeTheRecordTipAndReturnsToTheLobby) {
    struct Case {
        bool win;
        int kills;
        bool tip;
        const char* title;
    };
    // 41 kills beat the record of 40, while 40 merely equal it and earn no tip.
    for (const Case& c : {Case{true, 41, true, "Victory"}, Case{false, 40, false, "Defeat"}}) {
        // Set again in each round, so the second case does not depend on what the first battle
        // left as the record.
        Profile().maxKillOneTurn = 40;
        ASSERT_TRUE(Begin());
        // 90 frames at 60 a second are 1.5 s, which the play time shows as 00:00:01.
        Step(90);
        Mode()->waveKillCount.SetValue(c.kills);
        // Read before GameOver, so the difference below is exactly what the result paid out.
        const int goldBefore = Profile().gold.Value();
        Mode()->GameOver(c.win);
        SummaryWindow* summary = Summary();
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(Shown(summary->GetSceneObject()));
        EXPECT_EQ(summary->titleText->text, c.title);
        EXPECT_EQ(Shown(summary->bestTip.Get()), c.tip) << c.kills << " kills against 40";
        EXPECT_EQ(summary->playTime->text, SummaryWindow::PlayTimeText(GameController::GameTime()));
        EXPECT_EQ(summary->playTime->text, "00:00:01");
        EXPECT_TRUE(Mode()->IsSummarized());
        // Inactive children are skipped: the number of visible items has to match the gains.
        int items = 0;
        for (size_t i = 0; i < summary->rewardsParent->ChildCount(); ++i)
            if (summary->rewardsParent->GetChild(i)->ActiveSelf()) ++items;
        EXPECT_EQ(items, static_cast<int>(Mode()->gainsList.size()));
        EXPECT_EQ(Profile().gold.Value() - goldBefore, Mode()->Result().gold);

        Tap(summary->returnBtn->GetSceneObject());
        Step(1);
        EXPECT_EQ(Mode(), nullptr) << "the battle ended";
        EXPECT_FALSE(Shown(summary->GetSceneObject()));
        ASSERT_NE(Lobby(), nullptr);
        EXPECT_TRUE(Shown(Lobby()->GetSceneObject()));
    }
}

} // namespace
