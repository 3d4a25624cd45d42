/*
 * Builds chains of turrets behind a car and checks how they are hitched, dragged, reeled in and
 * unlinked. Each link's drag module holds axisLength, the hitch distance in force now, while
 * GetAxisLength gives the natural one. Adding a turret starts it with a longer axisLength, and a
 * queued task shortens that frame by frame to the natural length. The chain is held twice, as
 * references between docks and as pointers between drag modules, and both have to agree after a
 * link leaves.
 */
#include "GameBase/TaskQueueManager.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "VehicleFixture.h"

using namespace Varkoss;
using namespace VehicleTest;

namespace {

class TowingChainTest : public VehicleFixture {
protected:
    /// A car towing `n` gun turrets, every reel-in finished.
    CarDock* CarWithTurrets(int n) {
        CarDock* car = SpawnCar();
        for (int i = 0; i < n; ++i) {
            TurretDock* t = SpawnTurret();
            car->AddTurret(t);
        }
        // All the turrets are added before the first frame, so their reel-ins queue up. Three
        // turrets get 120 frames for roughly 60 frames of pulling.
        Step(40 * n); // each reel-in takes about 20 frames, one after another
        return car;
    }
    static float Gap(const Engine::Ref<Engine::SceneObject>& front,
                     const Engine::Ref<Engine::SceneObject>& back) {
        // Measured between tail markers, not object positions, because axisLength is a
        // tail-to-tail distance. Depth is dropped.
        glm::vec3 d = Tail(front) - Tail(back);
        return glm::length(glm::vec2(d));
    }
};

TEST_F(TowingChainTest, AStraightChainKeepsEachTurretItsHitchDistanceBehind) {
    CarDock* car = CarWithTurrets(3);
    ASSERT_EQ(car->TurretList->size(), 3u);
    Step(60);
    Engine::Ref<Engine::SceneObject> front = car->tailPos;
    for (auto& ref : *car->TurretList) {
        TurretDock* turret = ref.Get();
        auto* drag = turret->GetModule<ActorDragModule>();
        // Without this, a zero length would let the two checks below pass on a chain collapsed
        // into one point.
        ASSERT_GT(drag->axisLength, 0.5f) << "the natural hitch distance is the head-to-tail length";
        EXPECT_NEAR(drag->axisLength, drag->GetAxisLength(), 1e-4f);
        EXPECT_NEAR(Gap(front, turret->tailPos), drag->axisLength, 1e-3f);
        EXPECT_NEAR(turret->GetTransform().Position().x, 0.0f, 1e-3f) << "in line behind the car";
        EXPECT_NEAR(Heading(turret->GetTransform()), 0.0f, 0.01f);
        // The next turret is measured against this one, its direct leader, and not against the
        // car.
        front = turret->tailPos;
    }
    EXPECT_GT(car->GetTransform().Position().y, 3.0f) << "the car kept driving";
}

TEST_F(TowingChainTest, ATurretCloserThanItsHitchOnlyTurnsTowardsItsLeader) {
    CarDock* car = CarWithTurrets(1);
    TurretDock* turret = car->TurretList->front().Get();
    auto* drag = turret->GetModule<ActorDragModule>();
    // Put the turret off to the side, nearer than its hitch distance.
    const glm::vec3 carTail = Tail(car->tailPos);
    turret->GetTransform().SetPosition(carTail + glm::vec3(0.5f, -0.3f, 0.0f));
    const glm::vec3 before = Tail(turret->tailPos);
    ASSERT_LT(Gap(car->tailPos, turret->tailPos), drag->axisLength);
    // Called directly instead of stepping, so the car stays where it is and the turret's change
    // comes from the drag alone. The tail must hold still while the turret's up swings onto the
    // line to the car's tail.
    car->GetModule<ActorDragModule>()->DragNext();
    EXPECT_NEAR(glm::distance(Tail(turret->tailPos), before), 0.0f, 1e-4f) << "not pushed";
    const glm::vec3 toLeader = glm::normalize(carTail - Tail(turret->tailPos));
    EXPECT_NEAR(glm::dot(turret->GetTransform().Up(), toLeader), 1.0f, 1e-4f) << "but it points at the hitch";
}

TEST_F(TowingChainTest, RemovingTheMiddleTurretLetsTheLastFollowTheFirst) {
    CarDock* car = CarWithTurrets(3);
    // All three are fetched before the removal, since the last turret's index drops from 2 to 1
    // afterwards.
    TurretDock* first = (*car->TurretList)[0].Get();
    TurretDock* middle = (*car->TurretList)[1].Get();
    TurretDock* last = (*car->TurretList)[2].Get();
    car->RemoveTurret(middle);

    ASSERT_EQ(car->TurretList->size(), 2u);
    EXPECT_FALSE(middle->GetSceneObject()->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(first->Next.Get(), last);
    EXPECT_EQ(last->Previous.Get(), first);
    // The drag modules keep their own links beside those of the docks, so the gap has to be closed
    // in both.
    EXPECT_EQ(first->GetModule<ActorDragModule>()->Next, last->GetModule<ActorDragModule>());
    EXPECT_EQ(last->GetModule<ActorDragModule>()->Previous, first->GetModule<ActorDragModule>());
    EXPECT_EQ(Mode().TeamDict[1].size(), 3u) << "car, first and last";

    // A frame lasts about 0.0167 s and a physics step 0.02 s, so one frame might pass without a
    // step; two cannot.
    Step(2);
    EXPECT_NEAR(Gap(first->tailPos, last->tailPos), last->GetModule<ActorDragModule>()->axisLength, 1e-3f)
        << "snapped up behind the first at the next physics step";

    car->RemoveTurret(middle); // not in the list any more
    EXPECT_EQ(car->TurretList->size(), 2u);
}

TEST_F(TowingChainTest, ANewTurretIsPlacedBehindItsLeaderAndReeledInWithoutTakingDamage) {
    CarDock* car = SpawnCar();
    TurretDock* turret = SpawnTurret();
    car->AddTurret(turret);
    const float spawnDistance = GameSetting::Asset()->spawnTurretDistance;
    EXPECT_NEAR(glm::distance(turret->GetTransform().Position(), car->GetTransform().Position()),
                spawnDistance, 1e-4f);
    EXPECT_EQ(turret->Head.Get(), car);
    EXPECT_EQ(turret->Previous.Get(), car);
    EXPECT_EQ(turret->PosIndex, 0);
    EXPECT_EQ(turret->TeamID, 1);

    auto* drag = turret->GetModule<ActorDragModule>();
    auto* health = turret->GetModule<CreatureHealthModule>();
    const float natural = drag->GetAxisLength();
    const float start = drag->axisLength;
    ASSERT_GT(start, natural) << "held where it was placed";
    EXPECT_FALSE(health->Enable());
    const int full = health->Health();
    health->TakeHurt(10);
    EXPECT_EQ(health->Health(), full) << "no damage while being reeled in";

    // The pull speeds up: each frame's step is larger than the one before.
    std::vector<float> lengths{drag->axisLength};
    int frames = 0;
    // The pull may overshoot on its last step; the hitch is then set to its length exactly.
    while (std::abs(drag->axisLength - natural) > 1e-5f && frames < 100) {
        Step();
        ++frames;
        lengths.push_back(drag->axisLength);
    }
    // Also fails when the loop above stopped at its cap of 100 frames without reaching the natural
    // length.
    EXPECT_LE(frames, 25);
    // Compares each frame's shortening with the previous one: at i = 3, the drop from entry 2 to 3
    // against the drop from 1 to 2. The first pull is left out, and so are the last two entries,
    // where the length may overshoot and is then set exactly.
    for (size_t i = 3; i + 2 < lengths.size(); ++i)
        EXPECT_GT(lengths[i - 1] - lengths[i], lengths[i - 2] - lengths[i - 1] - 1e-6f);
    Step(2);
    EXPECT_TRUE(health->Enable()) << "hittable once hitched";
    health->TakeHurt(10);
    EXPECT_EQ(health->Health(), full - 10);
}

TEST_F(TowingChainTest, TurretsAreReeledInOneAfterAnother) {
    CarDock* car = SpawnCar();
    TurretDock* a = SpawnTurret();
    TurretDock* b = SpawnTurret();
    car->AddTurret(a);
    car->AddTurret(b);
    EXPECT_EQ(b->Previous.Get(), a);
    EXPECT_EQ(b->PosIndex, 1);
    // No frame has run yet, so both reel-ins are still counted under the one queue name.
    EXPECT_EQ(GameBase::TaskQueueManager::Instance()->TaskCount("AddTurret"), 2u);
    auto* da = a->GetModule<ActorDragModule>();
    auto* db = b->GetModule<ActorDragModule>();
    const float bStart = db->axisLength;
    // Stops on the frame where the first turret reaches its natural length, so the check below
    // sees the second before its own pull has begun.
    for (int i = 0; i < 100 && std::abs(da->axisLength - da->GetAxisLength()) > 1e-5f; ++i)
        Step();
    EXPECT_FLOAT_EQ(db->axisLength, bStart) << "the second waits for the first";
    Step(40);
    EXPECT_NEAR(db->axisLength, db->GetAxisLength(), 1e-5f);
}

TEST_F(TowingChainTest, ADespawnedLinkForgetsItsNeighboursAndTheyForgetIt) {
    CarDock* car = CarWithTurrets(2);
    TurretDock* first = (*car->TurretList)[0].Get();
    TurretDock* second = (*car->TurretList)[1].Get();
    // Goes straight to the pool instead of through RemoveTurret, so the unlinking has to come from
    // the despawn itself.
    Mode().Pool->Despawn(second->GetSceneObject());
    EXPECT_EQ(second->GetModule<ActorDragModule>()->Previous, nullptr);
    EXPECT_EQ(first->GetModule<ActorDragModule>()->Next, nullptr) << "no pointer left to a pooled link";
    // Lets physics steps drag the shortened chain, which would follow any link left to the pooled
    // turret.
    Step(3);
}

} // namespace
