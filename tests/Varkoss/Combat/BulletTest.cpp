/*
 * Checks how bullets fly, hit, burst and expire, using the prefab templates and a running battle.
 * Most tests build a bullet record, fire it through the shooter's shoot module, advance frames
 * with `Step` and then read positions, health or the bullet's active state. Heading 0 points along
 * +y, so targets lined up on the y axis are met in order of distance. Frames last 1/60 s while
 * physics moves in 0.02 s steps, so timing checks allow about one step or frame of slack. Bullet
 * pointers are still read after landing, because a landed bullet is deactivated and its object
 * stays readable.
 */
#include "CombatFixture.h"

#include "Engine/Physics/BoxCollider2D.h"
#include "Engine/Render/Sprite.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Battle/Wall.h"
#include "Varkoss/Combat/BulletBloomModule.h"
#include "Varkoss/Combat/BulletFlight.h"
#include "Varkoss/Combat/BulletMoveModule.h"
#include "Varkoss/Combat/BulletScaleModule.h"
#include "Varkoss/Combat/BulletTargetAttackModule.h"
#include "Varkoss/Combat/BulletTrackModule.h"
#include "Varkoss/Combat/HitDamage.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Data/PathSetting.h"

#include <any>
#include <cmath>
#include <filesystem>

using namespace Varkoss;

namespace CombatTest {
namespace {

// Holds the shooter shared by the tests. It stands at y = -20 with no default modules, well away
// from the targets; `Fire` asks it for the shoot module when a shot is made.
class BulletTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        m_gun = MakeCreature("Player", 1, {0, -20}, Record(), {});
    }
    /// A bullet of team 1 fired from `pos` heading `heading` degrees, hurting ground enemies.
    BulletDock* Shot(const BulletData& d, glm::vec2 pos = {0, 0}, float heading = 0.0f) {
        // The mask is set after the bullet has been created, so it holds for whatever the bullet
        // meets from the next step on.
        return Fire(*m_gun, d, pos, heading, Mask("Enemy"));
    }
    // Starts at 100 health, so a single hit of 10 leaves 90 and a repeated one would show as 80.
    // Passing team 1 makes a target on the shooter's own side.
    CreatureDock* Target(glm::vec2 pos, const char* layer = "Enemy", int team = 2) {
        return MakeCreature(layer, team, pos, Record(100));
    }
    static bool Live(BulletDock* b) { return b->GetSceneObject()->ActiveInHierarchy(); }

    CreatureDock* m_gun = nullptr;
};

TEST_F(BulletTest, EveryTemplateBuildsItsKindOfDock) {
    // Capture starts before the first load, so the check at the end covers the templates, the
    // effects and the sprites together.
    TestSupport::LogCapture log;
    struct Case {
        const char* path;
        bool laser;
    };
    for (Case c : {Case{"Prefab/Actor/Bullet/Bullet1", false}, Case{"Prefab/Actor/Bullet/Bullet2", false},
                   Case{"Prefab/Actor/Bullet/Bullet3", false}, Case{"Prefab/Actor/Bullet/Bullet4", false},
                   Case{"Prefab/Actor/Bullet/Bullet5", false}, Case{"Prefab/Actor/Bullet/Bullet6", true},
                   Case{"Prefab/Actor/Bullet/Bullet7", true}, Case{"Prefab/Actor/Bullet/Bullet8", false},
                   Case{"Prefab/Actor/Bullet/Bullet9", false}, Case{"Prefab/Actor/Bullet/Bullet10", false},
                   Case{"Prefab/Actor/Bullet/Bullet11", false}, Case{"Prefab/Actor/Bullet/Bullet12", false},
                   Case{"Prefab/Actor/Bullet/Bullet13", true}}) {
        SCOPED_TRACE(c.path);
        auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(std::string(c.path));
        ASSERT_NE(tmpl, nullptr);
        Engine::SceneObject* obj = Engine::Instantiate(*tmpl);
        ASSERT_NE(obj, nullptr);
        auto* dock = obj->GetComponent<BulletDock>();
        ASSERT_NE(dock, nullptr);
        // The cast gives null for a plain bullet dock, so comparing it with the flag catches both
        // a missing laser and an unexpected one.
        auto* laser = dynamic_cast<LaserDock*>(dock);
        EXPECT_EQ(laser != nullptr, c.laser);
        EXPECT_TRUE(dock->body);
        EXPECT_TRUE(!laser || laser->LaserHit) << "a laser has its hit effect";
        EXPECT_EQ(obj->Layer(), Layer("Bullet"));
    }
    for (const char* path :
         {"Prefab/Actor/Bullet/Bullet2_Target", "Prefab/VFX/Hit", "Prefab/VFX/DeathExplosion",
          "Prefab/VFX/Explosion", "Prefab/VFX/ShootFire", "Prefab/VFX/LevelUp", "Prefab/VFX/RecycleTurret",
          "Prefab/VFX/Shield", "Prefab/VFX/Heal", "Prefab/VFX/EMPExplosion", "Prefab/VFX/ElectricBuff",
          "Prefab/VFX/MissileExplosion", "Prefab/UI/Items/GameUI/DamageText1",
          "Prefab/UI/Items/GameUI/DamageText2", "Prefab/UI/Items/GameUI/DamageText3"}) {
        SCOPED_TRACE(path);
        auto tmpl = GameBase::ResourceManager::Instance()->Load<Engine::Template>(std::string(path));
        ASSERT_NE(tmpl, nullptr);
        EXPECT_NE(Engine::Instantiate(*tmpl), nullptr);
    }
    // Every combat drawing rasterises (a broken one would be the magenta placeholder).
    const std::filesystem::path sprites = std::filesystem::path(VARKOSS_SOURCE_DIR) / "assets/Sprite/Combat";
    int drawings = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
        if (entry.path().extension() != ".json") continue;
        // Turns a file path into a resource name: relative to `assets`, without extension, with
        // forward slashes. For example `assets/Sprite/Combat/X.json` becomes `Sprite/Combat/X`.
        std::string res =
            std::filesystem::relative(entry.path(), std::filesystem::path(VARKOSS_SOURCE_DIR) / "assets")
                .replace_extension()
                .generic_string();
        auto sprite = Engine::Sprite::Load(res);
        ASSERT_NE(sprite, nullptr) << res;
        EXPECT_FALSE(sprite->IsPlaceholder()) << res;
        EXPECT_GT(sprite->Rect().w, 0) << res;
        ++drawings;
    }
    // Without a lower bound, an empty or moved folder would let the loop pass without testing
    // anything.
    EXPECT_GT(drawings, 20);
    for (const auto& line : log.Lines())
        EXPECT_TRUE(line.type != Engine::LogType::Error && line.type != Engine::LogType::Warning)
            << line.text;
}

// Calls `MoveForward` directly instead of stepping the battle, so the count of additions is exact.
// From 5, 49 calls of +0.1 give 9.9 and the 50th gives 10; the acceleration is added whole, not
// scaled by the step time.
TEST_F(BulletTest, AccelerationIsAddedOncePerPhysicsStepWithinTheClamp) {
    BulletData d = Bullet(1, 5, 1);
    d.acceleration = 0.1f;
    d.minSpeed = 5;
    d.maxSpeed = 10;
    BulletDock* b = Shot(d, {50, 50});
    auto* move = b->GetModule<BulletMoveModule>();
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->Speed, 5.0f);
    for (int i = 0; i < 49; ++i)
        move->MoveForward();
    EXPECT_NEAR(move->Speed, 9.9f, 1e-3f);
    move->MoveForward();
    EXPECT_NEAR(move->Speed, 10.0f, 1e-3f);
    for (int i = 0; i < 10; ++i)
        move->MoveForward();
    // Exact equality works here because the clamp yields `maxSpeed` itself, while the sums before
    // it carry rounding error and need a tolerance.
    EXPECT_FLOAT_EQ(move->Speed, 10.0f);
}

TEST_F(BulletTest, StraightFlightCoversSpeedTimesBattleTime) {
    // Turning -90 degrees about z swings the heading from +y to +x. At speed 6 the bullet goes
    // from x = 30 to 36 in one second; the 0.15 tolerance covers one physics step of 6 × 0.02 =
    // 0.12.
    BulletDock* b = Shot(Bullet(1, 6, 1), {30, 0}, -90.0f); // heading +x
    Step(60);
    // One second of frames holds 50 physics steps of 0.02 s.
    EXPECT_NEAR(b->GetTransform().Position().x, 36.0f, 0.15f);
    EXPECT_NEAR(b->GetTransform().Position().y, 0.0f, 1e-3f);
}

TEST_F(BulletTest, BulletsFlyTogetherOnlyWhileLiveAndTheBattleIsOn) {
    auto* flight = BulletFlight::Instance();
    // Counts are compared with this starting value, so the test does not depend on the list being
    // empty beforehand.
    const size_t before = flight->FlyingCount();
    std::vector<BulletDock*> shots;
    for (int i = 0; i < 4; ++i)
        shots.push_back(Shot(Bullet(1, 6, 1), {30.0f, 10.0f * i}, -90.0f));
    EXPECT_EQ(flight->FlyingCount(), before + 4);
    // A plain bullet's dock has nothing left to do in the engine's walks.
    EXPECT_EQ(shots[0]->FrameHooks(), 0);

    // Reads landed bullets as well, which lets the test show that they stay where they were.
    auto xs = [&] {
        std::vector<float> x;
        for (BulletDock* b : shots)
            x.push_back(b->GetTransform().Position().x);
        return x;
    };
    // The last and then the second land (the list's last slot, then a middle one); the rest fly on.
    shots[3]->GetSceneObject()->SetActive(false);
    // Removing from the end and from the middle are different cases for a packed list. Bullets 0
    // and 2 must both keep moving afterwards, which would fail if a removal lost or skipped a
    // neighbour.
    shots[1]->GetSceneObject()->SetActive(false);
    EXPECT_EQ(flight->FlyingCount(), before + 2);
    std::vector<float> x0 = xs();
    Step(6);
    std::vector<float> x1 = xs();
    EXPECT_GT(x1[0], x0[0]);
    EXPECT_FLOAT_EQ(x1[1], x0[1]);
    EXPECT_GT(x1[2], x0[2]);
    EXPECT_FLOAT_EQ(x1[3], x0[3]);

    // Paused, nothing flies; back in play, the landed one that took off again flies as well.
    m_controller->SetPause();
    Step(6);
    EXPECT_EQ(xs(), x1);
    m_controller->SetGaming();
    // Activating the object is enough to put it back among the flying ones, giving three; shot 3
    // is never reactivated and must not move again.
    shots[1]->GetSceneObject()->SetActive(true);
    Step(6);
    std::vector<float> x2 = xs();
    EXPECT_GT(x2[0], x1[0]);
    EXPECT_GT(x2[1], x1[1]);
    EXPECT_FLOAT_EQ(x2[3], x1[3]);
    EXPECT_EQ(flight->FlyingCount(), before + 3);
}

// The record has speed 0, so the movement comes from the path alone. Forward distance is `t *
// factor` and sideways distance is the curve's value at `t` times the same factor.
TEST_F(BulletTest, PathFlightBendsSidewaysAlongItsCurve) {
    const PathData* path = PathSetting::Asset()->GetDataByID(1);
    ASSERT_NE(path, nullptr);
    BulletData d = Bullet(1, 0, 1);
    d.pathID = 1;
    BulletDock* b = Shot(d, {30, 0});
    Step(static_cast<int>(0.5f * path->time / kFrame));
    // Progress is taken from the module's own clock, because the frame count is cut to a whole
    // number and physics steps do not line up with frames; assuming exactly 0.5 would add error.
    const float t = b->GetModule<BulletMoveModule>()->MoveTime() / path->time;
    const glm::vec3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.y, t * path->factor, 0.05f);
    EXPECT_NEAR(p.x - 30.0f, path->curve.Evaluate(t) * path->factor, 0.05f);
    // Rules out a flat curve, for which the comparison above would pass without any bend.
    EXPECT_GT(p.x - 30.0f, 0.05f);
}

// The bullet overlaps each enemy for several steps while crossing it, so exactly 90 health shows
// that a target already hit is not hurt again. One second at speed 10 carries it past the last
// enemy at y = 6.
TEST_F(BulletTest, ACrossingBulletHurtsEachEnemyOnceAndFliesOn) {
    BulletData d = Bullet(1, 10, 10);
    d.cross = true;
    std::vector<CreatureDock*> row = {Target({0, 2}), Target({0, 4}), Target({0, 6})};
    BulletDock* b = Shot(d);
    Step(60);
    for (CreatureDock* e : row)
        EXPECT_EQ(Health(*e).Health(), 90);
    EXPECT_TRUE(Live(b));
}

TEST_F(BulletTest, AnOrdinaryBulletStopsAtItsFirstHitAndSaysHit) {
    std::vector<CreatureDock*> row = {Target({0, 2}), Target({0, 4})};
    BulletDock* b = Shot(Bullet(1, 10, 10));
    int hits = 0;
    // Counts how often the dock announces "Hit"; a bullet that stops at its first target must send
    // it exactly once.
    b->Register("Hit", Dock::Action([&hits] { ++hits; }));
    Step(60);
    EXPECT_EQ(Health(*row[0]).Health(), 90);
    EXPECT_EQ(Health(*row[1]).Health(), 100);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(Live(b));
}

// The four stand in one line, and an ordinary bullet ends at its first hit. Damage to the last one
// therefore proves that it passed through the other three. The friendly one is on the masked
// layer, so it is its team alone that spares it.
TEST_F(BulletTest, BulletsSpareTheirTeamHiddenBodiesAndLayersOutsideTheMask) {
    CreatureDock* friendly = Target({0, 2}, "Enemy", 1);
    CreatureDock* hidden = Target({0, 4});
    hidden->body->SetActive(false);
    CreatureDock* flier = Target({0, 6}, "AirEnemy");
    CreatureDock* ground = Target({0, 8});
    BulletDock* b = Shot(Bullet(1, 10, 10));
    // 90 frames at speed 10 reach 15 units, enough to get to the target at y = 8.
    Step(90);
    EXPECT_EQ(Health(*friendly).Health(), 100);
    EXPECT_EQ(Health(*hidden).Health(), 100);
    EXPECT_EQ(Health(*flier).Health(), 100);
    EXPECT_EQ(Health(*ground).Health(), 90);
    EXPECT_FALSE(Live(b));
}

TEST_F(BulletTest, CriticalHitsFollowTheShootersRecord) {
    auto never = Record();
    never->criRate = 0.0f;
    auto always = Record();
    // A rate above 1 makes the roll certain, so randomness cannot upset the checks. The amount is
    // 10 × 1.5 × 2 = 30, and `showCri` becomes the hurt type.
    always->criRate = 1.5f;
    always->atkRate = 1.5f;
    always->criCoe = 2.0f;
    always->showCri = 3;
    int crits = 0;
    for (int i = 0; i < 500; ++i)
        crits += HitDamage::Roll(never.get(), 10).critical ? 1 : 0;
    EXPECT_EQ(crits, 0);
    for (int i = 0; i < 50; ++i) {
        const HitDamage hit = HitDamage::Roll(always.get(), 10);
        EXPECT_TRUE(hit.critical);
        EXPECT_FLOAT_EQ(hit.amount, 30.0f);
        EXPECT_EQ(hit.hurtType, 3);
    }
    EXPECT_EQ(HitDamage::Roll(never.get(), 10).hurtType, 1);

    // Through a real hit: rounded up, critical display as the hurt type.
    CreatureDock* gun = MakeCreature("Player", 1, {20, -20}, always, {});
    CreatureDock* e = Target({20, 2});
    std::vector<int> types;
    // Argument 2 of the event is the hurt type. Collecting values in a list also shows that one
    // hit broadcasts exactly once.
    GameBase::EventManager::Instance()->Register(
        CreatureHealthModule::ON_HURT,
        GameBase::EventManager::EventDelegate(
            [&types](const GameBase::EventParams& p) { types.push_back(std::any_cast<int>(p[2])); }));
    Fire(*gun, Bullet(1, 10, 3.3f), {20, 0}, 0.0f, Mask("Enemy"));
    Step(30);
    EXPECT_EQ(Health(*e).Health(), 100 - 10); // 1.5 × 2 × 3.3 = 9.9, rounded up
    EXPECT_EQ(types, std::vector<int>{3});
}

TEST_F(BulletTest, ASplinteringBulletBurstsIntoTwentyThatDoNotSplinterAgain) {
    BulletData d = Bullet(11, 10, 5);
    CreatureDock* e = Target({0, 2});
    BulletDock* b = Shot(d);
    // Seen from the bullet's own "Hit", right after the burst.
    std::vector<BulletDock*> splinters;
    // The burst has already happened when "Hit" is sent, so the splinters can be gathered at their
    // birth, before they move or land. The parent is left out because it may still be live at that
    // moment.
    b->Register("Hit", Dock::Action([&] {
                    for (BulletDock* s : LiveBullets())
                        if (s != b) splinters.push_back(s);
                }));
    // A quarter of a second at speed 10 covers 2.5 units, enough to reach the enemy at y = 2.
    Step(15);
    ASSERT_FALSE(Live(b));
    ASSERT_EQ(splinters.size(), 20u);
    std::vector<int> angles;
    for (BulletDock* s : splinters) {
        // A splinter carries the bloom module too, but disabled; left enabled, each could burst
        // into twenty more.
        EXPECT_FALSE(s->GetModule<BulletBloomModule>()->Enable());
        EXPECT_EQ(s->TeamID, 1);
        EXPECT_EQ(s->Shooter.Get(), m_gun);
        EXPECT_EQ(s->targetMask, Mask("Enemy"));
        EXPECT_NEAR(s->GetTransform().localScale.x, 0.7f, 1e-4f);
        const int a = static_cast<int>(std::lround(s->GetTransform().EulerZ()));
        // Brings angles into 0 to 359, so -18 becomes 342 and 360 becomes 0. After sorting, twenty
        // splinters over the circle must lie 360 / 20 = 18 degrees apart, whatever order they were
        // made in.
        angles.push_back((a + 360) % 360);
    }
    std::sort(angles.begin(), angles.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(angles[static_cast<size_t>(i)], i * 18);
    // Splinters born inside the enemy hit it too, and bursting ends there.
    Step(60);
    // The first hit of 5 leaves 95, so anything lower must come from splinters.
    EXPECT_LT(Health(*e).Health(), 95);
    EXPECT_LE(LiveBullets().size(), 20u);
}

TEST_F(BulletTest, AShellBurstsAtItsMarkWhenItsFlightTimeIsUp) {
    const BulletData* shellData = BulletSetting::Asset()->GetBulletDataByID(2); // speed 8, path 1
    ASSERT_NE(shellData, nullptr);
    CreatureDock* mover = Target({0, 8});
    CreatureDock* bystander = Target({1.0f, 8});
    CreatureDock* ownSide = Target({0, 8.5f}, "Player", 1);
    CreatureDock* outside = Target({3.0f, 8});
    BulletDock* shell =
        Fire(*m_gun, *shellData, {0, 0}, 0.0f, Mask("AirEnemy")); // the blast ignores the mask
    auto* lob = shell->GetModule<BulletTargetAttackModule>();
    // Flight time is distance over speed: 8 units at speed 8 take 1 second. The mark is a fixed
    // point, which is why the enemy moved away afterwards goes unhurt.
    lob->SetTargetPos({0, 8, 0});
    EXPECT_FLOAT_EQ(lob->FlightTime(), 1.0f);
    ASSERT_NE(lob->TargetVFX(), nullptr);
    Engine::SceneObject* marker = lob->TargetVFX();
    mover->GetTransform().SetPosition({0, 20, 0}); // the shell does not follow

    const float start = GameController::GameTime();
    float burst = -1;
    bool sawMidFlightBend = false;
    // Runs frame by frame for up to 2 seconds and stops at the burst, so the time is known to
    // within a frame. A shell that never bursts leaves `burst` at -1 and fails the assertion
    // below.
    for (int i = 0; i < 120 && burst < 0; ++i) {
        Step();
        if (Live(shell)) {
            const glm::vec3 p = shell->GetTransform().Position();
            if (std::fabs(p.x) > 0.1f) sawMidFlightBend = true;
        } else {
            burst = GameController::GameTime();
        }
    }
    ASSERT_GE(burst, 0.0f);
    EXPECT_NEAR(burst - start, 1.0f, 0.02f + kFrame);
    EXPECT_TRUE(sawMidFlightBend);
    EXPECT_FALSE(marker->ActiveInHierarchy());
    // Damage is rounded up to whole points, as for other hits. The bystander 1 unit from the mark
    // is hurt, the one 3 units away is out of reach, and the one on the shooter's team is spared
    // at half a unit.
    const int blast = static_cast<int>(std::ceil(shellData->damage));
    EXPECT_EQ(Health(*bystander).Health(), 100 - blast);
    EXPECT_EQ(Health(*mover).Health(), 100);
    EXPECT_EQ(Health(*ownSide).Health(), 100);
    EXPECT_EQ(Health(*outside).Health(), 100);
}

TEST_F(BulletTest, AShockwaveGrowsFromHalfAndEndsAtItsRange) {
    BulletData d = Bullet(10, 0, 10);
    d.attackRange = 3.0f;
    d.trackTime = 1.0f;
    d.cross = true;
    BulletDock* wave = Shot(d, {40, 40});
    auto* scale = wave->GetModule<BulletScaleModule>();
    // Growth starts at scale 0.5 and runs at 3 per second, the value the module holds in `time`.
    // The end scale of 3 is thus reached after (3 - 0.5) / 3, about 0.83 seconds.
    EXPECT_FLOAT_EQ(scale->Scale(), 0.5f);
    EXPECT_FLOAT_EQ(scale->time, 3.0f);
    const float start = GameController::GameTime();
    Step(30);
    EXPECT_NEAR(wave->GetTransform().localScale.x, 0.5f + 3.0f * (GameController::GameTime() - start), 1e-3f);
    float end = -1;
    for (int i = 0; i < 60 && end < 0; ++i) {
        Step();
        if (!Live(wave)) end = GameController::GameTime();
    }
    EXPECT_NEAR(end - start, 2.5f / 3.0f, kFrame + 1e-3f);
}

TEST_F(BulletTest, AShockwaveHurtsWhatItReachesOnce) {
    BulletData d = Bullet(10, 0, 10);
    d.attackRange = 3.0f;
    d.trackTime = 1.0f;
    d.cross = true;
    CreatureDock* nearOne = Target({41, 40});
    CreatureDock* farOne = Target({45, 40});
    Shot(d, {40, 40});
    // 1.5 seconds outlast the whole growth, so the near enemy has been covered for many frames and
    // must still lose only 10. The far one, 5 units off, lies beyond the range of 3.
    Step(90);
    EXPECT_EQ(Health(*nearOne).Health(), 90);
    EXPECT_EQ(Health(*farOne).Health(), 100);
}

TEST_F(BulletTest, HomingTurnsAtRotSpeedUntilItsTrackTimeIsOver) {
    // The bullet barely moves, so the bearing to its target stays near 135 degrees to the left.
    // Half a second at 90 degrees per second turns it by 45 at most, so it is the track time that
    // ends the turn, not facing the target.
    BulletData d = Bullet(12, 0.01f, 1);
    d.rotSpeed = 90.0f;
    d.trackTime = 0.5f;
    Target({-10, -10}); // far behind to the left
    BulletDock* b = Shot(d, {0, 0});
    auto* track = b->GetModule<BulletTrackModule>();
    ASSERT_NE(track, nullptr);
    Step(15); // 0.25 s: 12 or 13 physics steps of at most 1.8°
    const float early = b->GetTransform().EulerZ();
    EXPECT_GT(early, 20.0f);
    EXPECT_LE(early, 90.0f * 0.28f);
    // Leaves ample time after tracking ends. The expected 44.1 lies midway between 24 steps (43.2)
    // and 25 steps (45), and the tolerance of 1 rejects 23 or 26 steps.
    Step(60);
    // 24 or 25 steps of 1.8° (the first step may come before the first search), then straight.
    EXPECT_NEAR(b->GetTransform().EulerZ(), 44.1f, 1.0f) << "stops after half a second of turning";
    EXPECT_GE(track->time, 0.5f);
}

TEST_F(BulletTest, HitSparksKeepToTheirBudget) {
    int shown = 0;
    // No frame passes between the calls, so no spark can expire and free a place; requests over
    // the budget return null.
    for (int i = 0; i < 100; ++i)
        shown += CombatFx::SpawnHitVFX({0, 0, 0}) ? 1 : 0;
    EXPECT_EQ(shown, CombatFx::MAX_HIT_VFX);
    // The extra 0.1 s covers cutting the frame count to a whole number.
    Step(static_cast<int>((CombatFx::HIT_VFX_LIFETIME + 0.1f) / kFrame));
    EXPECT_NE(CombatFx::SpawnHitVFX({0, 0, 0}), nullptr) << "room again once the sparks are gone";
}

TEST_F(BulletTest, BulletsLiveFiveSecondsAndWallsSwallowThem) {
    BulletDock* idle = Shot(Bullet(1, 0, 1), {60, 60});
    Engine::SceneObject* wall = RT().CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 5, 0});
    // The wall is 1 thick and centred at y = 5, so its near face is at 4.5. The bullet must end
    // before reaching the centre.
    wall->AddComponent<Engine::BoxCollider2D>()->size = {20, 1};
    wall->AddComponent<Wall>();
    BulletDock* b = Shot(Bullet(1, 10, 1));
    Step(60);
    EXPECT_FALSE(Live(b));
    EXPECT_LT(b->GetTransform().Position().y, 5.0f);
    EXPECT_TRUE(Live(idle));
    // Together with the first 60 frames this makes about 5.2 seconds, just past the lifetime; the
    // motionless bullet was still live after the first second.
    Step(static_cast<int>(4.2f / kFrame));
    EXPECT_FALSE(Live(idle));
}

} // namespace
} // namespace CombatTest
