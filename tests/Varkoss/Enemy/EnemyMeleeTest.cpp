/*
 * Checks that a chaser held against a creature of team 1 strikes it once a second, and that the
 * same set-up against team 2 draws no strike. MakeTarget builds the creature from an inline
 * template; the test then places a chaser beside it, runs the battle and compares two separate
 * counts, the health lost and the "Meele" signals sent. The car is moved far away first so that it
 * plays no part.
 */
#include "EnemyFixture.h"
#include "Engine/Resources/Template.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureMeeleModule.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"

#include <array>

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CHASER = 101;

class EnemyMeleeTest : public EnemyBattleTest {
protected:
    /// A creature with health on `team`, standing at `position`, that nothing else moves.
    CreatureDock* MakeTarget(int team, glm::vec2 position) {
        m_template = Engine::Template::FromJson(Engine::Json::parse(R"({
            "name": "Target", "layer": "Player",
            "components": [{"type": "CreatureDock", "DefaultModule": [12]}, {"type": "Rigidbody2D"},
                           {"type": "CircleCollider2D", "radius": 0.5}]})"),
                                                "Test/Target");
        Engine::SceneObject* obj = Engine::Instantiate(*m_template);
        auto* dock = obj->GetComponent<CreatureDock>();
        // maxHealth and TeamID are filled in before Init receives the record, so the creature
        // enters play with 1000 health on the right side.
        auto record = std::make_shared<CreatureData>();
        record->maxHealth = 1000;
        dock->TeamID = team;
        dock->Init({std::static_pointer_cast<CreatureData>(record)});
        obj->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        return dock;
    }
    std::shared_ptr<Engine::Template> m_template;
};

TEST_F(EnemyMeleeTest, ChaserBitesAnotherTeamAtItsAttackSpeedOnly) {
    Car().GetTransform().SetPosition({-15.0f, -20.0f, 0.0f});
    struct Case {
        int targetTeam;
        int strikes;
    };
    std::array<int, 3> meeleCues{}; // by target team; outlives the loop, as the handlers do
    for (Case c : {Case{1, 4}, Case{2, 0}}) {
        CreatureDock* target = MakeTarget(c.targetTeam, {5.0f, 5.0f * c.targetTeam});
        auto record = Record(CHASER);
        // Without critical hits a strike costs exactly atkRate rounded up, which makes the
        // remaining health predictable: four strikes of 10, say, would leave 960.
        record->criRate = 0.0f;
        EnemyDock* chaser = SpawnEnemy(record, {5.8f, 5.0f * c.targetTeam});
        ASSERT_NE(chaser->GetModule<CreatureMeeleModule>(), nullptr);
        chaser->GetModule<EnemyMoveModule>()->SetEnable(false); // pressed against the target
        int& cues = meeleCues[static_cast<size_t>(c.targetTeam)];
        chaser->Register("Meele", Varkoss::Dock::Action([&cues] { ++cues; }));
        const int hurt = static_cast<int>(std::ceil(record->atkRate));
        ASSERT_EQ(record->atkSpeed, 1.0f);

        // The run lasts 210 frames. The fourth strike falls at 3 s and a fifth would fall at 4 s,
        // so stopping at 3.5 s leaves half a second of slack both ways.
        Step(static_cast<int>(3.5f * 60)); // strikes at 0, 1, 2 and 3 s of contact
        auto* health = target->GetModule<CreatureHealthModule>();
        EXPECT_EQ(health->Health(), 1000 - c.strikes * hurt) << "team " << c.targetTeam;
        EXPECT_EQ(cues, c.strikes);
        chaser->Call("Dead");
    }
}

} // namespace
} // namespace EnemyTest
