/*
 * Checks how a creature's health module takes damage and shows it. Hurts are mostly dealt by
 * calling `TakeHurt` directly, which keeps the numbers exact and free of bullets. Damage passes
 * through the shield, then a car's energy, and what is left comes off health in whole points.
 * Subscribers hear of a hurt before it is applied, and death is announced through the dock's
 * "Dead" action. The later tests step frames to follow the health bar and the queue of damage
 * numbers, which depend on time.
 */
#include "CombatFixture.h"
#include "EditSetting.h"

#include "Engine/Render/SpriteRenderer.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/CarDock.h"

#include <algorithm>
#include <any>

using namespace Varkoss;

namespace CombatTest {
namespace {

class HealthTest : public CombatFixture {
protected:
    // Successive enemies in a loop share the origin; the overlap does not matter, as each case
    // works on its own module.
    CreatureDock* Enemy(int maxHealth = 100) { return MakeCreature("Enemy", 2, {0, 0}, Record(maxHealth)); }

    CarDock* Car() {
        const CarData* record = CarSetting::Asset()->GetCarByTypeAndLevel(1, 1);
        CarDock* car = BattleLink::SpawnCar(*record);
        car->TeamID = 1;
        // The car gets a clone, so the record kept by the shared setting is not the one it is
        // initialised with.
        car->Init({record->Clone()});
        return car;
    }
};

// One row of input and expected result. For shield 5 and hurt 6, the shield drops to 0 and the
// remaining 1 comes off health.
struct ShieldCase {
    int shield, hurt, shieldAfter, healthLost;
};

TEST_F(HealthTest, ShieldAbsorbsFirst) {
    for (ShieldCase c :
         {ShieldCase{5, 5, 0, 0}, ShieldCase{5, 6, 0, 1}, ShieldCase{5, 3, 2, 0}, ShieldCase{0, 7, 0, 7}}) {
        SCOPED_TRACE(testing::Message() << "shield " << c.shield << " hurt " << c.hurt);
        CreatureDock* e = Enemy();
        auto& h = Health(*e);
        h.AddShield(c.shield);
        h.TakeHurt(c.hurt);
        EXPECT_EQ(h.Shield(), c.shieldAfter);
        EXPECT_EQ(h.Health(), 100 - c.healthLost);
        // The shield effect must exist exactly while some shield is left, so using it up has to
        // remove the effect as well.
        EXPECT_EQ(h.ShieldVFX() != nullptr, c.shieldAfter > 0);
    }
}

struct EnergyCase {
    float energy;
    int hurt;
    float energyAfter;
    int healthLost;
};

TEST_F(HealthTest, CarEnergySoaksDamageAfterTheShield) {
    // Fixes the price at 2 energy per point of damage, so the table does not depend on the game's
    // settings file.
    TestSupport::EditSetting<GameSetting>([](GameSetting& s) { s.hurtEnergyCost = 2.0f; });
    // Energy 10 pays for 4 points with 8, leaving 2. Against 8 points it covers 5 and 3 reach
    // health. Energy 1 cannot pay for one whole point, so it stays at 1 and all 5 points get
    // through.
    for (EnergyCase c :
         {EnergyCase{10, 4, 2, 0}, EnergyCase{10, 8, 0, 3}, EnergyCase{1, 5, 1, 5}, EnergyCase{0, 3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << " hurt " << c.hurt);
        CarDock* car = Car();
        ASSERT_NE(car, nullptr);
        auto& h = Health(*car);
        const int full = h.Health();
        car->SetEnergy(c.energy);
        h.TakeHurt(c.hurt);
        EXPECT_FLOAT_EQ(car->Energy(), c.energyAfter);
        EXPECT_EQ(h.Health(), full - c.healthLost);
    }
    // The shield goes before the energy.
    CarDock* car = Car();
    car->SetEnergy(10);
    Health(*car).AddShield(3);
    // The shield takes 3 of the 4 points; the last one costs 2 energy, leaving 8.
    Health(*car).TakeHurt(4);
    EXPECT_EQ(Health(*car).Shield(), 0);
    EXPECT_FLOAT_EQ(car->Energy(), 8.0f);
}

TEST_F(HealthTest, KillingHurtSendsDeadOnceThenIgnoresHurts) {
    CreatureDock* e = Enemy(30);
    int dead = 0;
    // Starts as true, so reading false later proves that the handler ran and that `IsDead` was not
    // yet set at that time.
    bool flaggedDuringCall = true;
    // Like the enemy's control module: ignores a second death of one life, and a death
    // that hurts again (an explosion) must not kill twice.
    e->Register("Dead", Dock::Action([&] {
                    flaggedDuringCall = e->IsDead;
                    if (e->IsDead) return;
                    ++dead;
                    // Hurts the creature again from inside its own death. Health is already 0
                    // here, so the call must neither announce a second death nor broadcast a hurt.
                    Health(*e).TakeHurt(50);
                }));
    int hurts = 0;
    GameBase::EventManager::Instance()->Register(
        CreatureHealthModule::ON_HURT,
        GameBase::EventManager::EventDelegate([&hurts](const GameBase::EventParams&) { ++hurts; }));
    Health(*e).TakeHurt(29);
    EXPECT_EQ(dead, 0);
    EXPECT_FALSE(e->IsDead);
    Health(*e).TakeHurt(1);
    EXPECT_EQ(dead, 1);
    EXPECT_FALSE(flaggedDuringCall);
    EXPECT_TRUE(e->IsDead);
    EXPECT_EQ(Health(*e).Health(), 0);
    Health(*e).TakeHurt(10);
    // Two hurts of 0.9 would add up to a whole point on a living creature, so this also checks
    // that fractions have no effect after death.
    Health(*e).TakeHurt(0.9f);
    Health(*e).TakeHurt(0.9f);
    EXPECT_EQ(dead, 1);
    // Counts the hurts of 29 and 1; the nested one and those after death are not broadcast.
    EXPECT_EQ(hurts, 2);
}

TEST_F(HealthTest, OnHurtIsBroadcastBeforeTheDamageEvenWhenTheShieldTakesAll) {
    CreatureDock* e = Enemy();
    Health(*e).AddShield(50);
    std::vector<std::tuple<CreatureHealthModule*, int, int, int>>
        seen; // module, hurt, type, health at the time
    GameBase::EventManager::Instance()->Register(
        CreatureHealthModule::ON_HURT,
        GameBase::EventManager::EventDelegate([&seen](const GameBase::EventParams& p) {
            auto* m = std::any_cast<CreatureHealthModule*>(p[0]);
            // Stores health plus shield at the moment of the call, which tells whether the damage
            // has been applied yet. The first hurt sees 100 + 50 = 150 and the second sees 130.
            // The remaining shield of 30 then takes part of the 40, leaving 90 health.
            seen.emplace_back(m, std::any_cast<int>(p[1]), std::any_cast<int>(p[2]),
                              m->Health() + m->Shield());
        }));
    Health(*e).TakeHurt(20, 2);
    Health(*e).TakeHurt(40, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<0>(seen[0]), &Health(*e));
    EXPECT_EQ(std::get<1>(seen[0]), 20);
    EXPECT_EQ(std::get<2>(seen[0]), 2);
    EXPECT_EQ(std::get<3>(seen[0]), 150);
    EXPECT_EQ(std::get<3>(seen[1]), 130);
    EXPECT_EQ(Health(*e).Health(), 90);
}

// Parts of a point are kept in `TmpHurt` until they make a whole one. Three hurts of 0.4 give 1.2,
// so 1 is taken and 0.2 stays. Adding 3.5 gives 3.7, so 3 are taken and 0.7 stays.
TEST_F(HealthTest, FractionalHurtsAccumulateIntoWholePoints) {
    CreatureDock* e = Enemy();
    auto& h = Health(*e);
    h.TakeHurt(0.4f);
    h.TakeHurt(0.4f);
    EXPECT_EQ(h.Health(), 100);
    h.TakeHurt(0.4f);
    EXPECT_EQ(h.Health(), 99);
    EXPECT_NEAR(h.TmpHurt(), 0.2f, 1e-5f);
    h.TakeHurt(3.5f);
    EXPECT_EQ(h.Health(), 96);
    EXPECT_NEAR(h.TmpHurt(), 0.7f, 1e-5f);
}

TEST_F(HealthTest, HealNeverExceedsMaxHealthAndADisabledModuleTakesNothing) {
    CreatureDock* e = Enemy();
    auto& h = Health(*e);
    h.TakeHurt(30);
    h.Heal(10);
    EXPECT_EQ(h.Health(), 80);
    h.Heal(1000);
    EXPECT_EQ(h.Health(), 100);
    h.SetEnable(false); // as while a turret is reeled in
    h.TakeHurt(50);
    EXPECT_EQ(h.Health(), 100);
}

TEST_F(HealthTest, HealthBarShrinksLeftAndHidesForEnemiesOnly) {
    const CarData* carRecord = CarSetting::Asset()->GetCarByTypeAndLevel(1, 1);
    ASSERT_NE(carRecord, nullptr);
    CarDock* car = Car();
    ASSERT_TRUE(car->healthBar);
    // An enemy with a bar like the templates': a back and a sliced "Fill".
    CreatureDock* e = MakeCreature("Enemy", 2, {40, 40}, Record(100), {}); // out of the car's reach
    Engine::SceneObject* bar = RT().CreateObject("HPBar", e->GetSceneObject());
    Engine::SceneObject* fillObj = RT().CreateObject("Fill", bar);
    auto* fill = fillObj->AddComponent<Engine::SpriteRenderer>();
    fill->drawMode = Engine::SpriteDrawMode::Sliced;
    fill->size = {0.8f, 0.1f};
    // The bar has to be in place before this second `Init`, which adds the health module and takes
    // the full width of 0.8 from the fill.
    e->healthBar = bar;
    e->DefaultModule = {ModuleType::CreatureHealthModule};
    e->Init({Record(100)});
    auto& h = Health(*e);
    EXPECT_FLOAT_EQ(h.healthBarBaseWidth, 0.8f);

    // At 75 of 100 health the fill is 0.8 × 0.75 = 0.6 wide. Moving it left by half the lost
    // width, 0.1, keeps its left edge in place.
    h.TakeHurt(25);
    EXPECT_NEAR(fill->size.x, 0.6f, 1e-5f);
    EXPECT_NEAR(fillObj->GetTransform().localPosition.x, -0.1f, 1e-5f);
    // The two waits bracket a display time of about 3 seconds: still shown after 2.9, hidden after
    // 3.2.
    Step(static_cast<int>(2.9f / kFrame));
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_TRUE(car->healthBar->ActiveSelf());
    Step(static_cast<int>(0.3f / kFrame));
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(car->healthBar->ActiveSelf()); // the player's side keeps its bars
    EXPECT_EQ(h.IdleHooks(), Engine::kLateUpdateHook) << "nothing to keep level or hide until a hurt";
    // Turned while its bar is hidden, the enemy shows it level again at the next hurt.
    e->GetTransform().SetEulerZ(70.0f);
    Step();
    // The hurt must wake the late update and level the bar at once, as no frame runs before the
    // checks.
    h.TakeHurt(1);
    EXPECT_EQ(h.IdleHooks(), 0);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_NEAR(bar->GetTransform().EulerZ(), 0.0f, 1e-3f);
    e->GetTransform().SetEulerZ(-30.0f);
    Step();
    EXPECT_NEAR(bar->GetTransform().EulerZ(), 0.0f, 1e-3f);

    // A bar put in the old one's place is the one drawn from then on.
    Engine::SceneObject* bar2 = RT().CreateObject("HPBar2", e->GetSceneObject());
    auto* fill2 = RT().CreateObject("Fill", bar2)->AddComponent<Engine::SpriteRenderer>();
    fill2->drawMode = Engine::SpriteDrawMode::Sliced;
    fill2->size = {0.8f, 0.1f};
    e->healthBar = bar2;
    const float oldWidth = fill->size.x;
    // Half health gives 0.8 × 0.5 = 0.4 on the new fill. The old fill must keep its width, which a
    // reference held from the first bar would break.
    h.SetHealth(50);
    EXPECT_NEAR(fill2->size.x, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(fill->size.x, oldWidth);
}

TEST_F(HealthTest, ABurstOfHitsShowsItsNumbersTenPerSecond) {
    CreatureDock* e = Enemy();
    Step(2);
    ASSERT_EQ(Health(*e).IdleHooks(), Engine::kLateUpdateHook) << "no bar, no shield, no number waiting";
    std::vector<DamageText*> texts;
    for (int i = 0; i < 5; ++i) {
        DamageText* t = DamageText::Spawn(Health(*e), 10 + i, 1, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->damageText->text, std::to_string(10 + i));
        texts.push_back(t);
    }
    auto shown = [&] {
        int n = 0;
        // A waiting number has a negative age, so zero or more means that it has been released
        // from the queue.
        for (DamageText* t : texts)
            n += t->Age() >= 0.0f ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    Step(1);
    EXPECT_EQ(shown(), 1);
    // With 0.1 s between numbers, the first appears at once and two more follow within a quarter
    // of a second; the next quarter brings out the last two.
    Step(static_cast<int>(0.25f / kFrame));
    EXPECT_EQ(shown(), 3);
    Step(static_cast<int>(0.25f / kFrame));
    EXPECT_EQ(shown(), 5);
    EXPECT_TRUE(Health(*e).DamageQueue().empty());
    // Each text then goes back to the pool on its own.
    Step(static_cast<int>(1.2f / kFrame));
    // The pointers stay readable because finished texts are deactivated for reuse.
    for (DamageText* t : texts)
        EXPECT_FALSE(t->GetSceneObject()->ActiveSelf());
}

TEST_F(HealthTest, AStreamOfHitsQueuesASecondOfNumbersAndReturnsTheOldest) {
    CreatureDock* e = Enemy();
    std::vector<DamageText*> texts;
    for (int i = 0; i < 25; ++i)
        texts.push_back(DamageText::Spawn(Health(*e), i, 1, nullptr));
    const auto& queue = Health(*e).DamageQueue();
    ASSERT_EQ(queue.size(), CreatureHealthModule::MAX_QUEUED_DAMAGE_TEXTS);
    // With 25 spawned and no frame run, the queue keeps the newest ten, numbers 15 to 24. The
    // limit drops from the front, so the latest damage is the part that still gets shown.
    EXPECT_EQ(queue.front().Get(), texts[15]);
    EXPECT_EQ(queue.back().Get(), texts[24]);
    // The dropped ones are back in the pool, to be handed out again.
    DamageText* reused = DamageText::Spawn(Health(*e), 99, 1, nullptr);
    // The search covers the 15 dropped texts; finding the new one among them shows that its object
    // was reused and not newly made.
    EXPECT_NE(std::find(texts.begin(), texts.begin() + 15, reused), texts.begin() + 15);
    Step(1); // that one pushed out texts[15]; the oldest still queued shows next
    EXPECT_GE(texts[16]->Age(), 0.0f);
    EXPECT_LT(texts[17]->Age(), 0.0f);
}

} // namespace
} // namespace CombatTest
