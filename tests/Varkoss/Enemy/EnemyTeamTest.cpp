#include "EnemyFixture.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Enemy/EnemyTeamDock.h"
#include "Varkoss/Enemy/EnemyTeamMoveModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/World/GameWorld.h"

#include "EditSetting.h"

using namespace Varkoss;

namespace EnemyTest {
namespace {

constexpr int CAPTAIN = 1301;
constexpr int GUARD = 1401;

TEST(EnemyTeamFormation, OffsetsFollowTheCellsOfEachLine) {
    struct Case {
        const char* text;
        float width, height;
        std::vector<glm::vec2> offsets;
    };
    for (const Case& c :
         {Case{"101\n010", 1.0f, 2.0f, {{1.5f, 2.0f}, {-0.5f, 2.0f}, {0.5f, 0.0f}}}, Case{"", 1.0f, 1.0f, {}},
          Case{"000\n0x0", 1.0f, 1.0f, {}}, Case{"11", 2.0f, 1.0f, {{2.0f, 0.5f}, {0.0f, 0.5f}}}}) {
        EXPECT_EQ(EnemyTeamDock::FormationOffsets(c.text, c.width, c.height), c.offsets) << c.text;
    }
}

class EnemyTeamTest : public EnemyBattleTest {
protected:
    /// A captain leading the formation `posData`, spawned as the wave spawner does: initialised,
    /// then placed.
    EnemyTeamDock* SpawnTeam(const char* posData, glm::vec2 position) {
        TestSupport::EditSetting<TeamPosSetting>([&](TeamPosSetting& t) { t.teamPosList = {{77, posData}}; });
        auto record = Record(CAPTAIN, "QueueID:77|TeamID:1401|Width:1|Height:2");
        auto* leader = dynamic_cast<EnemyTeamDock*>(SpawnEnemy(record, position));
        EXPECT_NE(leader, nullptr);
        return leader;
    }
    bool InPlay(ActorDock* dock) { return dock && dock->GetSceneObject()->ActiveSelf(); }
};

TEST_F(EnemyTeamTest, MembersTakeTheirCellsAtTheEndOfTheLeadersFirstFrame) {
    EnemyTeamDock* leader = SpawnTeam("101\n010", {4.0f, 6.0f});
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->memberList.empty());
    EXPECT_FALSE(leader->m_spawned);
    Step();
    // The empty list before the members came did not end the team.
    ASSERT_TRUE(InPlay(leader));
    ASSERT_EQ(leader->memberList.size(), 3u);
    // The leader faces the car at the origin, so its cells are turned with it.
    const glm::vec3 toCar = glm::normalize(-leader->GetTransform().Position());
    EXPECT_NEAR(glm::dot(leader->GetTransform().Up(), toCar), 1.0f, 1e-3f);
    const std::vector<glm::vec2> cells = {{1.5f, 2.0f}, {-0.5f, 2.0f}, {0.5f, 0.0f}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EnemyDock* member = leader->memberList[i].Get();
        ASSERT_NE(member, nullptr);
        EXPECT_TRUE(member->isSpawn);
        auto* move = member->GetModule<EnemyTeamMoveModule>();
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->Leader(), leader);
        const glm::vec3 expected = leader->GetTransform().Rotation() * glm::vec3(cells[i], 0.0f);
        EXPECT_NEAR(glm::length(move->Offset() - expected), 0.0f, 0.05f) << i;
    }
}

TEST_F(EnemyTeamTest, TeamEndsWhenItsLastMemberDiesOrItsLeaderDoes) {
    // Members dying one by one: the leader goes after the last.
    EnemyTeamDock* leader = SpawnTeam("11", {4.0f, 6.0f});
    Step();
    ASSERT_EQ(leader->memberList.size(), 2u);
    EnemyDock* first = leader->memberList[0].Get();
    first->Call("Dead");
    Step();
    EXPECT_EQ(leader->memberList.size(), 1u);
    EXPECT_TRUE(InPlay(leader));
    leader->memberList[0]->Call("Dead");
    Step();
    EXPECT_FALSE(InPlay(leader));

    // The leader killed: its members leave with it, dropping nothing.
    leader = SpawnTeam("111", {-4.0f, 6.0f});
    Step();
    std::vector<EnemyDock*> members;
    for (auto& m : leader->memberList)
        members.push_back(m.Get());
    ASSERT_EQ(members.size(), 3u);
    std::vector<ToolBoxDock*> before;
    RT().FindObjectsOfType(before);
    leader->Call("Dead");
    for (EnemyDock* m : members)
        EXPECT_FALSE(InPlay(m));
    std::vector<ToolBoxDock*> after;
    RT().FindObjectsOfType(after);
    EXPECT_EQ(after.size(), before.size() + 1) << "the leader's box only";
}

TEST_F(EnemyTeamTest, EmptyFormationEndsTheLeaderAfterItsFirstFrame) {
    EnemyTeamDock* leader = SpawnTeam("", {4.0f, 6.0f});
    Step();
    EXPECT_TRUE(leader->m_spawned);
    Step();
    EXPECT_FALSE(InPlay(leader));
}

TEST_F(EnemyTeamTest, MemberFollowsItsSlotAndDiesWithoutALeader) {
    EnemyTeamDock* leader = SpawnTeam("1", {4.0f, 6.0f});
    Step();
    ASSERT_EQ(leader->memberList.size(), 1u);
    EnemyDock* member = leader->memberList[0].Get();
    auto* move = member->GetModule<EnemyTeamMoveModule>();

    // Within one step of its slot it stands and takes the leader's rotation.
    const glm::vec3 slot = leader->GetTransform().Position() + move->Offset();
    member->GetTransform().SetPosition(slot + glm::vec3(0.01f, 0.0f, 0.0f));
    member->GetTransform().SetEulerZ(33.0f);
    move->FixedUpdate();
    EXPECT_NEAR(glm::length(member->GetTransform().Position() - slot), 0.01f, 1e-4f);
    EXPECT_NEAR(member->GetTransform().EulerZ(), leader->GetTransform().EulerZ(), 1e-3f);

    // Farther away it walks there at its record's speed.
    member->GetTransform().SetPosition(slot + glm::vec3(3.0f, 0.0f, 0.0f));
    move->FixedUpdate();
    const float step = member->Data->moveSpeed * GameWorld::FixedDeltaTime();
    EXPECT_NEAR(glm::length(member->GetTransform().Position() - slot), 3.0f - step, 1e-3f);

    // A member whose leader is gone sends itself "Dead" at its next physics step.
    int deaths = 0;
    member->Register("Dead", Varkoss::Dock::Action([&deaths] { ++deaths; }));
    move->SetLeader(nullptr);
    move->FixedUpdate();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(InPlay(member));
}

} // namespace
} // namespace EnemyTest
