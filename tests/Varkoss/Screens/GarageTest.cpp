/*
 * Plays through the garage with injected touches and checks both what is drawn and what lands in
 * the player profile. Most tests fill the profile first and then open the garage; after that they
 * tap or drag, step some frames and read the result. The profile and the setting tables are the
 * shared state, so a changed slot, level or purchase is checked at its source as well as on the
 * widget that shows it. The windows for questions, tips and details are reached through the UI
 * manager.
 */
#include "GameBase/UI/UIManager.h"
#include "ScreensFixture.h"
#include "Varkoss/Battle/DemoMode.h"
#include "Varkoss/Battle/DemoModules.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Screens/CarInfoWindow.h"
#include "Varkoss/Screens/ConfirmWindow.h"
#include "Varkoss/Screens/GarageText.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/SkillInfoWindow.h"
#include "Varkoss/Screens/TipWindow.h"
#include "Varkoss/Screens/TurretInfoWindow.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/WingmanModules.h"

#include <gtest/gtest.h>

using namespace Varkoss;

namespace {

// Helpers shared by the garage tests. Touches are aimed at an object's current screen point, so
// the garage has to be open and at rest before a position is taken.
class GarageTest : public ScreensTest::ScreensTest {
protected:
    GameBase::UI::UIManager& Manager() { return *GameBase::UI::UIManager::Instance(); }
    // The 30 frames matter to the callers: they read widget positions right after this returns,
    // and a position taken during the slide would be out of date by the time of the touch.
    GarageUI* OpenGarage() {
        auto* garage = Manager().OpenWindow<GarageUI>();
        Step(30); // the opening slide
        return garage;
    }
    glm::vec2 At(const Engine::SceneObject* obj) { return GameUI::ScreenPoint(*obj); }
    /// Held still past the long press, then moved evenly to `to` and released there.
    void LongPressDrag(const Engine::SceneObject* from, glm::vec2 to) {
        // The start point is taken once, before the press. The dragged picture may move with the
        // finger, so reading it again inside the loop would bend the path.
        const glm::vec2 start = At(from);
        Input()->InjectPointerDown(start, 5);
        Step(70);
        // Ten moves with one frame after each, so the drag arrives as a path and not as one jump.
        // With i = 1 the finger has gone a tenth of the way; with i = 10 the factor is 1.0 and it
        // rests on `to` before the release.
        for (int i = 1; i <= 10; ++i) {
            Input()->InjectPointerMove(start + (to - start) * (i / 10.0f), 5);
            Step(1);
        }
        Input()->InjectPointerUp(to, 5);
        Step(3);
    }
    GarageTurretItem* TurretItem(GarageUI& g, int k) {
        return g.TurretContainer->GetChild(static_cast<size_t>(k))->GetComponent<GarageTurretItem>();
    }
    // Finds the listed item for a turret kind, or null when no active child shows it. Inactive
    // children are skipped, so a hidden item counts as not listed, and the tests use the null
    // result for exactly that. Items without data are passed over too.
    GarageTurretItem* TurretItemOfType(GarageUI& g, int type) {
        for (size_t i = 0; i < g.TurretContainer->ChildCount(); ++i) {
            Engine::SceneObject* child = g.TurretContainer->GetChild(i);
            auto* item = child->GetComponent<GarageTurretItem>();
            if (child->ActiveSelf() && item && item->Data && item->Data->type == type) return item;
        }
        return nullptr;
    }
    // Reads the object's own active flag, not that of its parents, and a missing reference counts
    // as hidden. An EXPECT_FALSE on it therefore passes for an absent widget as well.
    bool Shows(const Engine::Ref<Engine::SceneObject>& obj) { return obj && obj->ActiveSelf(); }
    template <class C> bool Shows(const Engine::Ref<C>& c) { return c && c->GetSceneObject()->ActiveSelf(); }
    void Own(int type, int level) { Profile().ownedTurretList.push_back({type, level}); }
    // Returns the row inside the shared table, so the tests can compare pointers to prove that a
    // widget shows this very kind and level.
    const TurretData* Turret(int type, int level) {
        return TurretSetting::Asset()->GetTurretByTypeAndLevel(type, level);
    }
};

// The expected texts follow six significant digits with trailing zeros dropped, and negative zero
// loses its sign. The float rise 4.2f - 4.0f is about 0.1999998, which rounds to 0.200000 and
// reads "0.2"; 0.35f widened to double is slightly below 0.35 and still reads "0.35".
TEST(GarageText, ShortestGeneralNumbers) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1200, "1200"},
                 {1.5, "1.5"},
                 {0.3 * 100, "30"},
                 {-0.0, "0"},
                 {1.0 / 3, "0.333333"},
                 // a rise between two table floats (4.2f - 4.0f) reads as the table wrote it
                 {static_cast<double>(4.2f - 4.0f), "0.2"},
                 {static_cast<double>(0.35f), "0.35"}};
    for (const Case& c : cases)
        EXPECT_EQ(GarageText::Num(c.value), c.text) << c.value;
}

// One window serves every question: the pointer from the first call is used for all later checks,
// so each new call has to overwrite texts and callback in place.
TEST_F(GarageTest, ConfirmDefaultsAndASecondQuestionReplacesTheFirst) {
    int first = 0;
    std::vector<bool> answers;
    // Counts its calls whatever the answer is, so that either button reaching the replaced
    // callback would show up below.
    auto* w = ConfirmWindow::ShowConfirmInfo("A?", "T", [&](bool) { ++first; });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->confirmBtnText->text, "OK");
    EXPECT_EQ(w->cancelBtnText->text, "Cancel");
    // Asked while the first question is still open. Custom button labels replace the defaults
    // checked above.
    ConfirmWindow::ShowConfirmInfo(
        "B?", "U", [&](bool yes) { answers.push_back(yes); }, "是", "否");
    EXPECT_EQ(w->contentText->text, "B?");
    EXPECT_EQ(w->titleText->text, "U");
    EXPECT_EQ(w->confirmBtnText->text, "是");
    Step(2);
    Tap(w->confirmBtn->GetSceneObject());
    EXPECT_EQ(first, 0) << "the replaced callback never runs";
    // Comparing the whole vector proves two things at once: the confirm button answers true, and
    // the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Shown(w->GetSceneObject()));
    ConfirmWindow::ShowConfirmInfo("C?", "");
    Step(2);
    Tap(w->cancelBtn->GetSceneObject());
    EXPECT_FALSE(Shown(w->GetSceneObject())) << "without a callback only the window closes";

    auto* tip = TipWindow::ShowTip("one");
    ASSERT_NE(tip, nullptr);
    // Same rule as for the questions: a second tip reuses the open window and replaces its text.
    TipWindow::ShowTip("two");
    EXPECT_EQ(tip->tipInfo->text, "two");
    Step(2);
    Tap(tip->okBtn->GetSceneObject());
    EXPECT_FALSE(Shown(tip->GetSceneObject()));
}

// A kind can stand in one slot at a time, and the list shows the kinds that are in no slot. Both
// halves are checked after a drop from the list and after a move between slots.
TEST_F(GarageTest, DroppingOnSlotTwoMovesTheTurretAndTheListFollows) {
    // Owned entries are {type, level} pairs. Below, turretsType has one entry per slot holding the
    // equipped kind, with 0 for an empty slot.
    Profile().ownedTurretList = {{1, 1}, {5, 1}, {2, 1}};
    Profile().turretsType = {5, 0, 1, 0, 0};
    Profile().level.SetValue(5);     // five open slots
    Profile().maxCompletedLevel = 1; // kind 2 unlocked
    GarageUI* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    Tap(g->TurretTabBtn->GetSceneObject());
    EXPECT_EQ(TurretItemOfType(*g, 5), nullptr) << "equipped kinds are not listed";
    ASSERT_NE(TurretItemOfType(*g, 2), nullptr);
    // Drop kind 5 (equipped in slot 0) from the slot's own kind: equip 2 in slot 0 first.
    LongPressDrag(TurretItemOfType(*g, 2)->turretImg->GetSceneObject(),
                  At(g->TurretSlots[0]->GetSceneObject()));
    // The drop overwrites slot 0, {5, 0, 1, 0, 0} becoming {2, 0, 1, 0, 0}. Slot 2 keeps kind 1.
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{2, 0, 1, 0, 0}));
    ASSERT_NE(TurretItemOfType(*g, 5), nullptr) << "the kind slot 0 held comes back to the list";
    Profile().turretsType = {5, 0, 1, 0, 0};
    Profile().ownedTurretList.push_back({3, 1});
    // The two lines above write to the profile directly, so the event is sent by hand to tell the
    // screen that its turrets changed.
    GameBase::EventManager::Instance()->Broadcast("OnTurretUpdate");
    // Slot 0 holds 5; equipping 5 on slot 2 through the slot moves it.
    g->TurretSlots[2]->SetTurret(5);
    // A move, not a copy: kind 5 leaves slot 0, which becomes 0, and takes slot 2 from kind 1. {5,
    // 0, 1, 0, 0} ends as {0, 0, 5, 0, 0}.
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 5, 0, 0}));
    EXPECT_TRUE(Shows(g->TurretSlots[0]->add));
    EXPECT_EQ(g->TurretSlots[2]->Data, Turret(5, 1));
    EXPECT_NE(TurretItemOfType(*g, 1), nullptr) << "the kind slot 2 held before is listed again";
    EXPECT_EQ(TurretItemOfType(*g, 5), nullptr);
}

// A refused drop has to leave the profile as it was and the item ready for the next drag. The same
// item is therefore dragged three times, and the third drop is accepted.
TEST_F(GarageTest, LockedSlotsEmptySpaceAndUnownedItemsRefuseDrops) {
    Profile().ownedTurretList = {{1, 1}, {5, 1}};
    Profile().turretsType = {0, 0, 0, 0, 0};
    Profile().level.SetValue(1); // carrigeLimit 3
    GarageUI* g = OpenGarage();
    Tap(g->TurretTabBtn->GetSceneObject());
    // With a limit of 3 the open slots are 0, 1 and 2, so the lock pictures start at index 3. Both
    // sides of that border are checked.
    EXPECT_FALSE(Shows(g->TurretSlots[2]->lockImg));
    EXPECT_TRUE(Shows(g->TurretSlots[3]->lockImg));
    EXPECT_TRUE(Shows(g->TurretSlots[4]->lockImg));
    GarageTurretItem* item = TurretItemOfType(*g, 1);
    ASSERT_NE(item, nullptr);
    LongPressDrag(item->turretImg->GetSceneObject(), At(g->TurretSlots[3]->GetSceneObject()));
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 0, 0, 0})) << "a locked slot";
    // Released near the showcase, 40 units away from its anchor, where no slot takes the drop.
    LongPressDrag(item->turretImg->GetSceneObject(), At(g->DemoParent.Get()) + glm::vec2(0, 40));
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 0, 0, 0})) << "empty space";
    // Without this reset the item would still count as held, or keep a changed scale, when the
    // next drag starts.
    EXPECT_FALSE(item->IsHold);
    EXPECT_EQ(item->turretImg->GetTransform().localScale, glm::vec3(1.0f)) << "the picture is back";
    LongPressDrag(item->turretImg->GetSceneObject(), At(g->TurretSlots[2]->GetSceneObject()));
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 1, 0, 0})) << "the last open slot takes it";

    // Kind 2 is missing from the owned list but still has an item, because the list also offers
    // kinds the player does not have yet.
    GarageTurretItem* unowned = TurretItemOfType(*g, 2);
    ASSERT_NE(unowned, nullptr);
    // Slot 1 is open and empty, so being unowned is the reason left for the refusal.
    LongPressDrag(unowned->turretImg->GetSceneObject(), At(g->TurretSlots[1]->GetSceneObject()));
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 1, 0, 0})) << "not owned: not lifted";
    Tap(unowned->GetSceneObject());
    auto* info = Manager().GetWindow<TurretInfoWindow>();
    ASSERT_NE(info, nullptr) << "a tap opens its window";
    EXPECT_TRUE(Shown(info->GetSceneObject()));
    // A kind that is not owned is presented by its level 1 row, the one a first purchase gives.
    EXPECT_EQ(info->Shown(), Turret(2, 1));
}

// Follows one kind from craftable to owned. The hint on the list item and the label in the detail
// window have to switch together, without either being reopened.
TEST_F(GarageTest, BuyHintBecomesUpgradeHintAfterThePurchase) {
    Profile().ownedTurretList = {{1, 1}, {5, 1}};
    Profile().turretsType = {1, 5, 0, 0, 0};
    Profile().maxCompletedLevel = 1; // unlocks kind 2
    // Gold and fragments are given in surplus. They have to cover the purchase and still cover the
    // next step afterwards, otherwise the upgrade hint at the end would stay hidden.
    PlayerDataManager::Instance()->AddGold(10000);
    ItemManager::Instance()->AddItem(Turret(2, 1)->fragmentID, 40);
    GarageUI* g = OpenGarage();
    Tap(g->TurretTabBtn->GetSceneObject());
    GarageTurretItem* item = TurretItemOfType(*g, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Shows(item->canBuytip));
    EXPECT_FALSE(Shows(item->canUpgradeTip));
    EXPECT_TRUE(Shows(item->notOwnedImg));
    Tap(item->GetSceneObject());
    auto* info = Manager().GetWindow<TurretInfoWindow>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->buildText->text, "Craft");
    // The build button does not buy at once: it raises a question, and the purchase goes through
    // when that is confirmed.
    Tap(info->buildBtn->GetSceneObject());
    auto* confirm = Manager().GetWindow<ConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->contentText->text, "是否购买?");
    Tap(confirm->confirmBtn->GetSceneObject());
    EXPECT_EQ(Manager().GetWindow<TipWindow>()->tipInfo->text, "成功");
    EXPECT_EQ(PlayerDataManager::Instance()->GetTurretLevel(2), 1);
    EXPECT_EQ(info->buildText->text, "Upgrade");
    // The item is looked up again because the purchase may have refreshed the list, so the earlier
    // pointer is not relied on.
    item = TurretItemOfType(*g, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(Shows(item->canBuytip));
    EXPECT_TRUE(Shows(item->canUpgradeTip)) << "still affordable: level 1's price and fragments";
    EXPECT_FALSE(Shows(item->notOwnedImg));
}

// A failed purchase must change nothing: the window keeps its row and its label, and the kind
// stays unowned.
TEST_F(GarageTest, TooLittleGoldTipsAndLeavesTheWindow) {
    Profile().maxCompletedLevel = 1;
    ItemManager::Instance()->AddItem(Turret(2, 1)->fragmentID, 40);
    // One coin below the price is the closest failing amount. The fragments given above make gold
    // the thing that is short, which is what the tip names.
    Profile().gold.SetValue(Turret(2, 1)->price - 1);
    GarageUI* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    auto* info = Manager().OpenWindow<TurretInfoWindow>();
    info->ShowTurretInfo(Turret(2, 1));
    Step(2);
    Tap(info->buildBtn->GetSceneObject());
    Tap(Manager().GetWindow<ConfirmWindow>()->confirmBtn->GetSceneObject());
    EXPECT_EQ(Manager().GetWindow<TipWindow>()->tipInfo->text, "金币不足");
    EXPECT_EQ(info->Shown(), Turret(2, 1));
    EXPECT_EQ(info->buildText->text, "Craft");
    // GetTurretLevel reports -1 for a kind the player does not own.
    EXPECT_EQ(PlayerDataManager::Instance()->GetTurretLevel(2), -1);
}

// The build area depends on the viewed level as well as on the owned one. Texts and prices are
// filled in for any viewed row, while the button shows just where that row can be built from.
TEST_F(GarageTest, DetailWindowsBuildAreaByViewedLevel) {
    Profile().ownedTurretList = {{1, 3}};
    Profile().level.SetValue(3); // unlocks skills that are not owned
    GarageUI* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    auto* turret = Manager().OpenWindow<TurretInfoWindow>();
    turret->ShowTurretInfo(Turret(1, 2));
    EXPECT_EQ(turret->buildText->text, "Upgrade");
    // For an owned kind, viewing level 2 quotes the price of level 3, the level that would come
    // next.
    EXPECT_EQ(turret->goldCost->text, std::to_string(Turret(1, 3)->price));
    EXPECT_FALSE(Shows(turret->buildBtn)) << "the viewed level is not the owned one";
    EXPECT_EQ(turret->atkNum->text,
              GarageText::WithRise(Turret(1, 2)->atkRate, Turret(1, 3)->atkRate - Turret(1, 2)->atkRate));

    // A kind locked by player level 8.
    const TurretData* locked = nullptr;
    // Picks the row from the table instead of naming a kind, so the test survives changes of type
    // numbers. The player is at level 3 here, well short of the 8 required.
    for (const TurretData& row : TurretSetting::Asset()->turretList)
        if (row.level == 1 && row.lockType == TurretLockType::PlayerLevel && row.lockCoe == 8) locked = &row;
    ASSERT_NE(locked, nullptr) << "the table holds a kind unlocked at player level 8";
    turret->ShowTurretInfo(locked);
    EXPECT_EQ(turret->unlockTip->text, "Need:Player Level Reach 8");
    EXPECT_FALSE(Shows(turret->buildBtn));

    auto skills = SkillSetting::Asset();
    const SkillData* level2 = nullptr;
    // Looks for the first level 2 row of a skill that is unlocked but not owned. Such a skill has
    // to be bought at level 1, so its level 2 view must not offer the button.
    for (const SkillData& row : skills->skillList)
        if (row.level == 2 && PlayerDataManager::Instance()->IsUnlockSkill(row.type) &&
            !PlayerDataManager::Instance()->IsOwnedSkill(row.type, 1))
            level2 = level2 ? level2 : &row;
    ASSERT_NE(level2, nullptr);
    auto* skill = Manager().OpenWindow<SkillInfoWindow>();
    skill->ShowSkillInfo(level2);
    EXPECT_EQ(skill->buildText->text, "Craft");
    // An unowned skill shows the viewed row's own price, unlike the owned turret above, which
    // shows that of the next level.
    EXPECT_EQ(skill->goldCost->text, std::to_string(level2->price));
    EXPECT_FALSE(Shows(skill->buildBtn));
    // The same skill seen at level 1, the level a purchase would give, so the button comes back.
    skill->ShowSkillInfo(skills->GetSkillByTypeAndLevel(level2->type, 1));
    EXPECT_TRUE(Shows(skill->buildBtn));
}

// At the highest level there is no next row to compare with, so the values carry no rise and there
// is nothing to build. The test also steps one level back, which needs a car with at least two
// levels.
TEST_F(GarageTest, TheCarAtItsTopLevelShowsPlainValues) {
    const int top = CarSetting::Asset()->GetMaxLevel(1);
    Profile().ownedCarList = {{1, top}};
    Profile().carType = 1;
    GarageUI* g = OpenGarage();
    const CarData* car = CarSetting::Asset()->GetCarByTypeAndLevel(1, top);
    EXPECT_EQ(g->CarSlot->CarRecord(), car);
    EXPECT_FALSE(Shows(g->CarSlot->buildBtn));
    EXPECT_EQ(g->CarSlot->atkNum->text, GarageText::Num(car->atkRate));
    // The rate is stored as a fraction and shown in percent: 0.05 becomes 0.05 * 100, written
    // "5%".
    EXPECT_EQ(g->CarSlot->criNum->text, GarageText::Num(car->criRate * 100.0) + "%");
    Tap(g->CarSlot->preLevelBtn->GetSceneObject());
    EXPECT_EQ(g->CarSlot->CarRecord()->level, top - 1);
    EXPECT_FALSE(Shows(g->CarSlot->buildBtn)) << "only the owned level offers the build button";
}

// The showcase has one place. Each new turret or skill replaces the object shown before, and
// closing the garage removes the last one together with the demo game mode.
TEST_F(GarageTest, OneShowcaseAtATimeAndSkillsOnTheCurrentCar) {
    Profile().ownedTurretList = {{1, 1}};
    GarageUI* g = OpenGarage();
    ASSERT_NE(g, nullptr);
    // Opening the garage installs the demo mode as the controller's game mode, which the showcase
    // runs in.
    ASSERT_NE(dynamic_cast<DemoMode*>(GameController::Instance()->GameMode()), nullptr);
    g->SetDemoTurret(Turret(1, 1));
    // Requested with no frame in between, so the second call has to replace a showcase that was
    // only just made. The frames below give the first one time to go before the children are
    // counted.
    g->SetDemoTurret(Turret(5, 1));
    Step(2);
    EXPECT_EQ(g->DemoParent->ChildCount(), 1u);
    ASSERT_NE(g->DemoObj(), nullptr);
    EXPECT_NE(g->DemoObj()->GetComponent<TurretDock>(), nullptr);
    // Machine guns from level 4 fly two wingmen; the showcase shows them.
    g->SetDemoTurret(Turret(1, 4));
    Step(2);
    auto* wingmen = g->DemoObj()->GetComponent<TurretDock>()->GetModule<CreatureWingmanModule>();
    ASSERT_NE(wingmen, nullptr);
    EXPECT_EQ(wingmen->wingmanList.size(), 2u);
    const SkillData* shield = SkillSetting::Asset()->GetSkillByTypeAndLevel(1, 1);
    g->SetDemoSkill(shield);
    Step(2);
    EXPECT_EQ(g->DemoParent->ChildCount(), 1u);
    // DemoObj is read again because the skill swapped the turret showcase for another object. The
    // guard turns a missing showcase into a clean assertion failure instead of a crash.
    CarDock* car = g->DemoObj() ? g->DemoObj()->GetComponent<CarDock>() : nullptr;
    ASSERT_NE(car, nullptr) << "a skill is shown on the car";
    EXPECT_EQ(car->Data->type, Profile().carType);
    ASSERT_NE(car->GetModule<CarDemoModule>(), nullptr);
    EXPECT_NE(car->GetModule<CarDemoModule>()->DemoSkill(), nullptr);
    g->Close();
    // Long enough for the closing slide to finish; the window object still exists afterwards,
    // hidden, so its members can be read.
    Step(30);
    EXPECT_EQ(g->DemoParent->ChildCount(), 0u) << "closing leaves no showcase";
    EXPECT_EQ(GameController::Instance()->GameMode(), nullptr);
    EXPECT_FALSE(Shown(g->GetSceneObject()));
}

} // namespace
