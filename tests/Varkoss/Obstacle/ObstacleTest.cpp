/*
 * Puts obstacles into a running battle and checks what they do to creatures that meet them:
 * slowing, contact damage, and what is left behind when one is destroyed. The fixture starts the
 * battle and turns enemy spawning off, and most tests then add obstacles through Place. Two tests
 * run real frames, so that movement itself brings the contact and speed is measured as distance
 * per frame. Others raise the trigger events by hand through Touch and look at the result without
 * running a frame in between, so nothing has moved by the time they check.
 */
#include "BattleFixture.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Resources/Template.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/RecordFind.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Obstacle/LevelObstacles.h"
#include "Varkoss/Obstacle/ObstacleDock.h"
#include "Varkoss/Vehicle/ActorMoveModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/ItemDock.h"

using namespace Varkoss;

namespace {

// These ids are looked up in the obstacle list of the ObstacleSetting asset. If a row is
// renumbered there, Record reports the missing id.
constexpr int BARRICADE = 1;
constexpr int CRATE = 2;
constexpr int BARREL = 3;
constexpr int MUD = 4;
// The enemy ids are looked up in EnemySetting. The mud test expects the first to be slowed and the
// second to keep its speed.
constexpr int CHASER = 101;
constexpr int FLIER = 201;

class ObstacleTest : public TestSupport::BattleTest {
protected:
    // Spawning can be switched off only once StartBattle has succeeded, because the flag sits on
    // the running mode. The frame after it lets the battle settle before a test places anything.
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(StartBattle(1));
        Mode()->isSpawnEnemy = false;
        Step();
    }
    // googletest runs this even when an assertion in SetUp failed, so the mode or its pool may not
    // exist. The pool goes first and gets a frame of its own before the base fixture takes the
    // battle down.
    void TearDown() override {
        if (ClassicMode* mode = Mode(); mode && mode->Pool) {
            mode->Pool->Destroy();
            Step();
        }
        BattleTest::TearDown();
    }

    // Returns a copy, so a test can change a field, as the crate test does with itemType, without
    // altering the shared table. A missing id fails the test but still yields a default record,
    // since a fatal assertion cannot be used in a function that returns a value.
    static ObstacleData Record(int id) {
        const ObstacleData* data = RecordFind::ByID(ObstacleSetting::Asset()->obstacleList, id);
        EXPECT_NE(data, nullptr) << id;
        return data ? *data : ObstacleData{};
    }
    ObstacleDock* Place(const ObstacleData& record, glm::vec2 at) {
        return LevelObstacles::Place(record, at, *Mode());
    }
    /// A creature that drives forward at 4 units a second, with 1000 health, far from the rest.
    CreatureDock* MakeWalker() {
        // The template is kept in a member so that it lives as long as the test that uses the
        // creature made from it.
        m_template = Engine::Template::FromJson(Engine::Json::parse(R"({
            "name": "Walker", "layer": "Player",
            "components": [{"type": "CreatureDock", "DefaultModule": [10, 12]}, {"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.3}]})"),
                                                "Test/Walker");
        Engine::SceneObject* obj = Engine::Instantiate(*m_template);
        auto* dock = obj->GetComponent<CreatureDock>();
        auto record = std::make_shared<CreatureData>();
        record->maxHealth = 1000;
        record->moveSpeed = 4.0f;
        // Team 1 keeps the walker out of team 2, where ClearField looks for enemies.
        dock->TeamID = 1;
        dock->Init({std::static_pointer_cast<CreatureData>(record)});
        obj->GetTransform().SetPosition({-9.0f, -16.0f, 0.0f});
        return dock;
    }
    // Stands in for the physics step: it raises the obstacle's own enter or exit event with the
    // creature's collider as the other party. The effect must be there when this returns, as the
    // callers check it at once. The obstacle needs a CollisionHandler2D and the creature a
    // Collider2D.
    static void Touch(ObstacleDock* obstacle, CreatureDock* by, bool begin) {
        auto* handler = obstacle->GetSceneObject()->GetComponent<CollisionHandler2D>();
        auto* collider = by->GetSceneObject()->GetComponent<Engine::Collider2D>();
        (begin ? handler->TriggerEnterEvent : handler->TriggerExitEvent).Raise(collider);
    }
    // Items that are inactive in the hierarchy are left out, so the result counts only what is
    // present in the battle.
    std::vector<ItemDock*> ActiveItems() {
        std::vector<ItemDock*> items, out;
        RT().FindObjectsOfType(items);
        for (ItemDock* i : items)
            if (i->GetSceneObject()->ActiveInHierarchy()) out.push_back(i);
        return out;
    }
    /// The wave's own enemies leave; the car stands still at `carAt` without turrets.
    void ClearField(glm::vec2 carAt, bool carDrives) {
        // The enemies are gathered first, so that TeamDict[2] is not being walked while
        // DespawnEnemy runs. The cast gives null for an empty reference or a member that is no
        // enemy, and both are skipped.
        std::vector<EnemyDock*> present;
        for (auto& ref : Mode()->TeamDict[2])
            if (auto* e = dynamic_cast<EnemyDock*>(ref.Get())) present.push_back(e);
        for (auto* e : present)
            Mode()->DespawnEnemy(e);
        CarDock* car = Mode()->PlayerCar.Get();
        ASSERT_NE(car, nullptr);
        car->RemoveAllTurret();
        car->SetEnabled(carDrives);
        car->GetTransform().SetPosition(glm::vec3(carAt, 0.0f));
        // At angle 0 the car drives towards larger y, which the mud pool test relies on.
        car->GetTransform().SetEulerZ(0.0f);
        Step();
    }
    /// How far `dock` goes in one frame.
    float StepLength(ActorDock& dock) {
        // This is the straight distance in x and y, so it is never negative and says nothing about
        // direction. Each call advances the battle by one frame.
        const glm::vec2 from(dock.GetTransform().Position());
        Step();
        return glm::distance(from, glm::vec2(dock.GetTransform().Position()));
    }
    std::shared_ptr<Engine::Template> m_template;
};

// An enemy walks left along y = 0.5 to the car, through a mud pool (x within ±1.15) on the way.
TEST_F(ObstacleTest, MudHalvesAGroundEnemyWhileItWadesThroughButNotAFlier) {
    struct Case {
        int id;
        float factorInMud;
    };
    for (Case c : {Case{CHASER, 0.5f}, Case{FLIER, 1.0f}}) {
        ClearField({-10.0f, 0.5f}, false);
        ObstacleDock* mud = Place(Record(MUD), {0.0f, 0.5f});
        ASSERT_NE(mud, nullptr);
        const EnemyData* data = EnemySetting::Asset()->GetDataByID(c.id);
        ASSERT_NE(data, nullptr);
        // The enemy gets a clone, so the row in the shared asset is not the object handed to
        // SpawnEnemy and Init.
        auto record = data->Clone();
        EnemyDock* enemy = Mode()->SpawnEnemy(*record);
        ASSERT_NE(enemy, nullptr);
        enemy->Init({record});
        enemy->GetTransform().SetPosition(glm::vec3(7.0f, 0.5f, 0.0f));
        // The distance expected in one frame at 60 frames a second; a moveSpeed of 3 would give
        // 0.05.
        const float speed = enemy->Data->moveSpeed * (1.0f / 60.0f);

        std::vector<float> before, inside, after;
        // The limit is 720 frames, or 12 seconds. An enemy that gets stuck ends the loop there and
        // leaves a list empty, which the assertion after the loop reports.
        for (int i = 0; i < 60 * 12 && enemy->GetTransform().Position().x > -5.0f; ++i) {
            // The position is read before StepLength moves the enemy, so each step is filed under
            // the place where it began.
            const float x = enemy->GetTransform().Position().x;
            const float step = StepLength(*enemy);
            // The three windows keep clear of the mud's edges at x = 1.15 and -1.15, so frames in
            // which the contact begins or ends do not blur the averages.
            if (x < 4.5f && x > 2.5f) before.push_back(step);
            if (x < 0.5f && x > -0.5f) inside.push_back(step);
            if (x < -2.5f && x > -4.5f) after.push_back(step);
        }
        ASSERT_FALSE(before.empty() || inside.empty() || after.empty()) << c.id << " did not cross";
        auto mean = [](const std::vector<float>& v) {
            float sum = 0.0f;
            for (float f : v)
                sum += f;
            return sum / static_cast<float>(v.size());
        };
        EXPECT_NEAR(mean(before), speed, 0.05f * speed) << c.id;
        // With factor 0.5 the mean must lie between 0.45 and 0.55 of full speed, so an enemy that
        // is not slowed cannot pass by tolerance.
        EXPECT_NEAR(mean(inside), speed * c.factorInMud, 0.05f * speed) << c.id;
        EXPECT_NEAR(mean(after), speed, 0.05f * speed) << c.id << ": full speed once out of the mud";
        // Both must go before the next case, or the flier would share the field with the chaser
        // and cross two pools.
        Mode()->DespawnEnemy(enemy);
        Mode()->Pool->Despawn(mud->GetSceneObject());
    }
}

// The car drives up x = 0 from y = -3 across two mud pools laid one over the other at y = 0.5.
TEST_F(ObstacleTest, TheCarDrivesAtAQuarterThroughTwoMudPoolsThenAtFullSpeed) {
    ClearField({0.0f, -3.5f}, true);
    CarDock* car = Mode()->PlayerCar.Get();
    auto* move = car->GetModule<CarMoveModule>();
    ASSERT_NE(move, nullptr);
    Place(Record(MUD), {0.0f, 0.5f});
    Place(Record(MUD), {0.0f, 0.5f});
    // The car is still about 4 units below the centre of the pools here, so this frame gives the
    // unslowed step as a baseline.
    const float full = StepLength(*car);
    // The loops below end only when the car gets far enough, so a car that does not move has to
    // stop the test here.
    ASSERT_GT(full, 0.0f);
    while (car->GetTransform().Position().y < 0.5f)
        Step();
    EXPECT_EQ(move->Slows().Count(), 2);
    // Each pool halves the speed, and 0.5 * 0.5 leaves 0.25 of it.
    EXPECT_NEAR(StepLength(*car), full * 0.25f, 0.02f * full);
    while (car->GetTransform().Position().y < 3.0f)
        Step();
    EXPECT_EQ(move->Slows().Count(), 0);
    EXPECT_NEAR(StepLength(*car), full, 0.02f * full) << "full speed once out";
}

// The contact is begun by hand and never ended, so only the obstacle's own destruction can release
// the car. The barricade stands far from the car, which keeps real contacts out of the count.
TEST_F(ObstacleTest, AnObstacleThatGoesLetsGoOfWhatItSlowed) {
    ClearField({-10.0f, 0.5f}, false);
    CarDock* car = Mode()->PlayerCar.Get();
    auto* move = car->GetModule<CarMoveModule>();
    ObstacleData record = Record(BARRICADE);
    ObstacleDock* barricade = Place(record, {-8.0f, -12.0f});
    ASSERT_NE(barricade, nullptr);
    Touch(barricade, car, true);
    EXPECT_EQ(move->Slows().Count(), 1);
    // A hit of the full maxHealth destroys the barricade in one call, and it must be inactive and
    // have released the car before any further frame.
    barricade->GetModule<CreatureHealthModule>()->TakeHurt(record.maxHealth);
    ASSERT_FALSE(barricade->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(move->Slows().Count(), 0) << "no contact end comes from a destroyed obstacle";
}

// Nothing is placed by this test, so the obstacles found are those the map made itself. Equal
// counts rule out extra ones, and each entry needs an obstacle with its id at its position.
TEST_F(ObstacleTest, TheMapPlacesItsListedObstacles) {
    std::vector<ObstacleDock*> obstacles;
    RT().FindObjectsOfType(obstacles);
    auto* list = Mode()->GameMap->GetComponent<LevelObstacles>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->obstacleList.empty());
    EXPECT_EQ(obstacles.size(), list->obstacleList.size());
    for (const LevelObstacleData& entry : list->obstacleList) {
        const bool found = std::any_of(obstacles.begin(), obstacles.end(), [&](ObstacleDock* o) {
            return o->Data && o->Data->id == entry.id &&
                   glm::length(glm::vec2(o->GetTransform().Position()) - entry.pos) < 1e-4f;
        });
        EXPECT_TRUE(found) << entry.id;
    }
}

// Slows multiply: 4 becomes 2 in the mud and 1 with the wire as well. Leaving the wire gives back
// 4 and not 2, although the mud contact has not ended, so one exit clears every slow.
TEST_F(ObstacleTest, TwoSlowingObstaclesQuarterTheSpeedUntilEitherIsLeft) {
    CreatureDock* walker = MakeWalker();
    auto* move = walker->GetModule<ActorMoveModule>();
    ASSERT_FLOAT_EQ(move->Speed, 4.0f);
    ObstacleDock* mud = Place(Record(MUD), {-9.0f, -15.0f});
    ObstacleDock* wire = Place(Record(BARRICADE), {-9.0f, -17.0f});
    Touch(mud, walker, true);
    EXPECT_FLOAT_EQ(move->Speed, 2.0f);
    Touch(wire, walker, true);
    EXPECT_FLOAT_EQ(move->Speed, 1.0f);
    Touch(wire, walker, false);
    EXPECT_FLOAT_EQ(move->Speed, 4.0f);
}

// A contact that begins during a pause neither hurts nor slows, and it is not made up for later:
// after Continue the loss is that of one contact. The expected loss drops the fraction, so an
// atkRate of 12.5 would leave 988 of 1000.
TEST_F(ObstacleTest, ContactHurtsOnceAndNothingWhilePaused) {
    CreatureDock* walker = MakeWalker();
    const ObstacleData barrel = Record(BARREL);
    ASSERT_GT(barrel.atkRate, 0.0f);
    ObstacleDock* obstacle = Place(barrel, {-8.0f, -16.0f});
    ObstacleDock* mud = Place(Record(MUD), {-10.0f, -16.0f});
    auto* health = walker->GetModule<CreatureHealthModule>();
    auto* move = walker->GetModule<ActorMoveModule>();

    Mode()->Pause();
    Touch(obstacle, walker, true);
    Touch(mud, walker, true);
    EXPECT_EQ(health->Health(), 1000);
    EXPECT_FLOAT_EQ(move->Speed, 4.0f);
    Mode()->Continue();
    Touch(obstacle, walker, true);
    EXPECT_EQ(health->Health(), 1000 - static_cast<int>(barrel.atkRate));
}

TEST_F(ObstacleTest, DestroyedObstacleLeavesTheItemItsItemTypeNames) {
    struct Case {
        int itemType;
        bool drops;
    };
    // Type 0 means no drop, 1 names an item, and 99 shows that an unknown type drops nothing.
    for (Case c : {Case{0, false}, Case{1, true}, Case{99, false}}) {
        ObstacleData record = Record(CRATE);
        record.itemType = c.itemType;
        ObstacleDock* crate = Place(record, {5.0f, -14.0f});
        ASSERT_NE(crate, nullptr);
        // Counted anew for each case, because the item dropped by an earlier case may still be
        // lying there.
        const size_t before = ActiveItems().size();
        crate->GetModule<CreatureHealthModule>()->TakeHurt(record.maxHealth);
        EXPECT_FALSE(crate->GetSceneObject()->ActiveSelf()) << c.itemType;
        const std::vector<ItemDock*> items = ActiveItems();
        ASSERT_EQ(items.size(), before + (c.drops ? 1 : 0)) << c.itemType;
        if (c.drops) {
            // The last item found is taken to be the new one; its type and position are then
            // checked against the crate's.
            ItemDock* item = items.back();
            EXPECT_EQ(item->Data.type, 1);
            EXPECT_LT(glm::length(glm::vec2(item->GetTransform().Position()) - glm::vec2(5.0f, -14.0f)),
                      1e-4f);
        }
    }
}

} // namespace
