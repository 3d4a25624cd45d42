/*
 * Checks timed creature buffs: what they change, when they end, and that ending one gives back
 * what it took. The fixture shortens the work to one enemy at (1, 2) with known stats and fixed
 * buff settings. Most tests set the battle clock by hand with SetTime and then call the module's
 * Update themselves, because a buff notices its end only when it is updated. The last test instead
 * fires bullets and lets real frames carry the buff to its target.
 */
#include "CombatFixture.h"

#include "EditSetting.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>

using namespace Varkoss;

namespace CombatTest {
namespace {

class BuffTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Fixed values keep the sums independent of the shipped settings: each buff lasts 3 s,
        // attack gains half and attack speed a quarter.
        TestSupport::EditSetting<BuffSetting>([](BuffSetting& s) {
            s.freezeData.time = 3.0f;
            s.addAtkData.time = 3.0f;
            s.addAtkData.addRate = 0.5f;
            s.addAtkSpeedData.time = 3.0f;
            s.addAtkSpeedData.addRate = 0.25f;
        });
        auto record = Record();
        record->moveSpeed = 2.0f;
        record->atkRate = 10.0f;
        record->atkSpeed = 4.0f;
        m_enemy = MakeCreature("Enemy", 2, {1, 2}, record,
                               {ModuleType::CreatureHealthModule, ModuleType::CreatureBuffModule});
        m_buffs = m_enemy->GetModule<CreatureBuffModule>();
    }
    /// Puts the battle clock at `time` (the buffs are ticked by hand, one Update per "frame").
    static void SetTime(float time) {
        // Starts again from zero, so the clock can be put at a given time whatever it showed
        // before, and one advance of that length reaches it.
        GameWorld& world = GameWorld::Current();
        world.ResetGameTime();
        world.AdvanceFrame(time, true);
        world.AdvanceFrame(0.0f, false); // no frame time left over for anything else
    }
    glm::vec2 Pos() const { return glm::vec2(m_enemy->GetTransform().Position()); }

    CreatureDock* m_enemy = nullptr;
    CreatureBuffModule* m_buffs = nullptr;
};

TEST_F(BuffTest, FactoryMakesOneClassPerKindAndNothingElse) {
    EXPECT_EQ(Buff::GetBuffByType(BuffType::None), nullptr);
    // A number outside the listed kinds gives null, just as None does, so callers have to check
    // the result.
    EXPECT_EQ(Buff::GetBuffByType(static_cast<BuffType>(9)), nullptr);
    EXPECT_NE(dynamic_cast<BuffFreeze*>(Buff::GetBuffByType(BuffType::Freeze).get()), nullptr);
    EXPECT_NE(dynamic_cast<BuffAddAtk*>(Buff::GetBuffByType(BuffType::AddAtk).get()), nullptr);
    EXPECT_NE(dynamic_cast<BuffAddAtkSpeed*>(Buff::GetBuffByType(BuffType::AddAtkSpeed).get()), nullptr);
    EXPECT_EQ(Buff::GetBuffByType(BuffType::AddAtkSpeed)->type, BuffType::AddAtkSpeed);
}

TEST_F(BuffTest, FreezeHoldsTheCreatureTremblingAndGivesItsSpeedBack) {
    SetTime(1.0f);
    m_buffs->AddBuff(BuffType::Freeze);
    auto* freeze = static_cast<BuffFreeze*>(m_buffs->FindBuff(BuffType::Freeze));
    ASSERT_NE(freeze, nullptr);
    EXPECT_FLOAT_EQ(m_enemy->CData()->moveSpeed, 0.0f);
    ASSERT_TRUE(freeze->m_vfx);
    // The clock stands still here, so the freeze cannot run out. Twenty updates show that the
    // tremble is taken from the origin each time: offsets that added up could drift past TREMBLE.
    for (int i = 0; i < 20; ++i) {
        m_buffs->Update();
        EXPECT_LE(std::abs(Pos().x - 1.0f), BuffFreeze::TREMBLE + 1e-5f);
        EXPECT_LE(std::abs(Pos().y - 2.0f), BuffFreeze::TREMBLE + 1e-5f);
        const glm::vec2 fx(freeze->m_vfx->GetTransform().Position());
        // The creature may be off by TREMBLE on both axes at once, about 1.41 × TREMBLE along the
        // diagonal, so twice TREMBLE is enough.
        EXPECT_LE(glm::length(fx - glm::vec2(1, 2)), 2.0f * BuffFreeze::TREMBLE) << "the effect follows";
    }
    // Copied because the buff object is gone after it ends; the copy then tells whether the effect
    // went too.
    auto effect = freeze->m_vfx;
    // Frozen at 1 with 3 s to run, the buff ends at 4, and 4.01 is just past it.
    SetTime(4.01f);
    m_buffs->Update();
    EXPECT_TRUE(m_buffs->BuffList.empty());
    // Compared exactly: the stored origin is put back, not an approximation reached by undoing the
    // trembles.
    EXPECT_EQ(Pos(), glm::vec2(1, 2));
    EXPECT_FLOAT_EQ(m_enemy->CData()->moveSpeed, 2.0f);
    EXPECT_FALSE(effect) << "the effect goes back to the pool";
}

TEST_F(BuffTest, FreezingAFrozenCreatureRestartsFromTheFirstOrigin) {
    SetTime(1.0f);
    m_buffs->AddBuff(BuffType::Freeze);
    auto first = static_cast<BuffFreeze*>(m_buffs->FindBuff(BuffType::Freeze))->m_vfx;
    m_buffs->Update(); // trembled off the origin
    SetTime(2.0f);
    // The first freeze has to end before the second reads its starting values. Otherwise the
    // second would store the trembled position and a speed of 0, and the creature would stay stuck
    // after thawing.
    m_buffs->AddBuff(BuffType::Freeze);

    ASSERT_EQ(m_buffs->BuffList.size(), 1u);
    auto* second = static_cast<BuffFreeze*>(m_buffs->FindBuff(BuffType::Freeze));
    EXPECT_EQ(second->m_originPos, glm::vec2(1, 2));
    EXPECT_FLOAT_EQ(second->m_originSpeed, 2.0f) << "the first freeze gave the speed back first";
    // The new freeze counts from its own start: 2 + 3 = 5, not 4.
    EXPECT_FLOAT_EQ(second->endTime, 5.0f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second->m_vfx);
    EXPECT_FLOAT_EQ(m_enemy->CData()->moveSpeed, 0.0f);
}

TEST_F(BuffTest, AttackBuffsTakeBackExactlyWhatTheyAdded) {
    SetTime(1.0f);
    m_buffs->AddBuff(BuffType::AddAtk);
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkRate, 15.0f);
    SetTime(2.0f);
    m_buffs->AddBuff(BuffType::AddAtk); // the first ends (10), the second starts (15) afresh
    // Still 10 × 1.5 = 15. Two attack buffs on top of each other would have given at least 20.
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkRate, 15.0f);
    ASSERT_EQ(m_buffs->BuffList.size(), 1u);
    EXPECT_FLOAT_EQ(m_buffs->BuffList[0]->endTime, 5.0f);

    auto* gun = m_enemy->GetModule<CreatureShootModule>(true);
    m_buffs->AddBuff(BuffType::AddAtkSpeed);
    // 4 × 1.25 = 5 shots a second, which makes the delay between shots 1 / 5 = 0.2 s.
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkSpeed, 5.0f);
    EXPECT_FLOAT_EQ(gun->shootDelay, 0.2f) << "the gun fires faster at once";
    EXPECT_EQ(m_buffs->BuffList.size(), 2u) << "kinds coexist";
    // 15 + 1 = 16, and the end takes off the 5 that the buff added, leaving 11. Writing back the
    // value saved at the start would give 10 and lose this change.
    m_enemy->CData()->atkRate += 1.0f; // another change meanwhile survives the end
    // Both buffs began at 2 and end at 5, so one update removes the two of them.
    SetTime(5.5f);
    m_buffs->Update();
    EXPECT_TRUE(m_buffs->BuffList.empty());
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkRate, 11.0f);
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkSpeed, 4.0f);
    EXPECT_FLOAT_EQ(gun->shootDelay, 0.25f);
}

TEST_F(BuffTest, ABuffEndsOnTheFirstFrameAfterTheClockPassesItsEnd) {
    SetTime(10.0f);
    m_buffs->AddBuff(BuffType::AddAtk);
    EXPECT_FLOAT_EQ(m_buffs->BuffList[0]->RemainTime(), 3.0f);
    SetTime(13.0f);
    m_buffs->Update();
    // The end is strict: with the clock exactly at 13 the buff has no time left but stays in the
    // list until a later frame.
    ASSERT_EQ(m_buffs->BuffList.size(), 1u) << "still running at its end time";
    EXPECT_FLOAT_EQ(m_buffs->BuffList[0]->RemainTime(), 0.0f);
    SetTime(13.0f + kFrame);
    m_buffs->Update();
    EXPECT_TRUE(m_buffs->BuffList.empty());
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkRate, 10.0f);
}

TEST_F(BuffTest, AModuleIsPassedOverInTheFrameWhileNoBuffRuns) {
    // With no buff running, the module reports its Update hook as idle, which lets the frame loop
    // skip it. Adding a buff has to clear that, or the buff would not tick and so would not end.
    EXPECT_EQ(m_buffs->IdleHooks(), Engine::kUpdateHook) << "a new life has no buff";
    SetTime(1.0f);
    m_buffs->AddBuff(BuffType::AddAtk);
    EXPECT_EQ(m_buffs->IdleHooks(), 0);
    m_buffs->AddBuff(BuffType::Freeze);
    // Removing one kind must not mark the module idle while another is still in the list.
    m_buffs->RemoveBuffByType(BuffType::AddAtk);
    EXPECT_EQ(m_buffs->IdleHooks(), 0) << "the freeze still runs";
    SetTime(10.0f);
    m_buffs->Update();
    EXPECT_TRUE(m_buffs->BuffList.empty());
    EXPECT_EQ(m_buffs->IdleHooks(), Engine::kUpdateHook);
}

TEST_F(BuffTest, LeavingPlayEndsEveryBuff) {
    SetTime(1.0f);
    m_buffs->AddBuff(BuffType::Freeze);
    m_buffs->AddBuff(BuffType::AddAtk);
    auto effect = static_cast<BuffFreeze*>(m_buffs->FindBuff(BuffType::Freeze))->m_vfx;
    m_buffs->Update();
    // Deactivating the object is enough: the clock has not moved and no further Update runs, yet
    // speed, attack, position and effect are restored. A creature reused from a pool would
    // otherwise keep the changes.
    m_enemy->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(m_buffs->BuffList.empty());
    EXPECT_EQ(Pos(), glm::vec2(1, 2));
    EXPECT_FLOAT_EQ(m_enemy->CData()->moveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(m_enemy->CData()->atkRate, 10.0f);
    EXPECT_FALSE(effect);
}

TEST_F(BuffTest, BulletsGiveTheirBuffToLivingCreaturesThatTakeBuffs) {
    CreatureDock* gun = MakeCreature("Player", 1, {0, -3}, Record(), {});
    CreatureDock* plain = MakeCreature("Enemy", 2, {-3, 2}, Record(), {ModuleType::CreatureHealthModule});
    BulletData d = Bullet(1, 20.0f, 1.0f);
    d.buff = BuffType::Freeze;
    // The two bullets start two units below their targets, at the same x as the enemy at (1, 2)
    // and the plain one at (−3, 2).
    Fire(*gun, d, {1, 0}, 0.0f, Mask("Enemy"));
    Fire(*gun, d, {-3, 0}, 0.0f, Mask("Enemy"));
    Step(30);
    EXPECT_NE(m_buffs->FindBuff(BuffType::Freeze), nullptr);
    EXPECT_LT(Health(*plain).Health(), 100) << "hit, and no buff module to give it to";

    // A killing hit leaves nothing running on the dead creature.
    CreatureDock* weak = MakeCreature("Enemy", 2, {4, 2}, Record(1),
                                      {ModuleType::CreatureHealthModule, ModuleType::CreatureBuffModule});
    // More than this creature can survive, so the hit that carries the freeze also kills it.
    d.damage = 50.0f;
    Fire(*gun, d, {4, 0}, 0.0f, Mask("Enemy"));
    Step(30);
    EXPECT_TRUE(weak->IsDead);
    EXPECT_TRUE(weak->GetModule<CreatureBuffModule>()->BuffList.empty());
}

} // namespace
} // namespace CombatTest
