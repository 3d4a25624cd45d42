// The battle screen's controls pressed with injected touches, as a player presses them.
#include "AnalyticsLines.h"
#include "Engine/Render/Screen.h"
#include "GameBase/UI/UIManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Screens/HelpOverlay.h"
#include "Varkoss/Screens/HudTip.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/World/GameState.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Varkoss;

namespace {

// Base for tests that press the battle screen's own widgets. It works on the live car and battle
// clock, and Car() is asked anew at each use because an upgrade puts another car in play.
class HudControlsTest : public ScreensTest::ScreensTest {
protected:
    size_t Carried() { return Car().TurretList->size(); }
    static float Now() { return GameController::GameTime(); }
    /// Taps the control until the car carries one more turret; the battle time it was placed at
    /// (touches land before the frame's clock moves on).
    float TapUntilPlaced(const Engine::SceneObject* control) {
        const size_t before = Carried();
        Input()->InjectClick(GameUI::ScreenPoint(*control));
        // A click needs a few frames to go down, come up and be handled, so up to five are
        // allowed. It is one click, not one per frame; a second could place another turret.
        for (int frame = 0; frame < 5; ++frame) {
            // Read before the step, since the placement uses the clock from before it moves on.
            // Read afterwards, the time would be one frame late and miss the 1e-4 tolerance of the
            // callers.
            const float at = Now();
            Step(1);
            if (Carried() > before) return at;
        }
        // The failure is recorded without ending the test, as a helper that returns a value cannot
        // use a fatal assertion. The -1 is no valid battle time.
        ADD_FAILURE() << "no turret was placed";
        return -1.0f;
    }
    static float SharedColdDown() { return GameSetting::Asset()->spawnTurretColdDown; }
};

// Placing a turret sets the pressed button to its own cooldown and the others to at least the
// shared one. With assumed lengths of 6 s for the cannon, 3 s for the gun and 1 s shared, a cannon
// placed at 10 s is ready at 16 and the gun at 11. A gun placed at 12 is ready at 15, and the
// cannon stays at 16 instead of dropping to 13.
TEST_F(HudControlsTest, TurretButtonsCoolDownByTheirOwnAndTheSharedCooldownALongerOneStands) {
    Profile().ownedTurretList = {{1, 1}, {2, 1}};
    Profile().turretsType = {1, 2, 0, 0, 0};
    ASSERT_TRUE(Begin());
    Mode()->ToolBox.SetValue(200);
    std::vector<TurretUIItem*> items = UI().TurretItems();
    ASSERT_EQ(items.size(), 2u);
    TurretUIItem& gun = *items[0];
    TurretUIItem& cannon = *items[1];
    // The lengths have to be ordered cannon, gun, shared. With equal values the test could not
    // tell which cooldown was applied.
    ASSERT_GT(cannon.turretData->coldDown, gun.turretData->coldDown);
    ASSERT_GT(gun.turretData->coldDown, SharedColdDown());

    const float t1 = TapUntilPlaced(cannon.GetSceneObject());
    EXPECT_NEAR(cannon.NextSpawnTime(), t1 + cannon.turretData->coldDown, 1e-4f) << "its own, the longer";
    EXPECT_NEAR(gun.NextSpawnTime(), t1 + SharedColdDown(), 1e-4f) << "the shared one";
    EXPECT_EQ(Mode()->ToolBox.Value(), 200 - cannon.turretData->resourceCost);

    // Tapped while cooling down: nothing placed, nothing paid.
    Tap(cannon.GetSceneObject());
    EXPECT_EQ(Carried(), 1u);
    EXPECT_EQ(Mode()->ToolBox.Value(), 200 - cannon.turretData->resourceCost);
    EXPECT_TRUE(cannon.IsGrey());
    EXPECT_FALSE(Shown(cannon.cost->GetSceneObject()));
    EXPECT_TRUE(Shown(cannon.coldDown->GetSceneObject()));
    const float left = cannon.NextSpawnTime() - Now();
    // The bar fills as the wait runs out: with 4.5 s left of 6 it stands at 1 - 4.5 / 6 = 0.25.
    // The tolerance covers the frame between drawing the bar and reading the clock.
    EXPECT_NEAR(cannon.coldDown->Value(), 1.0f - left / cannon.ColdDownLength(), 0.02f);

    // Waits until the clock is strictly past the ready time. The extra step after the loop lets
    // the button redraw itself as usable.
    while (Now() <= gun.NextSpawnTime())
        Step(1);
    Step(1);
    EXPECT_FALSE(gun.IsGrey());
    EXPECT_TRUE(gun.IsHighLight());
    const float t2 = TapUntilPlaced(gun.GetSceneObject());
    EXPECT_NEAR(gun.NextSpawnTime(), t2 + gun.turretData->coldDown, 1e-4f);
    EXPECT_NEAR(cannon.NextSpawnTime(), t1 + cannon.turretData->coldDown, 1e-4f)
        << "the shared cooldown does not cut the longer one";
    // The counter reads placed / limit, and both turrets are on the car by now.
    EXPECT_EQ(UI().TurretCount->text, "2 / " + std::to_string(Mode()->maxTurretCount));
    EXPECT_EQ(UI().GameRes->text, std::to_string(Mode()->ToolBox.Value()));
}

// Cooldown starts with a successful placement, not with the tap. The money is set first one below
// the cost and then exactly to it, so both sides of the limit are covered.
TEST_F(HudControlsTest, AFailedPlacementStartsNoCooldownAndAPoorButtonIsGrey) {
    ASSERT_TRUE(Begin());
    TurretUIItem& gun = *UI().TurretItems().at(0);
    Mode()->ToolBox.SetValue(gun.turretData->resourceCost - 1);
    Step(1);
    EXPECT_TRUE(gun.IsGrey());
    EXPECT_FALSE(gun.IsHighLight());
    EXPECT_EQ(gun.border->sprite, gun.borderDisabled);
    Tap(gun.GetSceneObject());
    EXPECT_EQ(Carried(), 0u);
    // A ready time in the past means the refused tap started no wait.
    EXPECT_LT(gun.NextSpawnTime(), Now());
    Mode()->ToolBox.SetValue(gun.turretData->resourceCost);
    Step(1);
    EXPECT_EQ(gun.border->sprite, gun.borderEnabled);
    EXPECT_TRUE(gun.IsHighLight());
}

// The turret limit is the one reason left to refuse the second tap: there is money for five, and
// the cooldowns have run out by then.
TEST_F(HudControlsTest, AButtonRefusedAtTheTurretLimitSaysWhy) {
    ASSERT_TRUE(Begin());
    TurretUIItem& gun = *UI().TurretItems().at(0);
    Mode()->ToolBox.SetValue(gun.turretData->resourceCost * 5);
    Mode()->maxTurretCount = 1;
    TapUntilPlaced(gun.GetSceneObject());
    // Turns the longer of the two cooldowns into frames at 60 per second, with 5 to spare: 2 s
    // would give 125 frames.
    Step(static_cast<int>(std::max(SharedColdDown(), gun.turretData->coldDown) * 60.0f) + 5);
    // No tip object exists until one is needed. After the first it stays, which is why the last
    // check looks for an empty text and not for null.
    EXPECT_EQ(HudTip::Of(UI()), nullptr) << "no tip while placing works";

    Tap(gun.GetSceneObject());
    EXPECT_EQ(Carried(), 1u);
    ASSERT_NE(HudTip::Of(UI()), nullptr);
    EXPECT_NE(HudTip::Of(UI())->Text().find("炮台已满"), std::string::npos);
    EXPECT_NE(HudTip::Of(UI())->Text().find("1"), std::string::npos) << "with the limit";
    EXPECT_LT(gun.NextSpawnTime(), Now()) << "still no cooldown";
    Step(static_cast<int>(HudTip::TIP_SEC * 60.0f) + 5);
    EXPECT_EQ(HudTip::Of(UI())->Text(), "") << "the tip goes by itself";
}

// The flash marks energy lost to a hit. Three cases are told apart: a hit soaked by energy, a
// drain by rushing, and a hit that finds the pool empty.
TEST_F(HudControlsTest, TheEnergyRingFlashesOnlyWhenAHitDrainsIt) {
    ASSERT_TRUE(Begin());
    RushBtn& rush = *UI().RushButton;
    auto* health = Car().GetModule<CreatureHealthModule>();
    // Half full leaves enough energy to soak the hit and room to see it fall.
    Car().SetEnergy(Car().Data->energy * 0.5f);
    Step(2);
    // The resting colour is kept so that the ring can be shown to return to exactly it after the
    // flash.
    const Engine::Color ring = rush.btnImg->color;
    EXPECT_FALSE(rush.IsFlashing());

    const float energy = Car().Energy();
    health->TakeHurt(2);
    ASSERT_LT(Car().Energy(), energy) << "the energy soaked it";
    // Checked with no frame in between: the flash starts within the hit itself.
    EXPECT_TRUE(rush.IsFlashing());
    EXPECT_NE(rush.btnImg->color, ring);
    Step(static_cast<int>(RushBtn::FLASH_SEC * 60.0f) + 3);
    EXPECT_FALSE(rush.IsFlashing());
    EXPECT_EQ(rush.btnImg->color, ring);

    // A rush drains the energy too, but that is no hit.
    Car().GetModule<CarMoveModule>()->Rush();
    Step(10);
    EXPECT_FALSE(rush.IsFlashing());
    Car().GetModule<CarMoveModule>()->EndRush();
    // With the pool empty the hit goes to health: nothing soaked, nothing to flash.
    Car().SetEnergy(0.0f);
    // Health is compared around the hit to prove that it did land, so the missing flash is not due
    // to a hit that was ignored.
    const int hp = health->Health();
    health->TakeHurt(2);
    EXPECT_LT(health->Health(), hp);
    EXPECT_FALSE(rush.IsFlashing());
}

// A touch belongs to the widget it went down on. Sliding off that widget must not hand the finger
// over to the steering.
TEST_F(HudControlsTest, PressingAButtonNeverSteersEvenWhenTheFingerSlidesOff) {
    ASSERT_TRUE(Begin());
    Mode()->ToolBox.SetValue(100);
    const float heading = CarHeading();
    TurretUIItem& gun = *UI().TurretItems().at(0);
    TapUntilPlaced(gun.GetSceneObject());
    EXPECT_FALSE(Control().IsDrag());

    // From the skill button across the screen: a drag the board never sees.
    const glm::vec2 from = GameUI::ScreenPoint(*UI().SkillItems().at(0)->GetSceneObject());
    Input()->InjectDrag(from, from + glm::vec2(-300.0f, 200.0f), 10);
    // The drag takes 10 frames and the loop runs 14, so the release is covered too. Testing in
    // each frame catches a steering drag that starts and ends along the way, which a single check
    // at the end would miss.
    for (int frame = 0; frame < 14; ++frame) {
        Step(1);
        ASSERT_FALSE(Control().IsDrag());
    }
    EXPECT_FALSE(Shown(UI().JoyStick.Get()));
    EXPECT_NEAR(CarHeading(), heading, 0.01f);
    // The turret's price is the whole expense, so the press that slid off the skill button did not
    // count as a tap.
    EXPECT_EQ(Mode()->ToolBox.Value(), 100 - gun.turretData->resourceCost) << "and nothing was cast";
}

// Steering starts where the finger goes down. The direction is measured from that point and the
// joystick is drawn there.
TEST_F(HudControlsTest, ADragOnTheBoardSteersTheCarAndDrawsTheJoystick) {
    ASSERT_TRUE(Begin());
    const glm::vec2 centre = glm::vec2(Engine::Screen::Size()) * 0.5f;
    Input()->InjectPointerDown(centre);
    Input()->InjectPointerMove(centre + glm::vec2(-100.0f, 0.0f), 0, 1); // the drag begins
    Input()->InjectPointerMove(centre + glm::vec2(-120.0f, 0.0f), 0, 2);
    Step(4);
    EXPECT_TRUE(Control().IsDrag());
    // The direction is the full offset from the press point, with its length kept: 120 units to
    // the left, not a unit vector.
    EXPECT_EQ(Control().MoveDir(), glm::vec2(-120.0f, 0.0f));
    ASSERT_TRUE(Shown(UI().JoyStick.Get()));
    const glm::vec2 base = GameUI::ScreenPoint(*UI().JoyStick);
    EXPECT_NEAR(base.x, centre.x, 0.5f) << "the base sits where the finger went down";
    EXPECT_NEAR(base.y, centre.y, 0.5f);
    const glm::vec2 knob = UI().JoyStickHandle->GetRectTransform()->anchoredPosition;
    // The knob sits at the rim of the joystick, a radius to the left of its base, however far the
    // finger itself has gone.
    EXPECT_NEAR(knob.x, -GameUI::JOYSTICK_RADIUS, 1e-3f);
    EXPECT_NEAR(knob.y, 0.0f, 1e-3f);

    // The car turns over time, so a second of frames passes before the heading is compared. A drag
    // to the left ends at 90 degrees.
    Step(60);
    EXPECT_NEAR(CarHeading(), 90.0f, 0.01f);
    Input()->InjectPointerUp(centre + glm::vec2(-120.0f, 0.0f));
    Step(2);
    EXPECT_FALSE(Control().IsDrag());
    EXPECT_FALSE(Shown(UI().JoyStick.Get()));
}

// The rush button has to act on whichever car is in play. The loop runs twice, with a level-up
// after the first round, so the second press meets a replaced car.
TEST_F(HudControlsTest, HoldingRushRushesTheCarInPlayEvenAfterAnUpgradeReplacedIt) {
    ASSERT_TRUE(Begin());
    const float heading = CarHeading();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const glm::vec2 at = GameUI::ScreenPoint(*UI().RushButtonObject());
        Input()->InjectPointerDown(at);
        Step(2);
        // Fetched inside the loop, because the module belongs to the current car and a pointer
        // from the round before would refer to the one that was replaced.
        auto* move = Car().GetModule<CarMoveModule>();
        EXPECT_TRUE(move->IsRush());
        EXPECT_FALSE(Control().IsDrag());
        Step(30);
        EXPECT_LT(UI().RushButton->btnImg->fillAmount, 1.0f) << "the rush drains the energy it shows";
        Input()->InjectPointerUp(at);
        Step(2);
        EXPECT_FALSE(move->IsRush());
        // Holding the button leaves the heading alone, so the press was not taken for steering as
        // well.
        EXPECT_NEAR(CarHeading(), heading, 0.01f);
        Mode()->LevelUp(); // a new car of the next level takes the old one's place
        Step(1);
    }
}

// Pausing has to end both the drag and the rush at once. The fingers lift while the battle screen
// is hidden, so it cannot count on seeing their release.
TEST_F(HudControlsTest, APauseTakenMidDragOrMidRushLeavesNeitherRunningAfterwards) {
    ASSERT_TRUE(Begin());
    const glm::vec2 centre = glm::vec2(Engine::Screen::Size()) * 0.5f;
    const glm::vec2 rush = GameUI::ScreenPoint(*UI().RushButtonObject());
    Input()->InjectPointerDown(centre); // finger 0 steers
    Input()->InjectPointerMove(centre + glm::vec2(-120.0f, 0.0f), 0, 1);
    Input()->InjectPointerDown(rush, 1); // finger 1 rushes
    Step(4);
    // Both have to be running at this point, otherwise the checks after the pause would prove
    // nothing.
    ASSERT_TRUE(Control().IsDrag());
    ASSERT_TRUE(Car().GetModule<CarMoveModule>()->IsRush());

    Input()->InjectClick(GameUI::ScreenPoint(*UI().PauseButton()), 2); // finger 2 pauses
    Step(3);
    ASSERT_EQ(Controller().State(), GameState::Pause);
    EXPECT_FALSE(Control().IsDrag());
    EXPECT_FALSE(Car().GetModule<CarMoveModule>()->IsRush());
    // Both fingers lift while the pause window shows; the resume brings the screen back.
    Input()->InjectPointerUp(centre + glm::vec2(-120.0f, 0.0f));
    Input()->InjectPointerUp(rush, 1);
    Step(2);
    auto* pause = GameBase::UI::UIManager::Instance()->GetWindow<PauseUI>();
    ASSERT_NE(pause, nullptr);
    Tap(pause->continueBtn->GetSceneObject());
    ASSERT_EQ(Controller().State(), GameState::Gaming);
    // Taken after the resume, so any turn in the 30 frames that follow would come from a drag left
    // over from before the pause.
    const float heading = CarHeading();
    Step(30);
    EXPECT_FALSE(Control().IsDrag());
    EXPECT_FALSE(Car().GetModule<CarMoveModule>()->IsRush());
    EXPECT_NEAR(CarHeading(), heading, 0.01f) << "no steering without a finger";
    EXPECT_FALSE(Shown(UI().JoyStick.Get()));
}

// Two reasons to refuse a skill are tried separately: first too little money with no cooldown,
// then a running cooldown with money enough.
TEST_F(HudControlsTest, ASkillTappedWhileCoolingDownOrUnaffordableCostsNothing) {
    ASSERT_TRUE(Begin());
    std::vector<SkillItem*> items = UI().SkillItems();
    ASSERT_EQ(items.size(), 1u);
    SkillItem& item = *items[0];
    const Skill& skill = *item.GetSkill();
    const int cost = skill.Data->cost;

    // One below the price. The picture is checked without a frame in between, so it has to follow
    // the money as soon as it changes.
    Mode()->ToolBox.SetValue(cost - 1);
    EXPECT_FALSE(Shown(item.skillImg->GetSceneObject())) << "dim while unaffordable";
    Tap(item.GetSceneObject());
    EXPECT_EQ(Mode()->ToolBox.Value(), cost - 1);
    EXPECT_EQ(skill.ColdDown(), 0.0f) << "not cast";

    // Three times the price: one part pays for the cast, and the other two keep the skill
    // affordable, so the later refusal can only come from the cooldown.
    Mode()->ToolBox.SetValue(cost * 3);
    EXPECT_TRUE(Shown(item.skillImg->GetSceneObject()));
    // The events already reported are counted first, so the test looks at the growth and does not
    // depend on what was logged earlier.
    const size_t usesBefore = TestSupport::AnalyticsEvents("PowerUse").size();
    Tap(item.GetSceneObject());
    EXPECT_EQ(Mode()->ToolBox.Value(), cost * 2);
    // The tap itself takes some frames, during which the cooldown already runs down; the wide
    // tolerance allows for that.
    EXPECT_NEAR(skill.ColdDown(), skill.Data->coldDown, 0.1f);
    const auto uses = TestSupport::AnalyticsEvents("PowerUse");
    ASSERT_EQ(uses.size(), usesBefore + 1) << "a cast reports its skill";
    EXPECT_EQ(uses.back()["parameters"]["Type"], "Turret");
    EXPECT_EQ(uses.back()["parameters"]["Name"], skill.Data->type);
    EXPECT_EQ(uses.back()["parameters"]["Level"], skill.Data->level);
    Tap(item.GetSceneObject());
    EXPECT_EQ(Mode()->ToolBox.Value(), cost * 2) << "cooling down: no cast, no cost";

    Step(60);
    const float d = skill.Data->coldDown;
    // The picture fills with the share of the wait that is over: with 9 s left of 10 it stands at
    // (10 - 9) / 10 = 0.1. Picture and background have to keep the same value.
    EXPECT_NEAR(item.skillImg->fillAmount, (d - skill.ColdDown()) / d, 1e-4f);
    EXPECT_NEAR(item.skillBG->fillAmount, item.skillImg->fillAmount, 1e-6f);
    EXPECT_GT(item.skillImg->fillAmount, 0.0f);
}

} // namespace

namespace {

// Runs the same battle by keyboard. It adds key presses and a look at the two windows the keys can
// open.
class HudKeysTest : public HudControlsTest {
protected:
    /// A key pressed down for one frame and let go, as a finger taps it.
    void Press(Engine::KeyCode key) {
        // Down and up each get a frame of their own, so the release is seen before the next press.
        // Two calls in a row therefore count as two separate presses.
        Input()->InjectKey(key, true);
        Step(1);
        Input()->InjectKey(key, false);
        Step(1);
    }
    PauseUI* PauseWindow() { return GameBase::UI::UIManager::Instance()->GetWindow<PauseUI>(); }
    bool HelpShown() {
        // The help window may not have been created yet, in which case it counts as hidden.
        auto* help = GameBase::UI::UIManager::Instance()->GetWindow<HelpOverlay>();
        return help && Shown(help->GetSceneObject());
    }
};

// The key that pauses is also the key that resumes, so one press must not do both. The battle
// screen and the pause window swap places each time.
TEST_F(HudKeysTest, PAndEscapePauseAndResumeEachOnePressAtATime) {
    ASSERT_TRUE(Begin());
    for (Engine::KeyCode key : {Engine::KeyCode::P, Engine::KeyCode::Escape}) {
        SCOPED_TRACE(std::string(Engine::KeyNames::Name(key)));
        Press(key);
        ASSERT_EQ(Controller().State(), GameState::Pause) << "one press pauses and stays paused";
        ASSERT_NE(PauseWindow(), nullptr);
        EXPECT_TRUE(Shown(PauseWindow()->GetSceneObject()));
        EXPECT_FALSE(Shown(UI().GetSceneObject()));
        // Idle frames after the press would reveal a key that still counts as pressed and toggles
        // the pause back.
        Step(10);
        EXPECT_EQ(Controller().State(), GameState::Pause);
        Press(key);
        EXPECT_EQ(Controller().State(), GameState::Gaming) << "the next press resumes";
        EXPECT_TRUE(Shown(UI().GetSceneObject()));
        EXPECT_FALSE(Shown(PauseWindow()->GetSceneObject()));
        Step(10);
        EXPECT_EQ(Controller().State(), GameState::Gaming);
    }
}

// One battle goes through the number keys, skill casting, upgrading and rushing. The money is set
// high at the start so that no step is refused for its price.
TEST_F(HudKeysTest, NumberKeysPlaceTurretsUUpgradesQCastsAndSpaceHeldRushes) {
    Profile().ownedSkillList = {{1, 1}, {2, 1}};
    Profile().skillsType = {1, 2};
    ASSERT_TRUE(Begin());
    Mode()->ToolBox.SetValue(500);
    Step(1);
    ASSERT_FALSE(UI().TurretItems().empty());

    Press(Engine::KeyCode::Alpha1);
    EXPECT_EQ(Carried(), 1u) << "1 presses the first turret button";
    Press(Engine::KeyCode::Alpha5); // no fifth button: nothing happens
    EXPECT_EQ(Carried(), 1u);

    const std::vector<SkillItem*> skills = UI().SkillItems();
    ASSERT_EQ(skills.size(), 2u);
    Press(Engine::KeyCode::E);
    EXPECT_GT(skills[1]->GetSkill()->ColdDown(), 0.0f) << "E casts the second skill";
    // The first skill is untouched, which shows that the key picks a skill by its position.
    EXPECT_EQ(skills[0]->GetSkill()->ColdDown(), 0.0f);

    const int level = Mode()->gameLevel;
    // A next upgrade time of zero is already past, so the button appears after one frame. The key
    // is pressed once the button shows.
    Mode()->nextUpgradeTime = 0.0f;
    Step(1);
    ASSERT_TRUE(Shown(UI().UpgradeButton()));
    Press(Engine::KeyCode::U);
    EXPECT_EQ(Mode()->gameLevel, level + 1) << "U upgrades all";

    // Fetched after the upgrade, since that puts a new car in play and an earlier pointer would
    // belong to the old one.
    auto* move = Car().GetModule<CarMoveModule>();
    Input()->InjectKey(Engine::KeyCode::Space, true);
    Step(10);
    EXPECT_TRUE(move->IsRush()) << "held Space rushes";
    Input()->InjectKey(Engine::KeyCode::Space, false);
    Step(1);
    EXPECT_FALSE(move->IsRush()) << "released, the rush ends";

    // Held into a pause, the rush ends with the screen.
    Input()->InjectKey(Engine::KeyCode::Space, true);
    Step(2);
    ASSERT_TRUE(move->IsRush());
    Press(Engine::KeyCode::P);
    EXPECT_FALSE(move->IsRush());
    // Space is let go during the pause. The second P then resumes with the key up, and the rush
    // must not start again.
    Input()->InjectKey(Engine::KeyCode::Space, false);
    Press(Engine::KeyCode::P);
    Step(5);
    EXPECT_FALSE(move->IsRush());
}

// The help lies on top of the pause, and each is closed on its own. The layers are peeled off one
// at a time: Escape takes the help away, and a later key press ends the pause.
TEST_F(HudKeysTest, F1AndTheQuestionMarkOpenTheHelpOverThePause) {
    ASSERT_TRUE(Begin());
    Press(Engine::KeyCode::F1);
    EXPECT_EQ(Controller().State(), GameState::Pause) << "reading the help pauses the battle";
    EXPECT_TRUE(HelpShown());
    const std::vector<std::string>& lines = HelpOverlay::Lines();
    // Each key name has to appear somewhere in the help text. A line may hold more than the name,
    // so a substring is enough, and the failing key is printed.
    for (const char* key :
         {"W A S D", "方向键", "空格", "1 – 5", "U", "Q E R", "O", "P / Esc", "F1", "F3", "拖动"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [key](const std::string& l) {
            return l.find(key) != std::string::npos;
        })) << key;

    // Escape resumes when the pause window is on top, but here the help takes the press. Had both
    // reacted, the battle would already be running again.
    Press(Engine::KeyCode::Escape);
    EXPECT_FALSE(HelpShown()) << "Escape closes the help";
    EXPECT_EQ(Controller().State(), GameState::Pause) << "and leaves the pause as it was";
    ASSERT_NE(PauseWindow(), nullptr);
    EXPECT_TRUE(Shown(PauseWindow()->GetSceneObject()));

    Tap(PauseWindow()->HelpBtn->GetSceneObject());
    EXPECT_TRUE(HelpShown()) << "the pause window's ?";
    auto* help = GameBase::UI::UIManager::Instance()->GetWindow<HelpOverlay>();
    Tap(help->CloseBtn->GetSceneObject());
    EXPECT_FALSE(HelpShown());
    // The key works on the pause again once the help is closed.
    Press(Engine::KeyCode::P);
    EXPECT_EQ(Controller().State(), GameState::Gaming);
}

} // namespace
