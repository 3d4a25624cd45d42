#include "BattleFixture.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Resources/Template.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/RecordFind.h"
#include "Varkoss/Obstacle/LevelObstacles.h"
#include "Varkoss/Obstacle/ObstacleDock.h"
#include "Varkoss/Vehicle/ActorMoveModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/ItemDock.h"

using namespace Varkoss;

namespace {

constexpr int BARRICADE = 1;
constexpr int CRATE = 2;
constexpr int BARREL = 3;
constexpr int MUD = 4;

class ObstacleTest : public TestSupport::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(StartBattle(1));
        Mode()->isSpawnEnemy = false;
        Step();
    }
    void TearDown() override {
        if (ClassicMode* mode = Mode(); mode && mode->Pool) {
            mode->Pool->Destroy();
            Step();
        }
        BattleTest::TearDown();
    }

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
        dock->TeamID = 1;
        dock->Init({std::static_pointer_cast<CreatureData>(record)});
        obj->GetTransform().SetPosition({-9.0f, -16.0f, 0.0f});
        return dock;
    }
    static void Touch(ObstacleDock* obstacle, CreatureDock* by, bool begin) {
        auto* handler = obstacle->GetSceneObject()->GetComponent<CollisionHandler2D>();
        auto* collider = by->GetSceneObject()->GetComponent<Engine::Collider2D>();
        (begin ? handler->TriggerEnterEvent : handler->TriggerExitEvent).Raise(collider);
    }
    std::vector<ItemDock*> ActiveItems() {
        std::vector<ItemDock*> items, out;
        RT().FindObjectsOfType(items);
        for (ItemDock* i : items)
            if (i->GetSceneObject()->ActiveInHierarchy()) out.push_back(i);
        return out;
    }
    std::shared_ptr<Engine::Template> m_template;
};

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
    for (Case c : {Case{0, false}, Case{1, true}, Case{99, false}}) {
        ObstacleData record = Record(CRATE);
        record.itemType = c.itemType;
        ObstacleDock* crate = Place(record, {5.0f, -14.0f});
        ASSERT_NE(crate, nullptr);
        const size_t before = ActiveItems().size();
        crate->GetModule<CreatureHealthModule>()->TakeHurt(record.maxHealth);
        EXPECT_FALSE(crate->GetSceneObject()->ActiveSelf()) << c.itemType;
        const std::vector<ItemDock*> items = ActiveItems();
        ASSERT_EQ(items.size(), before + (c.drops ? 1 : 0)) << c.itemType;
        if (c.drops) {
            ItemDock* item = items.back();
            EXPECT_EQ(item->Data.type, 1);
            EXPECT_LT(glm::length(glm::vec2(item->GetTransform().Position()) - glm::vec2(5.0f, -14.0f)),
                      1e-4f);
        }
    }
}

} // namespace
