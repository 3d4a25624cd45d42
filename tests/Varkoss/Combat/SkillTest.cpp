/*
 * Casts skills from a team 1 car and looks at what they leave behind: buffs, health, bullets,
 * effects and analytics events. Make builds a record with free parameters and hands it to the
 * factory; the skill is then bound to the car and cast. Cooldowns and buff end times run on the
 * battle clock, which SetTime places at an absolute moment. A few tests read the authored skill
 * table as well, for bullet ids or to check its entries, so those depend on the game's data.
 */
#include "CombatFixture.h"

#include "EditSetting.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Resources/Template.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/World/GameAnalytics.h"
#include "Varkoss/World/GameWorld.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace Varkoss;

namespace CombatTest {
namespace {

class SkillTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Known buff numbers keep the expectations independent of the authored data: a rate of 0.5
        // turns a value of 1 into 1.5, and 100 s outlasts the cooldowns tested here.
        TestSupport::EditSetting<BuffSetting>([](BuffSetting& s) {
            s.freezeData.time = 3.0f;
            s.addAtkData.time = 100.0f;
            s.addAtkData.addRate = 0.5f;
            s.addAtkSpeedData.time = 100.0f;
            s.addAtkSpeedData.addRate = 0.5f;
        });
        m_car = MakeCreature("Player", 1, {0, 0}, Record(500),
                             {ModuleType::CreatureHealthModule, ModuleType::CreatureBuffModule});
    }
    static void SetTime(float time) {
        GameWorld& world = GameWorld::Current();
        // The clock starts over and then jumps by the whole amount, so calls do not add up: 5
        // followed by 24.9 means 24.9 s.
        world.ResetGameTime();
        world.AdvanceFrame(time, true);
        world.AdvanceFrame(0.0f, false);
    }
    /// A skill of the type with the free parameters, owned by the car.
    std::shared_ptr<Skill> Make(SkillType type, const std::string& custom, float coldDown = 0.0f,
                                int level = 1) {
        SkillData d;
        d.id = 9000 + static_cast<int>(type);
        d.type = static_cast<int>(type);
        d.level = level;
        d.coldDown = coldDown;
        d.customData = custom;
        auto skill = Skill::Make(&d);
        // Types without a class give null, and the factory test needs that null returned, so
        // binding is skipped for them.
        if (skill) skill->Init(m_car);
        return skill;
    }
    /// Active effects of that template where spawns go (the scene root in this fixture).
    std::vector<Engine::SceneObject*> Effects(const std::string& name) {
        std::vector<Engine::SceneObject*> found;
        auto take = [&](Engine::SceneObject* obj) {
            // A prefix is enough to match, so a longer name with the same start is found too;
            // callers that care have to filter again.
            if (obj->ActiveInHierarchy() && obj->Name().rfind(name, 0) == 0) found.push_back(obj);
        };
        if (Engine::SceneObject* parent = GameWorld::SpawnParent()) {
            for (size_t i = 0; i < parent->ChildCount(); ++i)
                take(parent->GetChild(i));
        } else {
            for (const auto& root : RT().Roots())
                take(root.get());
        }
        return found;
    }
    static float Heading(const Engine::SceneObject& obj) {
        const glm::vec3 up = obj.GetTransform().Up();
        // Degrees anticlockwise from up: an up vector of (-1, 0) gives 90 and (1, 0) gives -90.
        return glm::degrees(std::atan2(-up.x, up.y));
    }

    CreatureDock* m_car = nullptr;
};

TEST_F(SkillTest, TheFactoryMakesOneClassPerTypeAndNothingWithoutARecord) {
    EXPECT_NE(dynamic_cast<SkillAddShield*>(Make(SkillType::AddShield, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillHeal*>(Make(SkillType::Heal, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillEMP*>(Make(SkillType::EMP, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillMissile*>(Make(SkillType::Missile, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillAddAtkSpeed*>(Make(SkillType::AddAtkSpeed, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillAddAtk*>(Make(SkillType::AddAtk, "").get()), nullptr);
    EXPECT_NE(dynamic_cast<SkillIceBullet*>(Make(SkillType::IceBullet, "").get()), nullptr);
    EXPECT_EQ(Make(SkillType::None, ""), nullptr);
    // Types 1 to 7 have classes, so 8 is the first value past the end.
    EXPECT_EQ(Make(static_cast<SkillType>(8), ""), nullptr);
    // A valid type with a level that has no record gives null, as does type 0.
    EXPECT_EQ(Skill::GetSkill(3, 99), nullptr);
    EXPECT_EQ(Skill::GetSkill(0, 1), nullptr);
    // Every authored record makes its skill, and each kind is heard by a sound of its own.
    std::map<int, std::string> sounds;
    for (const SkillData& d : SkillSetting::Asset()->skillList) {
        auto skill = Skill::GetSkillByID(d.id);
        ASSERT_NE(skill, nullptr) << d.id;
        EXPECT_EQ(skill->Data->level, d.level);
        const std::string sound = d.GetCustomValue("Sound").value_or("");
        EXPECT_NE(GameBase::ResourceManager::Instance()->Load<Engine::AudioClip>(sound, true), nullptr)
            << d.id;
        // Emplace keeps the first sound met for a type, so other levels have to load a sound but
        // are not compared.
        sounds.emplace(d.type, sound);
    }
    std::set<std::string> distinct;
    for (const auto& [type, sound] : sounds)
        distinct.insert(sound);
    EXPECT_EQ(sounds.size(), 7u);
    // Equal sizes mean that no two types share a sound.
    EXPECT_EQ(distinct.size(), sounds.size());
}

TEST_F(SkillTest, CastWaitsOutTheCooldownOnTheBattleClock) {
    auto skill = Make(SkillType::AddAtk, "", 20.0f);
    SetTime(5.0f);
    EXPECT_FLOAT_EQ(skill->ColdDown(), 0.0f) << "ready at once";
    ASSERT_TRUE(skill->Cast());
    EXPECT_FLOAT_EQ(skill->ColdDown(), 20.0f);
    EXPECT_FLOAT_EQ(m_car->CData()->atkRate, 1.5f);

    SetTime(24.9f);
    EXPECT_FALSE(skill->Cast());
    // Cast at 5 with a cooldown of 20, the skill is ready at 25, so 0.1 s is left at 24.9.
    EXPECT_NEAR(skill->ColdDown(), 0.1f, 1e-4f);
    // The buff was put on at 5 for 100 s. A refused cast that still renewed it would move the end
    // to 124.9.
    EXPECT_FLOAT_EQ(m_car->GetModule<CreatureBuffModule>()->BuffList[0]->endTime, 105.0f)
        << "a refused cast changes nothing";
    SetTime(25.0f);
    EXPECT_FLOAT_EQ(skill->ColdDown(), 0.0f);
    EXPECT_TRUE(skill->Cast());
    EXPECT_FLOAT_EQ(skill->ColdDown(), 20.0f);
}

TEST_F(SkillTest, TheModuleKeepsOneSkillPerTypeAndCastsByType) {
    auto* module = m_car->GetModule<CreatureSkillModule>(true);
    module->AddSkill(Make(SkillType::AddAtkSpeed, "", 10.0f));
    // The second skill of a type is dropped, not swapped in: the cooldown read below is still 10,
    // not 99.
    module->AddSkill(Make(SkillType::AddAtkSpeed, "", 99.0f));
    ASSERT_EQ(module->SkillDict.size(), 1u);
    EXPECT_FLOAT_EQ(module->GetSkill(5)->Data->coldDown, 10.0f);
    // No skill of type 6 was added, so using it fails without touching the one that is there.
    EXPECT_FALSE(module->UseSkill(6));
    EXPECT_TRUE(module->UseSkill(5));
    EXPECT_FLOAT_EQ(m_car->CData()->atkSpeed, 1.5f);
    EXPECT_FALSE(module->UseSkill(5)) << "cooling down";
}

TEST_F(SkillTest, EmpFreezesEnemiesInItsRadiusAndReportsItsLevel) {
    std::vector<std::pair<std::string, GameAnalytics::Pairs>> sent;
    GameAnalytics::SetSender(
        [&](const std::string& id, const GameAnalytics::Pairs& p) { sent.emplace_back(id, p); });
    const std::vector<ModuleType> mods{ModuleType::CreatureHealthModule, ModuleType::CreatureBuffModule};
    // Its distance is about 4.24, inside the radius of 6, while the one at 7 stays outside.
    CreatureDock* near = MakeCreature("Enemy", 2, {3, 3}, Record(), mods);
    // The centre is 0.2 beyond the radius, so this one is caught only if the test is on colliders
    // and not on centres.
    CreatureDock* edge = MakeCreature("Enemy", 2, {0, -6.2f}, Record(), mods); // its collider reaches in
    CreatureDock* far = MakeCreature("Enemy", 2, {7, 0}, Record(), mods);
    CreatureDock* turret = MakeCreature("Player", 1, {0, 2}, Record(), mods);
    Step();

    auto skill = Make(SkillType::EMP, "Radius:6", 26.0f, 2);
    ASSERT_TRUE(skill->Cast());
    auto frozen = [](CreatureDock* c) {
        return c->GetModule<CreatureBuffModule>()->FindBuff(BuffType::Freeze) != nullptr;
    };
    EXPECT_TRUE(frozen(near));
    EXPECT_TRUE(frozen(edge));
    EXPECT_FALSE(frozen(far));
    EXPECT_FALSE(frozen(turret)) << "own side";
    EXPECT_FALSE(frozen(m_car));
    auto effects = Effects("EMPExplosion");
    ASSERT_EQ(effects.size(), 1u);
    // The effect is scaled to half the radius, 6 / 2 = 3.
    EXPECT_EQ(effects[0]->GetTransform().localScale, glm::vec3(3.0f));
    // One for each of the two frozen enemies.
    EXPECT_EQ(Effects("ElectricBuff").size(), 2u);

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "PowerUse");
    EXPECT_EQ(sent[0].second, (GameAnalytics::Pairs{{"Type", "Turret"}, {"Name", "3"}, {"Level", "2"}}));
    EXPECT_FALSE(skill->Cast());
    EXPECT_EQ(sent.size(), 1u) << "a refused cast reports nothing";
}

TEST_F(SkillTest, HealAndShieldReachTheWholeOwnSide) {
    std::vector<CreatureDock*> side{m_car};
    for (int i = 0; i < 3; ++i)
        side.push_back(MakeCreature("Player", 1, {2.0f * i, 3}, Record(200)));
    MakeCreature("Enemy", 2, {0, 8}, Record(200));
    // Everyone loses 100 first, so that healing has something to restore: the car stands at 400,
    // the others at 100.
    for (CreatureDock* c : side)
        Health(*c).TakeHurt(100);
    CreatureDock* enemy = Mode().TeamDict[2].back().Get()->GetComponent<CreatureDock>();
    Health(*enemy).TakeHurt(100);

    ASSERT_TRUE(Make(SkillType::Heal, "Heal:30")->Cast());
    // 400 + 30 for the car and 100 + 30 for the others, while the enemy stays at 100.
    EXPECT_EQ(Health(*side[0]).Health(), 430);
    for (size_t i = 1; i < side.size(); ++i)
        EXPECT_EQ(Health(*side[i]).Health(), 130) << i;
    EXPECT_EQ(Health(*enemy).Health(), 100);
    // One effect per healed creature: the car and its three companions.
    EXPECT_EQ(Effects("Heal").size(), 4u);

    ASSERT_TRUE(Make(SkillType::AddShield, "Shield:50")->Cast());
    // The shield of 50 is larger than the hit of 40, so health does not move. The enemy has none
    // and drops from 100 to 60.
    Health(*side[1]).TakeHurt(40);
    EXPECT_EQ(Health(*side[1]).Health(), 130) << "the shield takes the hit";
    Health(*enemy).TakeHurt(40);
    EXPECT_EQ(Health(*enemy).Health(), 60);
}

TEST_F(SkillTest, IceBulletsFanOutAroundTheFacing) {
    // The car is turned away from up so that a fan built around the world axis instead of the
    // facing would fail.
    m_car->GetTransform().SetLocalEulerZ(90.0f);
    // The car was made with health and buff modules only, so the gun has to be asked for here
    // before bullets can leave it.
    m_car->GetModule<CreatureShootModule>(true);
    const int iceID = SkillSetting::Asset()->GetSkillByTypeAndLevel(7, 1)->GetInt("BulletID");
    struct Case {
        int num;
        std::vector<float> angles;
    };
    // The step depends on the number: three bullets are 15 degrees apart, five are 10 apart, and
    // one flies straight. Zero bullets still counts as a successful cast.
    for (const Case& c : {Case{3, {-15, 0, 15}}, Case{1, {0}}, Case{5, {-20, -10, 0, 10, 20}}, Case{0, {}}}) {
        SCOPED_TRACE(c.num);
        // Bullets of the previous case would otherwise be counted with this one.
        for (BulletDock* b : LiveBullets())
            Pool().Despawn(b->GetSceneObject());
        auto skill =
            Make(SkillType::IceBullet, "BulletID:" + std::to_string(iceID) + "|Num:" + std::to_string(c.num));
        ASSERT_TRUE(skill->Cast());
        std::vector<float> got;
        for (BulletDock* b : LiveBullets())
            if (b->GetSceneObject()->ActiveInHierarchy()) {
                // Taking off the car's 90 degrees leaves the angle within the fan.
                got.push_back(Heading(*b->GetSceneObject()) - 90.0f);
                // The low 28 bits are set, which covers layers 0 to 27.
                EXPECT_EQ(b->targetMask, (1 << 28) - 1);
                EXPECT_EQ(b->TeamID, 1);
            }
        // The live list is not relied on to follow the order of the fan.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.angles.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.angles[i], 0.01f);
    }
}

TEST_F(SkillTest, AMissileIsLaunchedOnlyWhenThereIsOne) {
    const int missileID = SkillSetting::Asset()->GetSkillByTypeAndLevel(4, 1)->GetInt("BulletID");
    auto missile = Make(SkillType::Missile, "BulletID:" + std::to_string(missileID), 10.0f);
    m_car->GetTransform().SetLocalEulerZ(-30.0f);
    ASSERT_TRUE(missile->Cast());
    auto bullets = LiveBullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->TeamID, 1);
    EXPECT_EQ(bullets[0]->Shooter.Get(), m_car);
    EXPECT_EQ(bullets[0]->targetMask, (1 << 28) - 1);
    EXPECT_EQ(bullets[0]->BData.id, missileID);
    // The missile takes over the car's heading as it is, with no fan around it.
    EXPECT_NEAR(Heading(*bullets[0]->GetSceneObject()), -30.0f, 0.01f);

    // Nothing to launch is no cast: no cooldown, so the screen takes no tool boxes.
    auto broken = Make(SkillType::Missile, "BulletID:424242", 10.0f);
    // No bullet has this id, so the cast has to fail before it starts the cooldown; otherwise the
    // player would wait 10 s for nothing.
    EXPECT_FALSE(broken->Cast());
    EXPECT_FLOAT_EQ(broken->ColdDown(), 0.0f);
}

TEST_F(SkillTest, EverySkillShowsItsOwnCastEffect) {
    // Each of the seven tells itself apart at a glance: seven different effects, all loading.
    auto vfx = VFXSetting::Asset();
    ASSERT_TRUE(vfx);
    const std::vector<std::string> paths{vfx->Shield,      vfx->Heal,   vfx->EMPExplosion, vfx->MissileLaunch,
                                         vfx->AddAtkSpeed, vfx->AddAtk, vfx->IceBurst};
    // A set drops duplicates, so equal sizes prove that the seven paths differ.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    for (const std::string& path : paths)
        EXPECT_TRUE(GameBase::ResourceManager::Instance()->Load<Engine::Template>(path)) << path;

    // Only the template's own name, not a longer one sharing its start (AddAtk, AddAtkSpeed).
    auto named = [](const Engine::SceneObject& obj, const std::string& name) {
        const std::string& n = obj.Name();
        // What follows the name may be anything but a letter: a numbered or bracketed copy of
        // AddAtk passes, AddAtkSpeed does not. The cast to unsigned char is needed because isalpha
        // is undefined for negative values.
        return obj.ActiveInHierarchy() && n.rfind(name, 0) == 0 &&
               (n.size() == name.size() || !std::isalpha(static_cast<unsigned char>(n[name.size()])));
    };
    auto onCar = [&](const std::string& name) {
        int count = 0;
        Engine::SceneObject* car = m_car->GetSceneObject();
        // An effect that rides along is a direct child of the car, so it moves and turns with it.
        for (size_t i = 0; i < car->ChildCount(); ++i)
            count += named(*car->GetChild(i), name) ? 1 : 0;
        return count;
    };
    m_car->GetModule<CreatureShootModule>(true);
    m_car->GetTransform().SetLocalEulerZ(40.0f);
    const std::string missile =
        std::to_string(SkillSetting::Asset()->GetSkillByTypeAndLevel(4, 1)->GetInt("BulletID"));
    const std::string ice =
        std::to_string(SkillSetting::Asset()->GetSkillByTypeAndLevel(7, 1)->GetInt("BulletID"));
    struct Case {
        SkillType type;
        std::string custom;
        std::string effect;
        bool follows; ///< rides along with the car
    };
    for (const Case& c :
         {Case{SkillType::AddAtk, "", "AddAtk", true}, Case{SkillType::AddAtkSpeed, "", "AddAtkSpeed", true},
          Case{SkillType::Missile, "BulletID:" + missile, "MissileLaunch", false},
          Case{SkillType::IceBullet, "BulletID:" + ice + "|Num:3", "IceBurst", false}}) {
        SCOPED_TRACE(c.effect);
        ASSERT_TRUE(Make(c.type, c.custom)->Cast());
        // Buff effects hang on the car. The launch effects are looked for where spawns go, and
        // must have copied the car's place and heading at the cast.
        if (c.follows) {
            EXPECT_EQ(onCar(c.effect), 1);
            continue;
        }
        std::vector<Engine::SceneObject*> found;
        for (Engine::SceneObject* obj : Effects(c.effect))
            if (named(*obj, c.effect)) found.push_back(obj);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(Heading(*found[0]), 40.0f, 0.01f) << "turned the way the car faces";
        EXPECT_EQ(glm::vec2(found[0]->GetTransform().Position()),
                  glm::vec2(m_car->GetTransform().Position()));
    }
}

TEST_F(SkillTest, SelfDestructHurtsTheEnemiesCloseToTheDeadCreature) {
    auto record = Record(100);
    record->atkRate = 2.0f;
    record->customData = "Radius:3|Damage:15";
    CreatureDock* turret = MakeCreature("Player", 1, {0, 4}, record);
    // It is 2 away from the turret and within the radius of 3; the enemy at 3.5 is outside. The
    // friend and the inactive enemy are both 1 away, so team and active state are what spare them.
    CreatureDock* close = MakeCreature("Enemy", 2, {2, 4}, Record(100));
    CreatureDock* outside = MakeCreature("Enemy", 2, {0, 7.5f}, Record(100));
    CreatureDock* friendly = MakeCreature("Player", 1, {1, 4}, Record(100));
    CreatureDock* inactive = MakeCreature("Enemy", 2, {-1, 4}, Record(100));
    inactive->GetSceneObject()->SetActive(false);

    SkillSelfDestroy skill;
    skill.Init(turret);
    skill.Init(turret); // a new life registers nothing twice
    EXPECT_FLOAT_EQ(skill.radius, 3.0f);
    // The skill listens for this event and does not look at health, so the turret need not be
    // killed. Had the second Init registered again, the close enemy would lose 60 instead of 30.
    turret->Call("Dead");
    EXPECT_EQ(Health(*close).Health(), 70) << "15 x atkRate 2";
    EXPECT_EQ(Health(*outside).Health(), 100);
    EXPECT_EQ(Health(*friendly).Health(), 100);
    EXPECT_EQ(Health(*inactive).Health(), 100);
}

TEST_F(SkillTest, FocusNeedsAPoint) {
    SkillData d;
    d.customData = "FocusTime:4";
    SkillFocus focus;
    // The skill is put together by hand instead of by the factory, so it needs its data before
    // Init.
    focus.Data = d.Clone();
    focus.Init(m_car);
    m_car->GetModule<CreatureShootModule>(true); // a gun on the own side to point
    // Neither a missing argument nor one of the wrong type will do: the cast has to find a
    // glm::vec3 as its point.
    EXPECT_FALSE(focus.Cast());
    EXPECT_FALSE(focus.Cast({std::string("here")}));
    EXPECT_TRUE(focus.Cast({glm::vec3(1, 2, 0)}));
    EXPECT_FLOAT_EQ(focus.focusTime, 4.0f);
}

} // namespace
} // namespace CombatTest
