/*
 * Plays guide steps inside a running battle and checks when a step starts, holds the game, closes
 * and moves the profile on. Records and the profile index are put in place first, then InitGuide
 * starts the manager, and the tests advance frame by frame while they inject clicks, drags, keys
 * or wave events. Progress shows in three places: the current step's Status, the world's game
 * state, and guideEvents, which collects the ids that finished steps report to the analytics.
 */
#include "BattleFixture.h"
#include "EditSetting.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/UI/Canvas.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/ScreenSpaceHelper.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Guide/GuideBuildTurret.h"
#include "Varkoss/Guide/GuideDrag.h"
#include "Varkoss/Guide/GuideManager.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/Guide/GuideWaveTip.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/TurretUIItem.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameAnalytics.h"
#include "Varkoss/World/GameEvent.h"

#include <gtest/gtest.h>

namespace {

using namespace Varkoss;

// The params text holds Key:value pairs joined by a bar, such as Wave:0|TurretType:1, and which
// keys are given depends on the step type.
GuideData Record(int id, GuideType type, const std::string& params, const std::string& desc = "提示") {
    GuideData d;
    d.id = id;
    d.type = static_cast<int>(type);
    d.customData = params;
    d.desc = desc;
    return d;
}

class GuideTest : public TestSupport::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The sender captures this fixture, so TearDown replaces it before the fixture goes away;
        // a later event would otherwise write to a dead vector. Only the first pair's value is
        // kept, which is the step's id as text.
        GameAnalytics::SetSender([this](const std::string& id, const GameAnalytics::Pairs& pairs) {
            if (id == "Guide") guideEvents.push_back(pairs.at(0).second);
        });
    }
    void TearDown() override {
        GameAnalytics::SetSender({});
        BattleTest::TearDown();
    }
    void UseGuide(std::vector<GuideData> records) {
        TestSupport::EditSetting<GuideSetting>([&](GuideSetting& s) { s.guideList = std::move(records); });
    }
    /// A battle of level 1 without waves spawning, the guide started at the profile's index.
    void BattleWithGuide() {
        // A failed ASSERT returns from this helper only, so the calling test carries on and has to
        // check what it uses.
        ASSERT_TRUE(StartBattle(1));
        // Spawning is switched off before the first frame, so that enemies appear only where a
        // test places them.
        Mode()->isSpawnEnemy = false;
        Step(1);
        GuideManager::Instance()->InitGuide();
    }
    GuideStep* Cur() {
        // Existing is asked rather than Instance, because a finished guide has no manager and
        // merely looking must not make a new one.
        GuideManager* m = GuideManager::Existing();
        return m ? m->CurGuide() : nullptr;
    }
    /// Frames until the current step is guiding; false after `limit` frames.
    bool StepUntilGuiding(int limit = 10) {
        // The status is checked before a frame is spent and once more after the last one, so a
        // step that is already guiding costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (Cur() && Cur()->Status == GuideStatus::Guiding) return true;
            Step(1);
        }
        return Cur() && Cur()->Status == GuideStatus::Guiding;
    }
    GuidePanel* Panel() { return GameBase::UI::UIManager::Instance()->GetPanel<GuidePanel>(); }
    bool PanelShown() { return Panel() && Panel()->GetSceneObject()->ActiveInHierarchy(); }
    // The offset is in world units from the player's car. The result is null when the spawn fails,
    // so callers assert on it before use.
    EnemyDock* EnemyAt(const glm::vec2& offset) {
        EnemyDock* enemy = Mode()->SpawnEnemyByID(101);
        if (enemy)
            enemy->GetTransform().SetPosition(Mode()->PlayerCar->GetTransform().Position() +
                                              glm::vec3(offset, 0.0f));
        return enemy;
    }
    int Carried() { return static_cast<int>(Mode()->PlayerCar->TurretList->size()); }

    std::vector<std::string> guideEvents;
};

TEST_F(GuideTest, StepsRunInOrderOneTransitionAFrameAndTheManagerGoesPastTheEnd) {
    // Wave 0 lets the tips start without a wave event, and without an ExistTime they finish in the
    // frame after they begin guiding.
    UseGuide({Record(7, GuideType::WaveTip, "Wave:0"), Record(8, GuideType::WaveTip, "Wave:0")});
    BattleWithGuide();
    ASSERT_NE(Cur(), nullptr);
    EXPECT_EQ(Cur()->Data.id, 7);
    // Frames 1 to 3 take the step through these states. Frame 4 reports it, advances the profile
    // index and makes the next record current.
    const std::vector<GuideStatus> expected = {GuideStatus::Ready, GuideStatus::Guiding, GuideStatus::Finish};
    for (GuideStatus status : expected) {
        Step(1);
        ASSERT_NE(Cur(), nullptr);
        EXPECT_EQ(Cur()->Status, status);
    }
    EXPECT_EQ(GameWorld::State(), GameState::Guiding) << "a tip holds the battle";
    EXPECT_TRUE(guideEvents.empty());
    Step(1);
    EXPECT_EQ(guideEvents, std::vector<std::string>{"7"});
    EXPECT_EQ(Profile().curGuideIndex, 1);
    ASSERT_NE(Cur(), nullptr);
    EXPECT_EQ(Cur()->Data.id, 8);
    EXPECT_EQ(Cur()->Status, GuideStatus::None) << "the next step is looked at next frame";
    EXPECT_EQ(GameWorld::State(), GameState::Gaming);

    // The second step also needs four frames, three states and then its report; the manager
    // disappears only in the fifth.
    Step(4);
    EXPECT_EQ(guideEvents, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(Profile().curGuideIndex, 2);
    Step(1);
    EXPECT_EQ(GuideManager::Existing(), nullptr) << "past the end no guide runs";
    EXPECT_FALSE(PanelShown());
}

TEST_F(GuideTest, TheProfileIndexChoosesTheStepAndAnUnknownTypeEndsTheGuide) {
    struct Case {
        int index;
        int type2;
        int expectedId; // 0: no guide
    };
    const std::vector<Case> cases = {
        {1, 2, 2},  // quit during step 2: only step 2 again
        {2, 2, 0},  // index equals the number of records: finished
        {1, 42, 0}, // a type without a step class
    };
    for (const Case& c : cases) {
        // Wave:9 keeps a chosen tip waiting through the two frames below, so that a moved index or
        // an event could not come from a step that simply finished.
        UseGuide(
            {Record(1, GuideType::WaveTip, "Wave:9"), Record(2, static_cast<GuideType>(c.type2), "Wave:9")});
        Profile().curGuideIndex = c.index;
        GuideManager::Instance()->InitGuide();
        Step(2);
        if (c.expectedId) {
            ASSERT_NE(Cur(), nullptr) << c.index;
            EXPECT_EQ(Cur()->Data.id, c.expectedId);
        } else {
            EXPECT_EQ(GuideManager::Existing(), nullptr) << c.index << " type " << c.type2;
        }
        EXPECT_EQ(Profile().curGuideIndex, c.index) << "the index never moves by itself";
        EXPECT_TRUE(guideEvents.empty());
        // The first case leaves a manager that still waits for its wave. It is destroyed so that
        // the next case starts with a new one.
        if (GuideManager* m = GuideManager::Existing()) RT().Destroy(m);
        Step(1);
    }
}

TEST_F(GuideTest, AnEnemyIsInViewInsideSixTenthsOfTheScreenExtent) {
    ASSERT_TRUE(StartBattle(1));
    Mode()->isSpawnEnemy = false;
    const glm::vec2 car(Mode()->PlayerCar->GetTransform().Position());
    const glm::vec2 extent(8.0f, 14.0f);
    EXPECT_FALSE(GuideBuildTurret::EnemyInView(car, extent)) << "no enemy";
    EnemyDock* enemy = EnemyAt({0.0f, 0.0f});
    ASSERT_NE(enemy, nullptr);
    struct Case {
        glm::vec2 share;
        bool inView;
    };
    // Shares are fractions of the extent, measured from the car. With an extent of 8 by 14 the
    // limits are 4.8 sideways and 8.4 up or down. Both axes have to be inside: the last case is
    // well within on x and fails on y alone.
    const std::vector<Case> cases = {{{0.59f, 0.0f}, true},
                                     {{0.61f, 0.0f}, false},
                                     {{-0.59f, 0.59f}, true},
                                     {{0.0f, -0.61f}, false},
                                     {{0.3f, 0.61f}, false}};
    for (const Case& c : cases) {
        enemy->GetTransform().SetPosition(glm::vec3(car + c.share * extent, 0.0f));
        EXPECT_EQ(GuideBuildTurret::EnemyInView(car, extent), c.inView) << c.share.x << ", " << c.share.y;
    }
}

TEST_F(GuideTest, BuildLessonWaitsForAnEnemyInViewAndForItsWave) {
    ASSERT_TRUE(StartBattle(1));
    Mode()->isSpawnEnemy = false;
    Step(1);
    const glm::vec2 extent = ScreenSpaceHelper::Extends();
    GuideBuildTurret first(Record(1, GuideType::BuyTurret, "Wave:0|TurretType:1"));
    GuideBuildTurret later(Record(2, GuideType::BuyTurret, "Wave:2|TurretType:1"));
    // Wave() is the record's number plus one. A record of 0 nevertheless passes at GameWave 0,
    // while a record of 2 needs GameWave 3.
    EXPECT_EQ(first.Wave(), 1);
    EXPECT_EQ(later.Wave(), 3);
    Mode()->GameWave.SetValue(0);
    EXPECT_FALSE(first.Check()) << "no enemy in view";
    // At 0.9 of the extent the enemy is outside the 0.6 limit; the move to 0.5 below brings it
    // inside.
    EnemyDock* enemy = EnemyAt({0.0f, extent.y * 0.9f});
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(first.Check()) << "the enemy is still beyond the view";
    enemy->GetTransform().SetPosition(Mode()->PlayerCar->GetTransform().Position() +
                                      glm::vec3(0.0f, extent.y * 0.5f, 0.0f));
    EXPECT_TRUE(first.Check()) << "wave 0 waits for nothing else";
    Mode()->GameWave.SetValue(2);
    EXPECT_FALSE(later.Check()) << "wave 2 of 3";
    Mode()->GameWave.SetValue(3);
    EXPECT_TRUE(later.Check());
    // The enemy is still in view, so it is the pause that turns the check down.
    Mode()->Pause();
    EXPECT_FALSE(first.Check()) << "only while the battle runs";
}

TEST_F(GuideTest, BuildLessonPassesOnlyATapInsideTheHighlightedButton) {
    UseGuide({Record(3, GuideType::BuyTurret, "Wave:0|TurretType:1", "建造")});
    BattleWithGuide();
    ASSERT_NE(EnemyAt({1.0f, 2.0f}), nullptr);
    // Starting with nothing shows that the lesson itself supplies the price. The tap then spends
    // it all, which brings the count back to 0.
    Mode()->ToolBox.SetValue(0);
    ASSERT_TRUE(StepUntilGuiding());
    auto* step = static_cast<GuideBuildTurret*>(Cur());
    TurretUIItem* button = step->TargetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->turretData->type, 1);
    EXPECT_EQ(GameWorld::State(), GameState::Guiding);
    EXPECT_EQ(Mode()->ToolBox.Value(), button->turretData->resourceCost) << "exactly the turret's cost";
    ASSERT_TRUE(PanelShown());
    EXPECT_GE(Panel()->SortingOrder(), GuidePanel::SORT_ORDER);
    EXPECT_TRUE(Panel()->hightLightBlink->IsPlaying());

    glm::vec2 min, max;
    // The rectangle comes back in the same screen coordinates that InjectClick takes, so its
    // centre can be tapped directly.
    GuidePanel::ScreenRect(*button->GetSceneObject(), min, max);
    const glm::vec2 centre = (min + max) * 0.5f;
    // Elsewhere on the screen, just beside the button, and on another turret button.
    std::vector<glm::vec2> misses = {
        centre + glm::vec2(0.0f, 300.0f), {max.x + 3.0f, centre.y}, {centre.x, min.y - 3.0f}};
    for (TurretUIItem* other : GameUI::Current()->TurretItems())
        if (other != button) misses.push_back(GameUI::ScreenPoint(*other->GetSceneObject()));
    // A miss must leave the lesson as it was: nothing is placed and the step goes on guiding, so
    // the following misses meet the same situation.
    for (const glm::vec2& miss : misses) {
        Input()->InjectClick(miss);
        Step(3);
        EXPECT_EQ(Carried(), 0) << miss.x << ", " << miss.y;
        EXPECT_EQ(Cur()->Status, GuideStatus::Guiding);
    }
    EXPECT_EQ(GameWorld::State(), GameState::Guiding);

    Input()->InjectClick(centre);
    Step(3);
    EXPECT_EQ(Carried(), 1) << "the tap placed the turret";
    EXPECT_EQ(Mode()->ToolBox.Value(), 0);
    EXPECT_EQ(GameWorld::State(), GameState::Gaming) << "and the battle goes on";
    EXPECT_EQ(guideEvents, std::vector<std::string>{"3"});
    EXPECT_FALSE(PanelShown());
}

TEST_F(GuideTest, AWaveTipWaitsForItsWaveAndClosesAfterItsTimeOrAtATap) {
    for (const bool tap : {false, true}) {
        UseGuide({Record(4, GuideType::WaveTip, "Wave:2|ExistTime:4")});
        // The battle is played twice, closing by time first and by a tap second. The first pass
        // moves the index on and leaves an event behind, so both are reset.
        Profile().curGuideIndex = 0;
        guideEvents.clear();
        BattleWithGuide();
        Step(3);
        auto* tip = static_cast<GuideWaveTip*>(Cur());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->Status, GuideStatus::Ready);
        // The wave number is broadcast by hand, so no real wave has to be played. The tip reacts
        // to the number in the event.
        GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {1});
        Step(3);
        EXPECT_EQ(tip->Status, GuideStatus::Ready) << "wave 1 is not its wave";
        GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {2});
        ASSERT_TRUE(StepUntilGuiding(2));
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Panel()->guideText->text, "提示");
        EXPECT_EQ(GameWorld::State(), GameState::Guiding);
        if (tap) {
            // Thirty frames are half a second at 60 frames a second, far from the 4 s limit, so an
            // end after the click can only come from the tap.
            Step(30);
            Input()->InjectClick({10.0f, 10.0f});
            Step(4);
            EXPECT_EQ(guideEvents, std::vector<std::string>{"4"}) << "closed at the tap";
        } else {
            // Four seconds are 240 frames. After 234 the tip has to be open still, and 8 more take
            // it past the end; the margin on both sides absorbs the frames spent on status
            // changes.
            Step(60 * 4 - 6);
            EXPECT_TRUE(guideEvents.empty()) << "still open before 4 s";
            Step(8);
            EXPECT_EQ(guideEvents, std::vector<std::string>{"4"}) << "closed by itself after 4 s";
        }
        EXPECT_EQ(GameWorld::State(), GameState::Gaming);
        EXPECT_FALSE(PanelShown());
        // The battle is closed here so that the next pass can start its own.
        Mode()->EndGame();
        Step(2);
    }
}

TEST_F(GuideTest, DragLessonSteersThroughThePanelAndCountsDragTime) {
    // The lesson asks for one second of dragging, counted by the step's Timer and not by the time
    // the lesson has been open.
    UseGuide({Record(2, GuideType::Drag, "DragTime:1")});
    BattleWithGuide();
    ASSERT_TRUE(StepUntilGuiding());
    auto* drag = static_cast<GuideDrag*>(Cur());
    EXPECT_EQ(GameWorld::State(), GameState::Gaming) << "the battle runs during the lesson";
    EXPECT_FALSE(Mode()->isSpawnEnemy);
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(Panel()->guideSwipe->IsPlaying());
    Step(30);
    EXPECT_EQ(drag->Timer(), 0.0f) << "no time without a drag";

    // Taking atan2 of -x and y gives 0 degrees when the car's Up vector points up the screen, and
    // the angle grows counter-clockwise.
    const float heading = glm::degrees(
        std::atan2(-Mode()->PlayerCar->GetTransform().Up().x, Mode()->PlayerCar->GetTransform().Up().y));
    glm::vec2 finger(640.0f, 300.0f);
    Input()->InjectPointerDown(finger);
    Step(1);
    for (int i = 0; i < 20; ++i) {
        finger.x += i < 3 ? 20.0f : 2.0f; // past the drag threshold, then on to the right
        Input()->InjectPointerMove(finger);
        Step(1);
    }
    ASSERT_TRUE(drag->IsBeginDrag());
    // A frame with a drag event counts twice.
    EXPECT_GT(drag->Timer(), 1.5f * 18.0f / 60.0f);
    // The bounds work out at 0.45 s and 0.7 s. Both are below the one second the lesson asks for,
    // so it is still running here and drag still points to a live step.
    EXPECT_LT(drag->Timer(), 2.0f * 21.0f / 60.0f);
    const float turned = glm::degrees(
        std::atan2(-Mode()->PlayerCar->GetTransform().Up().x, Mode()->PlayerCar->GetTransform().Up().y));
    EXPECT_GT(std::abs(turned - heading), 1.0f) << "the car steered through the panel";

    // The finger stays down while the lesson ends: the board hears the drag end.
    for (int i = 0; i < 20 && GuideManager::Existing() && Cur() == drag; ++i) {
        // At most 0.55 s are left, and at two counts a frame they need about 17 frames, so the
        // limit of 20 is enough. Once the step has changed, drag is only compared and no longer
        // dereferenced.
        finger.x += 2.0f;
        Input()->InjectPointerMove(finger);
        Step(1);
    }
    Step(2);
    EXPECT_EQ(guideEvents, std::vector<std::string>{"2"});
    EXPECT_TRUE(Mode()->isSpawnEnemy) << "spawning starts after the lesson";
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(GameUI::Current()->JoyStick->ActiveInHierarchy()) << "the drag was ended";
    // The finger is lifted only after the checks, so the release cannot be what hid the joystick.
    Input()->InjectPointerUp(finger);
    Step(1);
}

TEST_F(GuideTest, TheIntroductionStartsTheBattleFromTheLobbyAndHoldsIt) {
    UseGuide({Record(1, GuideType::Introduce, "ExistTime:4", "欢迎")});
    ASSERT_NE(GameBase::UI::UIManager::Instance()->GetWindow<LobbyUI>(), nullptr);
    GuideManager::Instance()->InitGuide();
    ASSERT_TRUE(StepUntilGuiding());
    // Nothing in this test calls StartBattle, unlike BattleWithGuide, so a mode can exist here
    // only because the step started the battle. Mode() is therefore first used after the step is
    // guiding.
    ASSERT_NE(Mode(), nullptr) << "the battle started";
    EXPECT_EQ(GameWorld::State(), GameState::Guiding);
    EXPECT_FALSE(Mode()->isSpawnEnemy);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->guideText->text, "欢迎");
    // The clock is compared exactly, because a held battle must not advance it even by a single
    // frame.
    const float clock = GameWorld::GameTime();
    Step(30);
    EXPECT_EQ(GameWorld::GameTime(), clock) << "held";
    // Only about half a second of the 4 s has passed, so it is the tap that ends the introduction.
    Input()->InjectClick({100.0f, 100.0f});
    Step(4);
    EXPECT_EQ(guideEvents, std::vector<std::string>{"1"});
    EXPECT_EQ(GameWorld::State(), GameState::Gaming);
    EXPECT_FALSE(Mode()->isSpawnEnemy) << "spawning waits for the drag lesson";
    EXPECT_FALSE(PanelShown());
}

TEST_F(GuideTest, ClearingTurretsWaitsForItsWaveThenEmptiesTheCarAndResetsTheToolBoxes) {
    UseGuide({Record(5, GuideType::ClearTurret, "Wave:2")});
    BattleWithGuide();
    // The step puts back the level's initialTool, whatever amount stood here before.
    Mode()->ToolBox.SetValue(100);
    // The turret is spawned directly, without a button or a guide step, to give the lesson
    // something to clear.
    ASSERT_NE(Mode()->SpawnTurretByID(101), nullptr);
    ASSERT_EQ(Carried(), 1);
    Step(3);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {1});
    Step(3);
    EXPECT_EQ(Carried(), 1) << "not its wave yet";
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnNextWave, {2});
    // Four frames cover the whole way from the wave event through the status changes to the report
    // in guideEvents.
    Step(4);
    EXPECT_EQ(Carried(), 0);
    EXPECT_EQ(Mode()->ToolBox.Value(), Mode()->Level()->initialTool);
    EXPECT_EQ(guideEvents, std::vector<std::string>{"5"});
    EXPECT_EQ(GameWorld::State(), GameState::Gaming) << "it never holds the battle";
}

TEST_F(GuideTest, TheBattleKeysWaitWhileAStepHoldsTheBattle) {
    UseGuide({Record(4, GuideType::WaveTip, "Wave:0|ExistTime:4")});
    BattleWithGuide();
    // With 100 in the tool box Alpha1 can pay for a turret, as the end of the test shows. The
    // count staying at 0 under the tip therefore means the key was held back, not that the price
    // was missing.
    Mode()->ToolBox.SetValue(100);
    ASSERT_TRUE(StepUntilGuiding());
    for (Engine::KeyCode key : {Engine::KeyCode::P, Engine::KeyCode::Escape, Engine::KeyCode::Alpha1}) {
        Input()->InjectKeyPress(key);
        // The three keys take nine frames together, far less than the tip's 4 s, so the tip is up
        // for all of them.
        Step(3);
    }
    EXPECT_EQ(GameWorld::State(), GameState::Guiding) << "no pause resumed the battle under the tip";
    EXPECT_TRUE(GameUI::Current()->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(Carried(), 0) << "no turret past the panel";
    Input()->InjectClick({10.0f, 10.0f});
    Step(4);
    ASSERT_EQ(GameWorld::State(), GameState::Gaming);
    Input()->InjectKeyPress(Engine::KeyCode::Alpha1);
    Step(3);
    EXPECT_EQ(Carried(), 1) << "the keys act again once the tip is gone";
}

} // namespace
