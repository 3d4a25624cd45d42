/*
 * Drives a creature's melee module by hand: contact reports go straight into OnContactStay under a
 * clock the test sets, with no physics step producing them. Each test pits a biter against the
 * shared team 1 car and checks damage, the next allowed strike time or the spawned hit effect.
 * SetTime has to run before the contacts it applies to, because the module judges its delay by
 * that clock.
 */
#include "CombatFixture.h"

#include "Engine/Physics/Collision2D.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureMeeleModule.h"
#include "Varkoss/World/GameWorld.h"

using namespace Varkoss;

namespace CombatTest {
namespace {

class MeleeTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        m_car = MakeCreature("Player", 1, {0, 0}, Record(1000));
    }
    static void SetTime(float time) {
        // Resetting first makes the argument an absolute time, so a test can also go back to 0.
        // The second advance adds no time.
        GameWorld& world = GameWorld::Current();
        world.ResetGameTime();
        world.AdvanceFrame(time, true);
        world.AdvanceFrame(0.0f, false);
    }
    /// A biter with the given numbers, its melee module listening to its own contact relay.
    CreatureMeeleModule* Biter(float atkSpeed, float atkRate, float criRate, int team = 2) {
        auto record = Record();
        record->atkSpeed = atkSpeed;
        record->atkRate = atkRate;
        record->criRate = criRate;
        record->criCoe = 2.0f;
        record->showCri = 3;
        // The empty list leaves the melee module as the one added by hand, and the relay component
        // is in place before Init runs.
        CreatureDock* biter = MakeCreature("Enemy", team, {0, 5}, record, {});
        biter->GetSceneObject()->AddComponent<CollisionHandler2D>();
        auto* melee = biter->AddModule<CreatureMeeleModule>();
        melee->Init({});
        melee->SetEnable(true);
        return melee;
    }
    /// A contact report of touching `other` at `point`.
    static Engine::Collision2D Touch(CreatureDock& other, glm::vec2 point) {
        Engine::Collision2D c;
        c.collider = other.GetSceneObject()->GetComponent<Engine::Collider2D>();
        c.contactCount = 1;
        c.contacts[0].point = point;
        return c;
    }

    CreatureDock* m_car = nullptr;
};

TEST_F(MeleeTest, StrikesAtTheAttackSpeedHoweverManyContacts) {
    CreatureMeeleModule* melee = Biter(2.0f, 7.2f, 0.0f);
    EXPECT_FLOAT_EQ(melee->AtkDelay(), 0.5f);
    int cues = 0;
    melee->Dock()->Register("Meele", Varkoss::Dock::Action([&cues] { ++cues; }));
    const Engine::Collision2D touch = Touch(*m_car, {0, 0.5f});
    // Frame 120 is included so that the strike due at exactly 2 s counts: 363 contacts yield 5
    // strikes.
    for (int frame = 0; frame <= 120; ++frame) { // 2 s, three contacts a frame
        SetTime(frame / 60.0f);
        for (int contact = 0; contact < 3; ++contact)
            melee->OnContactStay(touch);
    }
    EXPECT_EQ(cues, 5) << "at 0, 0.5, 1, 1.5 and 2 s";
    EXPECT_EQ(Health(*m_car).Health(), 1000 - 5 * 8) << "7.2 rounds up to 8";
}

TEST_F(MeleeTest, CriticalsFollowTheRate) {
    struct Case {
        float criRate;
        int hurt;
    };
    // The critical factor applies before rounding: 7.2 x 2 = 14.4 gives 15, whereas rounding first
    // would give 16. Five hits leave 925, or 960 without criticals.
    for (Case c : {Case{1.0f, 15}, Case{0.0f, 8}}) {
        SCOPED_TRACE(c.criRate);
        Health(*m_car).SetHealth(1000);
        // A new biter starts with its next strike time at 0, so rewinding the clock does not leave
        // it waiting out the previous case's delay.
        CreatureMeeleModule* melee = Biter(1.0f, 7.2f, c.criRate);
        for (int i = 0; i < 5; ++i) {
            SetTime(static_cast<float>(i));
            melee->OnContactStay(Touch(*m_car, {0, 0.5f}));
        }
        EXPECT_EQ(Health(*m_car).Health(), 1000 - 5 * c.hurt);
    }
}

TEST_F(MeleeTest, NoStrikeAndNoNewDelayOnItsOwnTeamOrADeadTarget) {
    CreatureMeeleModule* melee = Biter(1.0f, 5.0f, 0.0f);
    CreatureDock* mate = MakeCreature("Enemy", 2, {3, 5}, Record(100));
    SetTime(2.0f);
    melee->OnContactStay(Touch(*mate, {3, 5}));
    EXPECT_EQ(Health(*mate).Health(), 100);
    EXPECT_FLOAT_EQ(melee->NextAtkTime(), 0.0f);

    CreatureDock* corpse = MakeCreature("Player", 1, {-3, 0}, Record(100));
    Health(*corpse).SetHealth(0);
    melee->OnContactStay(Touch(*corpse, {-3, 0.5f}));
    EXPECT_FLOAT_EQ(melee->NextAtkTime(), 0.0f);
    // The refused contacts left the next strike time at 0, so this one lands at once; at 2 s with
    // a delay of 1 s it moves that time to 3.
    melee->OnContactStay(Touch(*m_car, {0, 0.5f}));
    EXPECT_EQ(Health(*m_car).Health(), 995);
    EXPECT_FLOAT_EQ(melee->NextAtkTime(), 3.0f);
}

TEST_F(MeleeTest, AStrikeShowsACopyOfTheHitEffectAtTheContactPoint) {
    CreatureMeeleModule* melee = Biter(1.0f, 5.0f, 0.0f);
    Engine::SceneObject* fx = RT().CreateObject("BiteFx", melee->GetSceneObject());
    fx->SetActive(false);
    melee->Dock()->VFX = fx;
    SetTime(1.0f);
    melee->OnContactStay(Touch(*m_car, {0.25f, 0.5f}));
    std::vector<Engine::SceneObject*> copies;
    // The copy may be a scene root or a child of the spawn parent, so both are searched. The
    // prefix match accepts a name with something appended.
    for (const auto& root : RT().Roots())
        if (root->Name().rfind("BiteFx", 0) == 0 && root->ActiveInHierarchy()) copies.push_back(root.get());
    if (Engine::SceneObject* parent = GameWorld::SpawnParent())
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i)->Name().rfind("BiteFx", 0) == 0 &&
                parent->GetChild(i)->ActiveInHierarchy())
                copies.push_back(parent->GetChild(i));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(glm::vec2(copies[0]->GetTransform().Position()), glm::vec2(0.25f, 0.5f));
    EXPECT_FALSE(fx->ActiveSelf()) << "the creature's own stays as it was";
    Step(40); // the pool takes the copy back after 0.5 s
    // Reading the pointer after 40 frames (0.67 s) relies on the pool deactivating the copy
    // instead of destroying it.
    EXPECT_FALSE(copies[0]->ActiveInHierarchy());
}

} // namespace
} // namespace CombatTest
