// The vehicle inside a running campaign battle (waves held back): pickups, recycling, in-battle
// upgrades and healing, through the campaign mode's own operations.
#include "BattleFixture.h"
#include "EditSetting.h"
#include "Engine/Render/Sprite.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Vehicle/ActorDragModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/Vehicle/TurretEnergyModule.h"

#include <algorithm>

using namespace Varkoss;

namespace {

class BattleVehicleTest : public TestSupport::BattleTest {
protected:
    // The base set-up has to come first, as it prepares what StartBattle needs. A failed ASSERT in
    // here makes the test framework skip the test body.
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(StartBattle(1));
        Mode()->isSpawnEnemy = false; // no waves: only what a test puts there
        Step(2);
        ASSERT_TRUE(Car());
    }
    // Asked from the mode at each call, because an upgrade puts another object in its place; a
    // pointer kept from before then means the old car.
    CarDock* Car() { return Mode()->PlayerCar.Get(); }
    /// A free turret of the kind at the level, hitched to the car and reeled in.
    TurretDock* Hitch(int type = 1, int level = 1) {
        // The new turret goes to the end of the chain, so the order of the calls is the order
        // behind the car. The 40 frames let the towing settle before a test measures or damages
        // something.
        TurretDock* t = Mode()->SpawnTurret(*TurretSetting::Asset()->GetTurretByTypeAndLevel(type, level));
        Car()->AddTurret(t);
        Step(40);
        return t;
    }
    static CreatureHealthModule& Health(CreatureDock* d) { return *d->GetModule<CreatureHealthModule>(); }
    std::vector<ToolBoxDock*> LiveBoxes() {
        std::vector<ToolBoxDock*> boxes;
        RT().FindObjectsOfType(boxes);
        return boxes;
    }
};

TEST_F(BattleVehicleTest, AToolBoxIsWorthItsPileAndCountsOnceWhenTheCarComesNear) {
    // An amount of zero makes no box at all, not an empty one.
    EXPECT_EQ(Mode()->SpawnToolBox(0, {0, 0, 0}), nullptr);
    EXPECT_TRUE(LiveBoxes().empty());

    // The picture follows the amount: small up to 2, medium up to 9, large from 10.
    auto setting = TestSupport::EditSetting<GameSetting>([](GameSetting& s) {
        s.steelSprite = {"Sprite/Vehicle/ToolBoxClosed", "Sprite/Vehicle/ToolBoxOpen",
                         "Sprite/Vehicle/ToolBoxPile"};
    });
    // The amounts sit on both sides of each limit: 2 takes picture 0, 3 and 9 take picture 1, and
    // 10 takes picture 2.
    for (auto [num, pick] : {std::pair{2, 0}, {3, 1}, {9, 1}, {10, 2}}) {
        ToolBoxDock* box = Mode()->SpawnToolBox(num, {30, 30, 0});
        ASSERT_TRUE(box);
        auto expected =
            GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(setting->steelSprite[pick], true);
        EXPECT_EQ(box->spriteRenderer->sprite, expected) << num;
        // Removed before a frame has run, so the car cannot collect it and change the counts read
        // below.
        Mode()->DespawnToolBox(box->GetSceneObject());
    }

    const int held = Mode()->ToolBox.Value();
    const int collected = Mode()->totalCollectedToolBox;
    const glm::vec3 ahead = Car()->GetTransform().Position() + Car()->GetTransform().Up() * 2.0f;
    ToolBoxDock* box = Mode()->SpawnToolBox(4, ahead);
    ASSERT_TRUE(box);
    const glm::vec3 at = box->GetTransform().Position();
    // The box may land up to half a unit from the requested point on each axis, so the position is
    // not compared exactly.
    EXPECT_LE(std::abs(at.x - ahead.x), 0.5f);
    EXPECT_LE(std::abs(at.y - ahead.y), 0.5f);
    int frames = 0;
    // The limit of 120 frames turns a box that is never caught into a failed check below instead
    // of an endless loop.
    while (!box->caught && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(box->caught) << "the car drove up to it";
    box->Collect(); // already on its way: nothing more
    Step(60);
    // Exactly 4 more, not 8: the extra Collect call during the flight must not count the pile
    // twice.
    EXPECT_EQ(Mode()->ToolBox.Value(), held + 4);
    EXPECT_EQ(Mode()->totalCollectedToolBox, collected + 4);
    EXPECT_FALSE(box->GetSceneObject()->ActiveSelf()) << "back in the pool";
}

TEST_F(BattleVehicleTest, ADelayedBoxIgnoresTheCarUntilItsTimeThenFliesFromAnywhere) {
    const int held = Mode()->ToolBox.Value();
    // Placed right on the car, so that the delay alone can keep it from being caught.
    ToolBoxDock* box = Mode()->SpawnToolBox(3, Car()->GetTransform().Position());
    box->SetCollectDealy(1.0f);
    // 50 frames are about 0.83 s, still short of the 1 s delay.
    Step(50);
    EXPECT_FALSE(box->caught) << "under the car but not yet collectable";
    box->GetTransform().SetPosition(Car()->GetTransform().Position() + glm::vec3(40, 0, 0));
    // 70 frames in all are about 1.17 s, past the delay, and at 40 units away nearness cannot be
    // the cause.
    Step(20);
    EXPECT_TRUE(box->caught) << "collected from far away once the delay is over";
    Step(60);
    EXPECT_EQ(Mode()->ToolBox.Value(), held + 3);
}

TEST_F(BattleVehicleTest, RecyclingTakesTheTurretsBackLastFirstAndTheirBoxesFlyTogether) {
    TurretDock* first = Hitch();
    TurretDock* middle = Hitch();
    TurretDock* last = Hitch();
    const float gap = GameSetting::Asset()->recycleTurretTime;
    const float start = GameController::GameTime();
    Car()->RecycleTurret();
    // Checked before a frame has run: the first removal happens inside the call and the others
    // wait for their turn.
    EXPECT_FALSE(last->GetSceneObject()->ActiveSelf()) << "the last one goes at once";
    EXPECT_TRUE(middle->GetSceneObject()->ActiveSelf());

    // -1 means not gone yet. The time is noted once, on the first frame that finds the turret
    // inactive.
    std::vector<float> gone(3, -1.0f);
    TurretDock* turrets[] = {first, middle, last};
    for (int f = 0; f < 60; ++f) {
        for (int i = 0; i < 3; ++i)
            if (gone[i] < 0 && !turrets[i]->GetSceneObject()->ActiveSelf())
                gone[i] = GameController::GameTime();
        Step();
    }
    // Removal runs from the back: last at 0, middle after one gap, first after two. The tolerance
    // of 2.5 frames covers the rounding of times to whole frames.
    EXPECT_NEAR(gone[1] - start, gap, 2.5f / 60);
    EXPECT_NEAR(gone[0] - start, 2 * gap, 2.5f / 60);
    EXPECT_TRUE(Car()->TurretList->empty());

    auto boxes = LiveBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (ToolBoxDock* box : boxes) {
        EXPECT_EQ(box->num, first->Data->resourceCost);
        // Three turrets give start + 3 gaps + 1 s for every box. The box dropped at the start
        // waits that whole time, the one dropped two gaps later waits one gap + 1 s, so they leave
        // at the same moment.
        EXPECT_NEAR(box->collectTime, start + 3 * gap + 1.0f, 2.0f / 60) << "all start their flight together";
        EXPECT_FALSE(box->caught);
    }
}

TEST_F(BattleVehicleTest, TheOKeyRecyclesInEveryState) {
    Hitch();
    Mode()->Pause();
    Input()->InjectKeyPress(Engine::KeyCode::O);
    // Three frames are enough because a chain of one turret is taken back at once, without waiting
    // for a gap.
    Step(3);
    EXPECT_TRUE(Car()->TurretList->empty());
}

TEST_F(BattleVehicleTest, UpgradingTheCarHandsTheWholeChainToTheNewCar) {
    TurretDock* a = Hitch();
    TurretDock* b = Hitch();
    CarDock* old = Car();
    Health(old).SetHealth(100);
    const int oldMax = old->Data->maxHealth;
    old->GetTransform().SetPosition({2, 3, 0});
    auto turretList = old->TurretList;

    // The checks down to the team list run without a frame in between, so the handover has to be
    // complete when Upgrade returns.
    old->Upgrade(2);
    CarDock* fresh = Car();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->Data->level, 2);
    EXPECT_FALSE(old->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(fresh->TurretList, turretList) << "the very same list";
    // The chain is linked twice, through the docks (Head, Previous) and through their drag modules
    // (Next, Previous). Both have to point to the new car, or the turrets would belong to one car
    // and be towed by another.
    EXPECT_EQ(a->Head.Get(), fresh);
    EXPECT_EQ(b->Head.Get(), fresh);
    EXPECT_EQ(a->Previous.Get(), fresh);
    EXPECT_EQ(fresh->GetModule<ActorDragModule>()->Next, a->GetModule<ActorDragModule>());
    EXPECT_EQ(a->GetModule<ActorDragModule>()->Previous, fresh->GetModule<ActorDragModule>());
    // Half of the health the old car was missing is given back, measured by the old maximum and in
    // whole numbers: with a maximum of 301 that is 100 + 201 / 2 = 200.
    EXPECT_EQ(Health(fresh).Health(), 100 + (oldMax - 100) / 2);
    EXPECT_FLOAT_EQ(fresh->Energy(), fresh->Data->energy) << "a full pool";
    EXPECT_EQ(glm::vec2(fresh->GetTransform().Position()), glm::vec2(2, 3));
    // The team must hold the new car once and the old one not at all, so that a replaced car does
    // not stay listed.
    auto& team = Mode()->TeamDict[1];
    EXPECT_EQ(std::count_if(team.begin(), team.end(), [&](auto& r) { return r.Get() == fresh; }), 1);
    EXPECT_EQ(std::count_if(team.begin(), team.end(), [&](auto& r) { return r.Get() == old; }), 0);

    Step(30);
    const float gapToA = glm::distance(glm::vec2(fresh->tailPos->GetTransform().Position()),
                                       glm::vec2(a->tailPos->GetTransform().Position()));
    // Tail to tail the distance equals the turret's axis length, which holds after 30 frames only
    // if the turret follows the new car.
    EXPECT_NEAR(gapToA, a->GetModule<ActorDragModule>()->axisLength, 1e-3f) << "the new car tows";
}

TEST_F(BattleVehicleTest, UpgradingTurretsReplacesThemInPlaceOrHealsThoseAtTheTop) {
    TurretDock* low = Hitch(1, 1);
    // Already at the highest level of its type, and placed in the middle so that both of its
    // neighbours are replaced around it.
    TurretDock* top = Hitch(2, TurretSetting::Asset()->GetMaxLevel(2));
    TurretDock* tail = Hitch(1, 1);
    Health(low).SetHealth(50);
    Health(top).SetHealth(101);
    const int lowMax = low->Data->maxHealth;
    const int topMax = top->Data->maxHealth;

    Car()->UpgradeTurret(2);
    // Read from the list by position, since the earlier pointer still names the turret that was
    // replaced.
    TurretDock* fresh = (*Car()->TurretList)[0].Get();
    ASSERT_NE(fresh, low);
    EXPECT_EQ(fresh->Data->level, 2);
    EXPECT_EQ(Mode()->TeamDict[1].size(), 4u)
        << "car and three turrets: the old ones went back (and may be reused)";
    EXPECT_EQ(Health(fresh).Health(), 50 + (lowMax - 50) / 2);
    EXPECT_EQ(fresh->Previous.Get(), Car());
    EXPECT_EQ(fresh->Next.Get(), top);
    EXPECT_EQ(top->Previous.Get(), fresh);
    EXPECT_EQ(Car()->GetModule<ActorDragModule>()->Next, fresh->GetModule<ActorDragModule>());

    EXPECT_EQ((*Car()->TurretList)[1].Get(), top) << "at its top level it keeps its place";
    // It cannot rise further, so it gets half of its missing health instead: at a maximum of 200
    // that would be 101 + 99 / 2 = 150.
    EXPECT_EQ(Health(top).Health(), 101 + (topMax - 101) / 2);
    // Not compared with the old tail pointer, because a turret that went back may be handed out
    // again as a replacement.
    TurretDock* freshTail = (*Car()->TurretList)[2].Get();
    (void)tail;
    EXPECT_EQ(freshTail->Data->level, 2);
    EXPECT_EQ(freshTail->Previous.Get(), top);
    EXPECT_EQ(top->Next.Get(), freshTail);
}

TEST_F(BattleVehicleTest, AHealerRepairsItsLivingNeighboursOnceASecond) {
    TurretDock* healer = Hitch(3, 1);
    TurretDock* behind = Hitch(1, 1);
    // Set after both turrets are hitched, as the healer is already at work during the 40 frames of
    // the second Hitch.
    Health(Car()).SetHealth(200);
    Health(behind).SetHealth(behind->Data->maxHealth - 5);
    const int rate = healer->Data->healRate;
    // Just over one second. Depending on where the healer's timer stands, one or two heals fall
    // into it, hence the range from one to two times the rate.
    Step(61);
    EXPECT_GE(Health(Car()).Health(), 200 + rate) << "the car in front";
    EXPECT_LE(Health(Car()).Health(), 200 + 2 * rate);
    EXPECT_EQ(Health(behind).Health(), behind->Data->maxHealth) << "capped at full";

    const int carHealth = Health(Car()).Health();
    // The two health readings must be equal although the healer has another full second to act.
    Car()->IsDead = true; // a dead neighbour is skipped
    Step(61);
    EXPECT_EQ(Health(Car()).Health(), carHealth);
    Car()->IsDead = false;
}

TEST_F(BattleVehicleTest, ATimedTurretDiesAfterItsEnergyRunsOut) {
    TurretDock* turret = Hitch();
    auto* energy = turret->AddModule<TurretEnergyModule>();
    energy->Init({});
    energy->SetEnable(true);
    EXPECT_EQ(energy->Energy(), 10);
    // Five seconds at 60 frames each use about 5 of the 10 energy; the tolerance of 1 allows for
    // the moment of the last count.
    Step(60 * 5);
    EXPECT_NEAR(energy->Energy(), 5, 1);
    // Eleven seconds in all, one more than the energy lasts.
    Step(60 * 6);
    EXPECT_TRUE(Car()->TurretList->empty()) << "unhooked when the energy was gone";
    EXPECT_FALSE(turret->GetSceneObject()->ActiveSelf());
}

TEST_F(BattleVehicleTest, ATurretKilledInTheChainIsUnhooked) {
    TurretDock* a = Hitch();
    TurretDock* b = Hitch();
    TurretDock* c = Hitch();
    Health(b).TakeHurt(100000);
    Step();
    ASSERT_EQ(Car()->TurretList->size(), 2u);
    // The neighbours of the removed turret have to be joined in both directions, or the chain
    // would break at the gap.
    EXPECT_EQ(a->Next.Get(), c);
    EXPECT_EQ(c->Previous.Get(), a);
    EXPECT_FALSE(b->GetSceneObject()->ActiveSelf());
}

TEST_F(BattleVehicleTest, TheCarsDeathLosesTheBattle) {
    Health(Car()).TakeHurt(1000000);
    Step(2);
    EXPECT_FALSE(Mode()->isWin);
    // A false isWin could also mean that the battle is still undecided, so the state has to have
    // left Gaming as well.
    EXPECT_NE(Controller().State(), GameState::Gaming);
}

} // namespace
