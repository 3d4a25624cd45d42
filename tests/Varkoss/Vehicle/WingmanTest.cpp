/*
 * Checks the wingmen a creature gets from its record's custom data: their number, kind and team,
 * their end when the owner is switched off, and how they follow it. The owner's wingman module
 * creates them and keeps them in wingmanList; each one's move module then steers towards its
 * FollowTarget, staying at an offset from it.
 */
#include "../Combat/CombatFixture.h"

#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Vehicle/WingmanDock.h"
#include "Varkoss/Vehicle/WingmanModules.h"

using namespace Varkoss;

namespace CombatTest {
namespace {

class WingmanTest : public CombatFixture {
protected:
    CreatureDock* Owner(const std::string& custom, int team = 1, glm::vec2 pos = {1, 2}) {
        auto record = Record();
        record->customData = custom;
        return MakeCreature(team == 1 ? "Player" : "Enemy", team, pos, record,
                            {ModuleType::CreatureHealthModule, ModuleType::CreatureWingmanModule});
    }
    // Returns raw pointers copied out of the list, skipping references that no longer resolve. The
    // copy lets a test go on looking at the wingmen after the owner has emptied its list.
    static std::vector<WingmanDock*> Wingmen(CreatureDock& owner) {
        std::vector<WingmanDock*> out;
        for (auto& ref : owner.GetModule<CreatureWingmanModule>()->wingmanList)
            if (WingmanDock* w = ref.Get()) out.push_back(w);
        return out;
    }
};

TEST_F(WingmanTest, AnOwnerGetsItsRecordsWingmenOfItsTeam) {
    // The team number doubles as the wingman kind, so team 2 asks for "WingmanID:2|WingmanNum:3"
    // and both values are checked against it.
    for (int team : {1, 2}) {
        SCOPED_TRACE(team);
        CreatureDock* owner = Owner("WingmanID:" + std::to_string(team) + "|WingmanNum:3", team);
        auto wingmen = Wingmen(*owner);
        ASSERT_EQ(wingmen.size(), 3u);
        for (WingmanDock* w : wingmen) {
            EXPECT_EQ(w->TeamID, team);
            EXPECT_EQ(w->Data->id, team);
            EXPECT_TRUE(w->GetSceneObject()->ActiveInHierarchy());
            // No frame has run, so they still stand exactly on the owner's default position.
            EXPECT_EQ(glm::vec2(w->GetTransform().Position()), glm::vec2(1, 2));
            EXPECT_EQ(w->GetModule<WingmanMoveModule>()->FollowTarget.Get(), owner);
            EXPECT_NE(w->GetModule<ActorSearchEnemyModule>(), nullptr) << "required by the move module";
            const auto& side = Mode().TeamDict[team];
            EXPECT_EQ(std::count_if(side.begin(), side.end(), [w](const auto& r) { return r.Get() == w; }),
                      1);
        }
    }
    EXPECT_TRUE(Wingmen(*Owner("WingmanID:77|WingmanNum:3")).empty()) << "unknown kind";
    EXPECT_TRUE(Wingmen(*Owner("WingmanID:1")).empty()) << "no count";
    EXPECT_TRUE(Wingmen(*Owner("")).empty());
}

TEST_F(WingmanTest, WingmenGoWithTheirOwner) {
    CreatureDock* owner = Owner("WingmanID:1|WingmanNum:2");
    auto wingmen = Wingmen(*owner);
    ASSERT_EQ(wingmen.size(), 2u);
    owner->GetSceneObject()->SetActive(false);
    for (WingmanDock* w : wingmen)
        EXPECT_FALSE(w->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(owner->GetModule<CreatureWingmanModule>()->wingmanList.empty());
}

TEST_F(WingmanTest, AWingmanTrailsItsOwnerAndStaysPutWithoutOne) {
    CreatureDock* owner = Owner("WingmanID:1|WingmanNum:1");
    WingmanDock* wingman = Wingmen(*owner).at(0);
    owner->GetTransform().SetPosition({10, 2, 0});
    // Ten seconds to cover the 9 units the owner jumped.
    Step(600);
    const glm::vec2 near(wingman->GetTransform().Position());
    // The offset reaches 2 on each axis, so the farthest resting point is 2√2, about 2.83, away;
    // 0.3 is slack for the approach.
    EXPECT_LT(glm::length(near - glm::vec2(10, 2)), 2.0f * std::sqrt(2.0f) + 0.3f);
    const glm::vec3 offset = wingman->GetModule<WingmanMoveModule>()->Offset();
    EXPECT_LE(std::abs(offset.x), 2.0f);
    EXPECT_LE(std::abs(offset.y), 2.0f);

    wingman->GetModule<WingmanMoveModule>()->FollowTarget.Reset(); // its owner is gone
    const glm::vec2 before(wingman->GetTransform().Position());
    Step(120);
    // Compared exactly, because without a target it must not drift at all.
    EXPECT_EQ(glm::vec2(wingman->GetTransform().Position()), before);
    EXPECT_TRUE(wingman->GetSceneObject()->ActiveInHierarchy()) << "it keeps fighting where it is";
}

} // namespace
} // namespace CombatTest
