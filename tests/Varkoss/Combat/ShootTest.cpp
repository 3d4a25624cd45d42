/*
 * Checks how creatures shoot, both through the shoot module's own cycle and through single
 * patterns. For the first, a creature gets an attackType in its record and the test steps frames;
 * for the second, Pattern builds one pattern and the test calls ShootOnce itself, once per frame,
 * where true marks the end of a cycle. Muzzles are attached before the module or pattern that is
 * to use them is initialised. Results are read from the live bullets, the health of bystanders and
 * targets, and the active state of beams and warnings.
 */
#include "CombatFixture.h"
#include "EditSetting.h"

#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Combat/BulletTargetAttackModule.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Combat/ShootAimLaser.h"
#include "Varkoss/Combat/ShootAimShoot.h"
#include "Varkoss/Combat/ShootFlame.h"
#include "Varkoss/Combat/ShootLightning.h"
#include "Varkoss/Combat/ShootMutiLaser.h"
#include "Varkoss/Combat/ShootSimple.h"
#include "Varkoss/Data/ShootSetting.h"

#include <algorithm>
#include <cmath>

using namespace Varkoss;

namespace CombatTest {
namespace {

/// Shot records the tests add to the table for themselves (ids above the authored ones).
class ShootTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        auto laser = Bullet(7, 0, 10);
        laser.id = 9007;
        auto flame = Bullet(8, 0, 30);
        flame.id = 9008;
        auto plain = Bullet(1, 10, 10);
        plain.id = 9001;
        // Shot data names its bullet by id only, so these records have to be in the table before a
        // test builds a pattern on 9001, 9007 or 9008.
        TestSupport::EditSetting<BulletSetting>([&](BulletSetting& table) {
            table.bulletList.insert(table.bulletList.end(), {laser, flame, plain});
        });
    }

    static ShootData Shot(ShootType type, int bulletID) {
        // One bullet in one wave is the smallest cycle; a test overrides the fields it is about.
        // The id is derived from the type, so two kinds do not share one.
        ShootData d;
        d.id = 9100 + static_cast<int>(type);
        d.type = type;
        d.bulletID = bulletID;
        d.bulletNum = 1;
        d.wave = 1;
        return d;
    }
    /// A shooter of team 1 facing up with one muzzle; its shoot module is made but holds no pattern.
    CreatureDock* Shooter(std::shared_ptr<CreatureData> record, std::vector<ModuleType> extra = {}) {
        std::vector<ModuleType> modules = {ModuleType::CreatureHealthModule};
        // The extras go in ahead of the shoot module, so a search module is already listed when
        // the shoot module's turn comes.
        modules.insert(modules.end(), extra.begin(), extra.end());
        modules.push_back(ModuleType::CreatureShootModule);
        // The creature is first made without modules, so that the muzzle exists by the time Init
        // builds the real list.
        CreatureDock* dock = MakeCreature("Player", 1, {0, 0}, record, {});
        AddShootPos(*dock, {0, 0.5f});
        dock->DefaultModule = modules;
        dock->Init({record});
        Step(); // the battle clock starts at 0; patterns fire once it is past their next time
        return dock;
    }
    /// The pattern of a record, bound to the shooter as the module would bind it.
    std::unique_ptr<Varkoss::Shoot> Pattern(CreatureDock& dock, const ShootData& data) {
        // GetShoot gives null for an unknown type and the result is used unchecked, so the data
        // needs a type from 1 to 10. The module pointer is set before Init, which runs with it in
        // place. The pattern belongs to the caller and fires only when the test calls it.
        auto shoot = Varkoss::Shoot::GetShoot(data);
        shoot->ShootModule = dock.GetModule<CreatureShootModule>();
        shoot->Init(&dock);
        return shoot;
    }
    /// Angles of the live bullets, degrees about z, sorted.
    std::vector<float> BulletAngles() {
        std::vector<float> out;
        for (BulletDock* b : LiveBullets())
            if (!dynamic_cast<LaserDock*>(b)) {
                // Rounding to whole degrees allows exact comparison, and folding -180 into 180
                // gives a half turn a single spelling.
                const float a = std::round(b->GetTransform().EulerZ());
                out.push_back(a == -180.0f ? 180.0f : a);
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    size_t CountBullets() { return BulletAngles().size(); }
    void ClearBullets() {
        for (BulletDock* b : LiveBullets())
            b->Despawn();
    }
};

TEST_F(ShootTest, PatternFactoryKnowsEveryKindAndNothingElse) {
    // The range reaches one past either end, so types 0 and 11 prove that the factory returns null
    // instead of a default pattern.
    for (int t = 0; t <= 11; ++t) {
        ShootData d = Shot(static_cast<ShootType>(t), 1);
        EXPECT_EQ(Varkoss::Shoot::GetShoot(d) != nullptr, t >= 1 && t <= 10) << "type " << t;
    }
}

TEST_F(ShootTest, CyclesStartOneAttackIntervalApartWithJitter) {
    auto record = Record();
    record->atkSpeed = 2.0f;
    record->attackType = "1"; // single shot
    CreatureDock* dock = Shooter(record);
    auto* shoot = dock->GetModule<CreatureShootModule>();
    // Two attacks per second make an interval of 1 / 2 = 0.5 s.
    EXPECT_FLOAT_EQ(shoot->shootDelay, 0.5f);
    std::vector<float> starts;
    float last = shoot->nextShootTime;
    for (int i = 0; i < 60 * 20; ++i) {
        Step();
        // The module picks a new next time when a cycle begins, so a change in it marks a start.
        if (shoot->nextShootTime != last) {
            starts.push_back(GameController::GameTime());
            last = shoot->nextShootTime;
        }
    }
    // Twenty seconds at the longest possible gap, about 0.59 s, still give more than 30 starts, so
    // this bound holds for unlucky jitter as well.
    ASSERT_GT(starts.size(), 20u);
    float lo = 1e9f, hi = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        // The jitter is 15 percent either way: 0.5 x 0.85 = 0.425 and 0.5 x 1.15 = 0.575. Only the
        // upper bound gets an extra frame, since a start can be late but not early.
        const float gap = starts[i] - starts[i - 1];
        lo = std::min(lo, gap);
        hi = std::max(hi, gap);
    }
    // Frames are 1/60 s: a start lands on the first frame past the jittered time.
    EXPECT_GE(lo, 0.425f - 1e-4f);
    EXPECT_LE(hi, 0.575f + kFrame + 1e-4f);
    // Rounding to frames alone could spread the gaps by about 0.017 s, so a spread above 0.05 s
    // has to come from the jitter.
    EXPECT_GT(hi - lo, 0.05f); // the jitter is there
}

TEST_F(ShootTest, HoldsFireBeyondAttackRangeOnlyWithASearch) {
    struct Case {
        const char* what;
        bool search;
        float atkDistance;
        float targetAt; ///< an enemy this far ahead of the muzzle; 0: none
        bool fires;
    };
    // Fire is held in just two situations, both with a search module and a range above 0: no
    // target, or a target too far off. A range of 0 lifts the limit, and without a search module
    // the distance plays no part.
    const Case cases[] = {
        {"search, no target", true, 5.0f, 0.0f, false},
        {"search, target seen beyond the attack range", true, 5.0f, 8.0f, false},
        {"search, target within the attack range", true, 5.0f, 3.0f, true},
        {"search, attack range 0", true, 0.0f, 0.0f, true},
        {"no search, no target", false, 5.0f, 0.0f, true},
        {"no search, enemy beyond the attack range", false, 5.0f, 8.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Record();
        record->attackType = "1";
        record->atkDistance = c.atkDistance;
        record->aimDistance = 10.0f; // the search sees every enemy of these cases
        record->ability = "1";
        CreatureDock* target =
            c.targetAt > 0.0f ? MakeCreature("Enemy", 2, {0, c.targetAt}, Record()) : nullptr;
        CreatureDock* dock =
            c.search ? Shooter(record, {ModuleType::ActorSearchEnemyModule}) : Shooter(record);
        ASSERT_EQ(dock->GetModule<CreatureShootModule>()->SearchModule() != nullptr, c.search);
        bool fired = false;
        for (int i = 0; i < 30; ++i) {
            Step();
            // The flag is sticky because a bullet may hit the target and be gone before the last
            // frame.
            fired = fired || CountBullets() > 0;
        }
        EXPECT_EQ(fired, c.fires);

        ClearBullets();
        // Both creatures go before the next row, otherwise its search could find this row's target
        // and its count could include this shooter's bullets.
        RT().Destroy(dock->GetSceneObject());
        if (target) RT().Destroy(target->GetSceneObject());
        Step();
    }
}

TEST_F(ShootTest, InactiveMuzzlesStaySilentAndSubMuzzlesFireTheSubList) {
    auto record = Record();
    record->attackType = "1";
    record->subShootType = "1";
    // The interval is 1 / 0.01 = 100 s, far longer than the test.
    record->atkSpeed = 0.01f; // one volley in this test
    CreatureDock* dock = Shooter(record);
    AddShootPos(*dock, {0.3f, 0.5f})->SetActive(false);
    AddShootPos(*dock, {0, -0.5f}, 180.0f, true);
    // Shooter has already stepped a frame with only the first muzzle, so that volley is cleared.
    // The second Init then starts over with the added muzzles in place.
    ClearBullets();
    dock->Init({record});
    Step(1);
    // One live main muzzle, one sub muzzle pointing back.
    EXPECT_EQ(BulletAngles(), (std::vector<float>{0.0f, 180.0f}));
}

TEST_F(ShootTest, BulletsCarryTheLayerOfTheTargetOrOfTheFirstAbility) {
    auto record = Record();
    record->attackType = "1";
    record->ability = "1|2";
    record->aimDistance = 20.0f;
    CreatureDock* dock = Shooter(record, {ModuleType::ActorSearchEnemyModule});
    auto* shoot = dock->GetModule<CreatureShootModule>();
    const BulletData plain = Bullet(1, 0, 1);
    const int groundMask = static_cast<int>(CreatureData::GetLayerOfAbility(1));
    // With no target found, the mask comes from the first entry of "1|2" alone, while
    // allTargetMask joins the layers of both.
    EXPECT_EQ(shoot->ShootAt(plain, {}, {})->targetMask, groundMask);
    EXPECT_EQ(shoot->allTargetMask, groundMask | Mask("AirEnemy"));

    MakeCreature("AirEnemy", 2, {0, 6}, Record());
    dock->GetModule<ActorSearchEnemyModule>()->SearchNow();
    Step();
    // Once a target is held, its own layer replaces the default, so a ground-first creature can
    // hit the flier it is aiming at.
    EXPECT_EQ(shoot->ShootAt(plain, {}, {})->targetMask, Mask("AirEnemy"));
}

TEST_F(ShootTest, ACreatureWithoutAbilitiesOrSearchHitsEveryLayer) {
    auto record = Record();
    record->attackType = "1";
    CreatureDock* dock = Shooter(record);
    auto* shoot = dock->GetModule<CreatureShootModule>();
    EXPECT_TRUE(shoot->targetMask.empty());
    // An empty targetMask must not reach the bullet as a mask of nothing; ShootAt falls back to
    // all layers.
    EXPECT_EQ(shoot->ShootAt(Bullet(1, 0, 1), {}, {})->targetMask, CreatureShootModule::ALL_LAYERS_MASK);
}

TEST_F(ShootTest, ContinuousEndsItsCycleAfterBulletNumShots) {
    CreatureDock* dock = Shooter(Record());
    ShootData d = Shot(ShootType::Continuous, 9001);
    // Here atkTime is a rate, so the gap is 1 / 10 = 0.1 s. The Simple pattern reads the same
    // field as the gap itself.
    d.atkTime = 10.0f; // ten shots per second
    d.bulletNum = 3;
    auto p = Pattern(*dock, d);
    std::vector<float> shots;
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) {
        // Counting on both sides of the call ties a new bullet to this frame's time.
        const size_t before = CountBullets();
        ended = p->ShootOnce(true);
        if (CountBullets() > before) shots.push_back(GameController::GameTime());
        Step();
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 0.1f, kFrame + 1e-4f);
    // The shot counter has to restart with the cycle; if it stayed at 3, this call would end at
    // once.
    EXPECT_FALSE(p->ShootOnce(true)) << "a new cycle starts from zero";
}

TEST_F(ShootTest, FanShapeTurnsEachBulletFurther) {
    CreatureDock* dock = Shooter(Record());
    ShootData d = Shot(ShootType::FanShape, 9001);
    // A gap of 0.001 s is shorter than a frame, so no call is spent waiting and four bullets take
    // exactly four calls.
    d.atkTime = 1000.0f; // one per frame
    d.bulletNum = 4;
    d.rotateAngle = 30.0f;
    auto p = Pattern(*dock, d);
    int calls = 0;
    bool ended = false;
    while (!ended && calls < 20) {
        ended = p->ShootOnce(true);
        ++calls;
        Step();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls, 4);
    // Bullet i is turned by i x 30 degrees, so the first one still flies straight ahead.
    EXPECT_EQ(BulletAngles(), (std::vector<float>{0.0f, 30.0f, 60.0f, 90.0f}));
}

TEST_F(ShootTest, SimpleWithoutShotIntervalFiresTheWholeWaveAtOnce) {
    CreatureDock* dock = Shooter(Record());
    ShootData d = Shot(ShootType::Simple, 9001);
    d.atkTime = 0.0f;
    d.bulletNum = 5;
    d.startAngle = -20.0f;
    d.rotateAngle = 10.0f;
    d.wave = 2;
    d.waveTime = 0.3f;
    auto p = Pattern(*dock, d);
    EXPECT_FALSE(p->ShootOnce(true)); // first wave of two
    // The wave starts at startAngle and adds rotateAngle per bullet: -20 + 4 x 10 = 20 for the
    // fifth.
    EXPECT_EQ(BulletAngles(), (std::vector<float>{-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}));
    EXPECT_FALSE(p->ShootOnce(true)) << "waits waveTime";
    EXPECT_EQ(CountBullets(), 5u);
    // 0.32 s is 19.2 frames, cut to 19, or about 0.317 s, just past the waveTime of 0.3 s.
    Step(static_cast<int>(0.32f / kFrame));
    EXPECT_TRUE(p->ShootOnce(true)) << "the second wave ends the cycle";
    EXPECT_EQ(CountBullets(), 10u);
}

TEST_F(ShootTest, SimpleWithShotIntervalSpacesTheShots) {
    CreatureDock* dock = Shooter(Record());
    ShootData d = Shot(ShootType::Simple, 9001);
    // For this pattern atkTime is the pause between shots in seconds. Three shots need 0.2 s, well
    // inside the 30 frames below.
    d.atkTime = 0.1f;
    d.bulletNum = 3;
    d.wave = 1;
    auto p = Pattern(*dock, d);
    EXPECT_FALSE(p->ShootOnce(true));
    // The clock has not moved since the first call, so the second one must not fire.
    EXPECT_FALSE(p->ShootOnce(true));
    EXPECT_EQ(CountBullets(), 1u);
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i) {
        Step();
        ended = p->ShootOnce(true);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(CountBullets(), 3u);
}

TEST_F(ShootTest, AimShootWarnsForAlertTimeAndNeedsAWarningObject) {
    auto record = Record();
    record->customData = "AlertTime:0.5";
    CreatureDock* dock = Shooter(record);
    auto p = Pattern(*dock, Shot(ShootType::AimShoot, 9001));
    // Sixty frames are 1 s, twice the alert time, so a pattern that merely fired late would be
    // caught.
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(p->ShootOnce(true));
        Step();
    }
    EXPECT_EQ(CountBullets(), 0u) << "no VFX object: never fires";

    Engine::SceneObject* warn = RT().CreateObject("Warn", dock->GetSceneObject());
    // The warning starts hidden, so seeing it active below shows that the pattern switched it on.
    warn->SetActive(false);
    dock->VFX = warn;
    auto q = Pattern(*dock, Shot(ShootType::AimShoot, 9001));
    const float start = GameController::GameTime();
    float fired = -1;
    for (int i = 0; i < 120 && fired < 0; ++i) {
        if (q->ShootOnce(true)) {
            fired = GameController::GameTime();
        } else if (i > 0) {
            EXPECT_TRUE(warn->ActiveSelf());
        }
        Step();
    }
    ASSERT_GE(fired, 0.0f);
    EXPECT_GE(fired - start, 0.5f);
    // Three frames of slack cover the start of the alert and the rounding of times to frames.
    EXPECT_LE(fired - start, 0.5f + 3 * kFrame);
    EXPECT_EQ(CountBullets(), 1u);
    EXPECT_FALSE(warn->ActiveSelf());
}

TEST_F(ShootTest, AimLaserWarnsThenBurnsThePlayerSideAlongItsLine) {
    auto record = Record();
    record->customData = "AlertTime:0.5|LaserTime:1";
    record->atkRate = 10.0f;
    record->atkSpeed = 2.0f; // 20 damage per second while burning
    CreatureDock* boss = MakeCreature("Enemy", 2, {0, 0}, record,
                                      {ModuleType::CreatureHealthModule, ModuleType::CreatureShootModule});
    AddShootPos(*boss, {0, 0.5f});
    CreatureDock* inLine = MakeCreature("Player", 1, {0, 10}, Record());
    CreatureDock* aside = MakeCreature("Player", 1, {5, 10}, Record());
    Step(1);
    auto p = Pattern(*boss, Shot(ShootType::AimLaser, 9007));
    auto* laser = static_cast<ShootAimLaser*>(p.get())->Laser();
    ASSERT_NE(laser, nullptr);

    int cycles = 0;
    float warnedAt = -1, endedAt = -1;
    // One cycle takes 0.5 s of alert and 1 s of beam. Running 1.8 s covers it and stops inside the
    // next alert, which would last until about 2 s, so exactly one cycle ends.
    for (int i = 0; i < static_cast<int>(1.8f / kFrame); ++i) {
        // The state is sampled before the call so that the frame on which the alert turns into the
        // beam can be told apart.
        const bool warned = static_cast<ShootAimLaser*>(p.get())->IsWarned();
        if (p->ShootOnce(true)) {
            ++cycles;
            endedAt = GameController::GameTime();
        }
        if (!warned && static_cast<ShootAimLaser*>(p.get())->IsWarned())
            warnedAt = GameController::GameTime();
        // This applies to the first alert only; once a cycle has ended, the beam's body is no
        // longer checked.
        if (!static_cast<ShootAimLaser*>(p.get())->IsWarned() && endedAt < 0) {
            EXPECT_FALSE(laser->body->ActiveSelf()) << "only the warning line during the alert";
        }
        Step();
    }
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(warnedAt, 0.5f, 2 * kFrame);
    EXPECT_NEAR(endedAt - warnedAt, 1.0f, 2 * kFrame);
    // Damage is atkRate x atkSpeed = 10 x 2 per second, so 1 s of beam takes 100 down to 80, with
    // 1 point allowed for frame rounding.
    EXPECT_NEAR(Health(*inLine).Health(), 80, 1);
    EXPECT_EQ(Health(*aside).Health(), 100);
    EXPECT_EQ(Health(*boss).Health(), 100);
}

TEST_F(ShootTest, MutiLaserBurnsUpToThreeBestTargetsAndNeverEndsACycle) {
    auto record = Record();
    record->aimDistance = 8.0f;
    record->ability = "2|1"; // air first, then ground
    record->atkRate = 6.0f;
    record->atkSpeed = 1.0f;
    // There is no search module here: the pattern finds its targets itself, using the record's
    // aimDistance and ability order.
    CreatureDock* dock = Shooter(record);
    auto p = Pattern(*dock, Shot(ShootType::MutiLaser, 6));
    auto* multi = static_cast<ShootMutiLaser*>(p.get());
    EXPECT_FALSE(p->ShootOnce(true));
    // The three lasers exist from the start and are only shown or hidden, so without targets they
    // have to be inactive.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(multi->Laser(i)->GetSceneObject()->ActiveSelf());

    CreatureDock* ground = MakeCreature("Enemy", 2, {0, 3}, Record());
    Step(40);
    EXPECT_FALSE(p->ShootOnce(true));
    // Slots fill from the back: a single target sits in slot 2 and only one laser shows.
    EXPECT_EQ(multi->Slots()[2].actor.Get(), ground);
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += multi->Laser(i)->GetSceneObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    CreatureDock* nearGround = MakeCreature("Enemy", 2, {0, 2}, Record());
    // The flier is 6 away and the ground targets 1 to 3, so its first place can come only from the
    // ability order, not from distance.
    CreatureDock* air = MakeCreature("AirEnemy", 2, {6, 0}, Record());
    MakeCreature("Enemy", 2, {0, 1}, Record());
    MakeCreature("Enemy", 2, {0, 9}, Record()); // out of reach
    Step(40);
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(p->ShootOnce(true));
        Step();
    }
    // Air before ground, then the nearer ground one; the best sits last.
    EXPECT_EQ(multi->Slots()[2].actor.Get(), air);
    // The ranking is the flier, then the ground creatures at 1, 2 and 3. The one at 2 is third and
    // lands in slot 0; the one at 3 drops out.
    EXPECT_EQ(multi->Slots()[0].actor.Get(), nearGround);
    EXPECT_LT(Health(*air).Health(), 100);
    EXPECT_EQ(Health(*ground).Health(), 100) << "fourth best gets no laser";
    EXPECT_NEAR(dock->GetTransform().EulerZ(), -90.0f, 1.0f) << "faces the best target";
    // This pattern never reports the end of a cycle, so StopShoot is what has to hide its lasers.
    p->StopShoot();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(multi->Laser(i)->GetSceneObject()->ActiveSelf());
}

TEST_F(ShootTest, LightningStrikesAfterItsBoltTimeWithinAttackRange) {
    auto record = Record();
    record->aimDistance = 6.0f;
    record->atkDistance = 6.0f;
    record->atkRate = 2.0f;
    record->customData = "LightningTime:0.2";
    CreatureDock* dock = Shooter(record, {ModuleType::ActorSearchEnemyModule});
    CreatureDock* far = MakeCreature("Enemy", 2, {0, 7}, Record());
    auto p = Pattern(*dock, Shot(ShootType::Lightning, 6)); // bullet 6: damage 25
    auto* bolt = static_cast<ShootLightning*>(p.get())->Bolt();
    ASSERT_NE(bolt, nullptr);
    // The target at 7 has to be seen and still refused. The wider search range makes atkDistance,
    // 6, the limit under test.
    dock->GetModule<ActorSearchEnemyModule>()->SetRange(0, 20); // sees it, but it is beyond atkDistance
    dock->GetModule<ActorSearchEnemyModule>()->SearchNow();
    Step();
    EXPECT_FALSE(p->ShootOnce(true));
    EXPECT_FALSE(bolt->GetSceneObject()->ActiveSelf());

    // At 4 the target is within the attack range, and the new search lets the module see it there.
    far->GetTransform().SetPosition({0, 4, 0});
    dock->GetModule<ActorSearchEnemyModule>()->SearchNow();
    Step();
    int calls = 0;
    bool struck = false;
    while (!struck && calls < 60) {
        struck = p->ShootOnce(true);
        EXPECT_TRUE(struck || bolt->GetSceneObject()->ActiveSelf()) << "the bolt shows until it strikes";
        ++calls;
        Step();
    }
    EXPECT_TRUE(struck);
    // The bolt runs for 0.2 s, or 12 frames, and the strike comes on the call after that, so about
    // 13 calls are expected.
    EXPECT_NEAR(calls, 0.2f / kFrame + 1, 1.5f);
    // Bullet damage 25 times atkRate 2 takes 50 of the 100 health.
    EXPECT_EQ(Health(*far).Health(), 50);
    EXPECT_FALSE(bolt->GetSceneObject()->ActiveSelf());
}

TEST_F(ShootTest, FlameFollowsItsMuzzleBurnsWhileTouchingAndHidesOnStop) {
    auto record = Record();
    record->ability = "1";
    CreatureDock* dock = Shooter(record);
    auto p = Pattern(*dock, Shot(ShootType::Flame, 9008)); // 30 per second
    auto* flames = static_cast<ShootFlame*>(p.get());
    // Flames are made when the pattern is initialised, one for the single muzzle, and wait hidden
    // until it shoots.
    ASSERT_EQ(flames->Flames().size(), 1u);
    BulletDock* flame = flames->Flames()[0].Get();
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(flame->targetMask, static_cast<int>(CreatureData::GetLayerOfAbility(1)));

    CreatureDock* victim = MakeCreature("Enemy", 2, {0, 1.5f}, Record());
    CreatureDock* flier = MakeCreature("AirEnemy", 2, {0.3f, 1.5f}, Record());
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(p->ShootOnce(true));
        Step();
    }
    // The muzzle sits at 0.5 above the creature's centre, and the flame has to stay on it.
    EXPECT_NEAR(flame->GetTransform().Position().y, 0.5f, 1e-4f);
    // Sixty frames are 1 s of burning at 30 per second, so 100 falls to about 70.
    EXPECT_NEAR(Health(*victim).Health(), 70, 2);
    EXPECT_EQ(Health(*flier).Health(), 100) << "not in the flame's mask";
    p->StopShoot();
    EXPECT_FALSE(flame->GetSceneObject()->ActiveSelf());
}

TEST_F(ShootTest, TargetShotLobsAShellPerMuzzleAtTheTargetsPosition) {
    auto record = Record();
    record->aimDistance = 9.0f;
    record->ability = "1";
    CreatureDock* dock = Shooter(record, {ModuleType::ActorSearchEnemyModule});
    // The second muzzle is added before the pattern is made, which is why two shells are expected
    // below.
    AddShootPos(*dock, {0.3f, 0.5f});
    auto p = Pattern(*dock, Shot(ShootType::TargetShoot, 2));
    EXPECT_FALSE(p->ShootOnce(true)) << "no target";
    CreatureDock* target = MakeCreature("Enemy", 2, {2, 6}, Record());
    dock->GetModule<ActorSearchEnemyModule>()->SearchNow();
    Step();
    EXPECT_TRUE(p->ShootOnce(true));
    std::vector<BulletDock*> shells = LiveBullets();
    ASSERT_EQ(shells.size(), 2u);
    for (BulletDock* s : shells) {
        auto* lob = s->GetModule<BulletTargetAttackModule>();
        ASSERT_NE(lob, nullptr);
        // The shell holds the position the target had when it was fired at.
        EXPECT_EQ(lob->TargetPos(), target->GetTransform().Position());
        ASSERT_NE(lob->TargetVFX(), nullptr);
    }
    target->GetTransform().SetPosition({0, 12, 0});
    dock->GetModule<ActorSearchEnemyModule>()->SearchNow();
    Step();
    EXPECT_FALSE(p->ShootOnce(true)) << "beyond aimDistance";
}

TEST_F(ShootTest, FocusSendsShootBulletsToThePointButNotShootAt) {
    auto record = Record();
    CreatureDock* dock = Shooter(record);
    auto* shoot = dock->GetModule<CreatureShootModule>();
    shoot->SetFocus({5, 0.5f, 0}, 1.0f);
    const BulletData plain = Bullet(1, 0, 1);
    shoot->Shoot(plain, true);
    shoot->ShootAt(plain, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // From the muzzle at (0, 0.5) the focus (5, 0.5) lies straight to the right, which is -90.
    // ShootAt was given the identity rotation and keeps it, hence the 0.
    EXPECT_EQ(BulletAngles(), (std::vector<float>{-90.0f, 0.0f}));
    Step(static_cast<int>(1.1f / kFrame));
    shoot->Shoot(plain, true);
    const std::vector<float> after = BulletAngles();
    // The two are the earlier ShootAt bullet, still live, and the one just fired. A focus still in
    // force would have turned the new one to -90.
    EXPECT_EQ(std::count(after.begin(), after.end(), 0.0f), 2) << "the focus is over";
}

TEST_F(ShootTest, GetAngleTurnsUpOntoTheDirection) {
    struct Case {
        glm::vec3 dir;
        float angle;
    };
    // Angles grow anticlockwise from up, so right is -90 and left is 90. A zero direction has no
    // angle and yields 0.
    for (Case c : {Case{{0, 1, 0}, 0}, Case{{1, 0, 0}, -90}, Case{{-1, 0, 0}, 90}, Case{{0, -1, 0}, 180},
                   Case{{1, 1, 0}, -45}, Case{{0, 0, 0}, 0}}) {
        EXPECT_NEAR(CreatureShootModule::GetAngle(c.dir), c.angle, 1e-3f);
        // The table is checked against itself as well: turning up by its angle has to land on the
        // direction. The zero vector is left out because it cannot be normalised.
        if (glm::length(c.dir) > 0) {
            const glm::vec3 up =
                glm::angleAxis(glm::radians(c.angle), glm::vec3(0, 0, 1)) * glm::vec3(0, 1, 0);
            EXPECT_NEAR(glm::dot(up, glm::normalize(c.dir)), 1.0f, 1e-4f);
        }
    }
}

} // namespace
} // namespace CombatTest
