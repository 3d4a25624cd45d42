/*
 * Checks the data records on their own, filled in by hand rather than loaded from a table. The
 * cases cover copying a record, scaling its stats, filling its description, turning list text into
 * id, weight and layer values, and evaluating a curve. Several records keep authored text beside
 * values derived from it, so the tests change one and check when the other follows.
 */
#include "Engine/Resources/Layers.h"
#include "EngineFixture.h"
#include "Varkoss/Data/AnimCurve.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/WaveData.h"

#include <gtest/gtest.h>

using namespace Varkoss;

TEST(RecordTest, CloneCopiesEveryFieldIntoAnIndependentRecord) {
    EnemyData source;
    source.id = 301;
    source.customData = "Distance:4";
    source.maxHealth = 90;
    source.attackType = "5";
    source.level = 2;
    source.limit = 4;
    std::shared_ptr<EnemyData> clone = source.Clone();
    EXPECT_EQ(clone->id, 301);
    EXPECT_EQ(clone->level, 2);
    EXPECT_EQ(clone->limit, 4);
    EXPECT_EQ(clone->attackType, "5");
    EXPECT_EQ(clone->GetCustomValue("Distance"), "4");
    clone->maxHealth = 1;
    EXPECT_EQ(source.maxHealth, 90);

    // Through the base, the clone keeps its dynamic type.
    const CreatureData& asCreature = source;
    // The static type is only CreatureData here, so the copy has to be made by the dynamic type;
    // copying through the base would lose limit.
    std::shared_ptr<CreatureData> viaBase = asCreature.CloneCreature();
    ASSERT_NE(std::dynamic_pointer_cast<EnemyData>(viaBase), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<EnemyData>(viaBase)->limit, 4);
}

TEST(RecordTest, PowerUpScalesAttackAndRoundsHealthUp) {
    EnemyData e;
    e.atkRate = 2;
    e.criRate = 0.1f;
    e.atkSpeed = 1;
    e.maxHealth = 101;
    e.moveSpeed = 3;
    // Health: 101 * 1.5 = 151.5, rounded up to 152. The three attack values are scaled without
    // rounding.
    e.PowerUp(1.5f);
    EXPECT_EQ(e.maxHealth, 152);
    EXPECT_FLOAT_EQ(e.atkRate, 3.0f);
    EXPECT_FLOAT_EQ(e.criRate, 0.15f);
    EXPECT_FLOAT_EQ(e.atkSpeed, 1.5f);
    EXPECT_FLOAT_EQ(e.moveSpeed, 3.0f); // speed is not powered up

    EnemyData exact;
    exact.maxHealth = 10;
    // The exact product 10 * 1.1f is about 11.0000002, so a plain ceiling taken in double
    // precision would give 12.
    exact.PowerUp(1.1f);
    EXPECT_EQ(exact.maxHealth, 11); // 1.1f is a hair above 1.1: no spurious extra point
}

TEST(RecordTest, GetDescFillsPlaceholders) {
    SkillData s;
    // {coldDown} is filled from the field of that name, {Heal} from the pairs in customData.
    s.desc = "Cools {coldDown}s, heals {Heal}";
    s.customData = "Heal:30";
    s.coldDown = 1.5f;
    EXPECT_EQ(s.GetDesc(), "Cools 1.5s, heals 30");

    s.desc = "Lv{level}: {Radius} m, {Radius} again, {Unknown} stays, every {coldDown}s";
    s.customData = "Radius:2.5";
    // The GetDesc call above has already built the pairs from "Heal:30", and changing customData
    // does not rebuild them.
    s = SkillData(s); // a fresh copy parses the new text
    s.level = 3;
    s.coldDown = 10;
    EXPECT_EQ(s.GetDesc(), "Lv3: 2.5 m, 2.5 again, {Unknown} stays, every 10s");
}

class WaveDataTest : public TestSupport::EngineTest {};

TEST_F(WaveDataTest, InitTrimsTheLongerListWithAWarning) {
    TestSupport::LogCapture log;
    WaveData w;
    w.enemy = "1|2|3";
    w.weight = "5|5";
    w.Init();
    // Three ids against two weights: both lists are cut to length 2, so enemy 3 is gone.
    EXPECT_EQ(w.enemyIDList, (std::vector<int>{1, 2}));
    EXPECT_EQ(w.weightList, (std::vector<int>{5, 5}));
    EXPECT_TRUE(log.Contains("敌人ID和权重数量不匹配,舍弃多余部分"));
    EXPECT_FALSE(log.Contains("敌人ID或者权重未配置"));

    // Cleared so that the count below covers the second Init alone.
    log.Clear();
    w.enemy = "7|x|8";
    w.weight = "1|2|3|4";
    w.Init(); // the unparsable piece is dropped before the lengths are compared
    EXPECT_EQ(w.enemyIDList, (std::vector<int>{7, 8}));
    EXPECT_EQ(w.weightList, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

TEST_F(WaveDataTest, EmptyListsAreReported) {
    TestSupport::LogCapture log;
    WaveData w;
    w.enemy = "";
    w.weight = "3";
    // Lengths 0 and 1 differ, so the lone weight is cut first; the lists are then empty, which
    // raises the second message as well.
    w.Init();
    EXPECT_TRUE(w.enemyIDList.empty());
    EXPECT_TRUE(w.weightList.empty());
    EXPECT_TRUE(log.Contains("敌人ID和权重数量不匹配,舍弃多余部分"));
    EXPECT_TRUE(log.Contains("敌人ID或者权重未配置"));
}

TEST_F(WaveDataTest, ResetWeightRestoresTheAuthoredWeightAndInitStartsAfresh) {
    WaveData w;
    w.enemy = "101|201";
    w.weight = "3|1";
    w.Init();
    // Changes only the working list; the authored "3|1" in the text is what ResetWeight goes back
    // to.
    w.weightList[1] = 0;
    w.ResetWeight(1);
    EXPECT_EQ(w.weightList, (std::vector<int>{3, 1}));
    w.ResetWeight(-1); // outside the list: nothing happens
    w.ResetWeight(2);
    EXPECT_EQ(w.weightList, (std::vector<int>{3, 1}));

    w.weightList[0] = 0;
    w.Init(); // every battle starts from the authored weights
    EXPECT_EQ(w.weightList, (std::vector<int>{3, 1}));
}

class AbilityTest : public TestSupport::EngineTest {};

TEST_F(AbilityTest, AbilityCodesSelectTargetLayers) {
    const uint32_t enemy = 1u << Engine::Layers::NameToLayer("Enemy");
    const uint32_t staticEnemy = 1u << Engine::Layers::NameToLayer("StaticEnemy");
    const uint32_t air = 1u << Engine::Layers::NameToLayer("AirEnemy");
    const uint32_t player = 1u << Engine::Layers::NameToLayer("Player");
    EXPECT_EQ(CreatureData::GetLayerOfAbility(1), enemy | staticEnemy);
    EXPECT_EQ(CreatureData::GetLayerOfAbility(2), air);
    EXPECT_EQ(CreatureData::GetLayerOfAbility(3), player);
    EXPECT_EQ(CreatureData::GetLayerOfAbility(4), 0u);
    EXPECT_EQ(CreatureData::GetLayerOfAbility(0), 0u);

    CarData car;
    // Each readable code adds its layers to the mask; the unreadable piece adds none.
    car.ability = "1|2|junk";
    EXPECT_EQ(car.GetAbilityMask(), enemy | staticEnemy | air);
    car.ability = "";
    EXPECT_EQ(car.GetAbilityMask(), 0u);
}

TEST(AnimCurveTest, HermiteBetweenKeysHeldOutside) {
    AnimCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.0f);
    // Each key is time, value, incoming slope, outgoing slope. Between two keys only the first
    // one's outgoing and the second one's incoming slope count.
    curve.keys = {{0, 0, 0, 1}, {1, 1, 1, 0}}; // a straight line: slopes of 1 both ends
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1.0f);
    curve.keys = {{0, 0, 0, 0}, {1, 1, 0, 0}}; // flat tangents: smoothstep
    // Smoothstep is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
}
