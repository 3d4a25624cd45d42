/*
 * Places bare targets around a searching creature at the origin and checks which one it picks, how
 * often it looks again and how fast it turns to face its choice. The record drives this: ability
 * codes in order of preference, a maximum range, and a minimum range inside the custom data.
 * Priority and range are tested by calling the search directly, with no frame run; the timing and
 * turning tests step the runtime and let the modules update themselves.
 */
#include "Varkoss/Combat/ActorAimEnemyModule.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "VehicleFixture.h"

#include <limits>

using namespace Varkoss;
using namespace VehicleTest;

namespace {

class SearchAimTest : public VehicleFixture {
protected:
    /// A searching creature of team 1 at the origin with the given record fields.
    CreatureDock* Searcher(const std::string& ability, float aimDistance, const std::string& custom = "") {
        Engine::SceneObject* obj = RT().CreateObject("Searcher");
        auto* dock = obj->AddComponent<CreatureDock>();
        auto record = std::make_shared<CreatureData>();
        record->ability = ability;
        record->aimDistance = aimDistance;
        record->customData = custom;
        record->aimSpeed = 90.0f;
        dock->TeamID = 1;
        // Only the aim module is named, yet Search dereferences the search module, so the tests
        // rely on the aim module bringing it along. The list is filled before Init runs.
        dock->DefaultModule = {ModuleType::ActorAimEnemyModule};
        dock->Init({std::shared_ptr<CreatureData>(record)});
        return dock;
    }
    ActorSearchEnemyModule& Search(CreatureDock* d) { return *d->GetModule<ActorSearchEnemyModule>(); }
};

TEST_F(SearchAimTest, PriorityAndRangeDecideTheTarget) {
    struct Case {
        const char* name;
        std::string ability;
        float aimDistance;
        std::string custom;
        int expected; ///< index into the actors below, -1 for none
    };
    // 0: ground enemy at 3, 1: air enemy at 7, 2: ground enemy at exactly 2, 3: static enemy at
    // exactly 8, 4: a team-1 actor at 1 (own side), 5: ground enemy with a hidden body at 1.5.
    const Case cases[] = {
        {"ground only: the nearest ground enemy", "1", 0, "", 2},
        {"air first: a distant air unit beats a near ground one", "2|1", 0, "", 1},
        {"ground first", "1|2", 0, "", 2},
        {"unknown code: empty mask, nothing qualifies", "7", 0, "", -1},
        {"min and max are both strict", "1", 8, "MinAimDistance:2", 0},
        {"an actor at exactly the max range is out", "1", 3, "", 2},
        {"an unlimited range applies no minimum either", "1", 0, "MinAimDistance:2", 2},
        {"no abilities: the nearest actor of any kind", "", 0, "", 2},
        {"range cuts the air unit off, the ground one is taken", "2|1", 6.5f, "", 2},
        {"a static enemy counts as ground", "1", 9, "MinAimDistance:3.5", 3},
    };
    // The cases' expected field indexes this list, so its order must not change. With range 8 and
    // minimum 2, the actors at exactly 2 and exactly 8 drop out, which leaves index 0 at 3.
    std::vector<ActorDock*> actors = {
        MakeActor("Enemy", {3, 0}),
        MakeActor("AirEnemy", {0, 7}),
        MakeActor("Enemy", {0, -2}),
        MakeActor("StaticEnemy", {-8, 0}),
        MakeActor("Enemy", {1, 0}, /*team*/ 1),
        MakeActor("Enemy", {0, 1.5f}),
    };
    // At 1.5 this enemy would beat index 2, at 2, if hidden bodies counted.
    actors[5]->body->SetActive(false);
    for (const Case& c : cases) {
        CreatureDock* searcher = Searcher(c.ability, c.aimDistance, c.custom);
        ActorDock* found = Search(searcher).SearchEnemy();
        ActorDock* expected = c.expected >= 0 ? actors[static_cast<size_t>(c.expected)] : nullptr;
        EXPECT_EQ(found, expected) << c.name;
        if (expected) {
            // The searcher stands at the origin, so the distance is the length of the target's own
            // position, 7 for the air enemy.
            EXPECT_NEAR(Search(searcher).CloestDis(),
                        glm::length(glm::vec2(expected->GetTransform().Position())), 1e-4f)
                << c.name;
            EXPECT_EQ(Search(searcher).ClosestMask(), 1 << expected->GetSceneObject()->Layer()) << c.name;
        }
        RT().Destroy(searcher->GetSceneObject());
    }

    // An air unit right next to a ground-only searcher is still not its target.
    actors[1]->GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Search(Searcher("1", 0)).SearchEnemy(), actors[2]);
    EXPECT_EQ(Search(Searcher("", 0)).SearchEnemy(), actors[1]);
}

TEST_F(SearchAimTest, WithoutATargetTheDistanceIsInfiniteAndTheMaskTheFirstAbilitys) {
    CreatureDock* searcher = Searcher("2|1", 5);
    // At 9 this enemy is beyond the range of 5, so the mask falls back to the layer of code 2, the
    // first listed.
    MakeActor("Enemy", {9, 0});
    EXPECT_EQ(Search(searcher).SearchEnemy(), nullptr);
    EXPECT_EQ(Search(searcher).CloestDis(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Search(searcher).ClosestMask(), static_cast<int>(CreatureData::GetLayerOfAbility(2)));
}

TEST_F(SearchAimTest, TheSearchRunsTwiceASecondAndKeepsItsTargetBetween) {
    CreatureDock* searcher = Searcher("1", 0);
    ActorDock* near = MakeActor("Enemy", {2, 0});
    Step();
    EXPECT_EQ(Search(searcher).ClosestActor(), near) << "the first search runs on the first update";
    ActorDock* nearer = MakeActor("Enemy", {1, 0});
    // These 10 frames are about 0.17 s after the first search; the 25 below bring it to about 0.58
    // s, past the half second.
    Step(10);
    EXPECT_EQ(Search(searcher).ClosestActor(), near) << "not searched again before half a second";
    Step(25);
    EXPECT_EQ(Search(searcher).ClosestActor(), nearer);
}

TEST_F(SearchAimTest, TheAimTurnsAtMostItsSpeedPerFrameOrSnapsWhenToldTo) {
    CreatureDock* searcher = Searcher("1", 0);
    MakeActor("Enemy", {5, 0}); // 90° to the right
    auto* aim = searcher->GetModule<ActorAimEnemyModule>();
    EXPECT_FLOAT_EQ(aim->turnSpeed, 90.0f) << "the record's aimSpeed";
    // At 90° a second a frame turns at most 1.5°, so two give up to 3° and the whole quarter turn
    // needs 60 frames, which the 70 below cover.
    Step(2);
    const float afterTwo = Heading(searcher->GetTransform());
    EXPECT_LT(afterTwo, 0.0f) << "turning clockwise, towards the target";
    EXPECT_LE(std::abs(afterTwo), 2 * 90.0f * kFrame + 1e-3f);
    Step(70);
    EXPECT_NEAR(Heading(searcher->GetTransform()), -90.0f, 1e-2f);

    MakeActor("Enemy", {-1, 0}); // now the nearest, behind on the left
    aim->needTurn = false;
    Step(31); // the next search, then one aimed frame
    EXPECT_NEAR(Heading(searcher->GetTransform()), 90.0f, 1e-3f) << "faced at once";
}

} // namespace
