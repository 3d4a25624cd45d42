/*
 * Runs the leader of an enemy team. Init reads the layout values and starts a routine that, at the
 * end of the frame, turns the leader towards the car and spawns its members around it. From then
 * on memberList is the shared state: deaths, returns to the pool and the leader's own disabling
 * shrink it, and once it is empty after placement the leader despawns.
 */
#include "Varkoss/Enemy/EnemyTeamDock.h"

#include "GameBase/Util/SceneObjectExt.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Enemy/EnemyTeamMoveModule.h"

#include <algorithm>

namespace Varkoss {

void EnemyTeamDock::Init(const InitParams& param) {
    EnemyDock::Init(param);
    row = Data ? Data->GetInt("Row") : 0;
    col = Data ? Data->GetInt("Col") : 0;
    width = Data ? Data->GetFloat("Width") : 0.0f;
    height = Data ? Data->GetFloat("Height") : 0.0f;
    teamMemberID = Data ? Data->GetInt("TeamID") : 0;
    memberList.clear();
    m_spawned = false;
    StartRoutine(SpawnMembers());
}

Engine::Routine EnemyTeamDock::SpawnMembers() {
    // The spawner places the leader after Init.
    co_yield Engine::EndOfFrame{};
    if (ActorDock* car = EnemyBattleLink::Player())
        ::SceneObjectExt::FaceToDir(GetTransform(),
                                    car->GetTransform().Position() - GetTransform().Position());
    BuildFormation();
}

// With width 2 and height 1, the lines "101" and "010" give n = 2: the first yields (3, 1) and
// (-1, 1), the second (1, 0). Characters other than '1' add no cell but still count towards the
// line's length.
std::vector<glm::vec2> EnemyTeamDock::FormationOffsets(std::string_view posData, float width, float height) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // An empty text gives no lines. A trailing newline adds one empty line, which raises n by one
    // and so lifts every row by half of height.
    while (start <= posData.size() && !posData.empty()) {
        const size_t end = posData.find('\n', start);
        lines.push_back(
            posData.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::vector<glm::vec2> offsets;
    const float n = static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const float length = static_cast<float>(line.size());
        for (size_t k = 0; k < line.size(); ++k)
            if (line[k] == '1')
                offsets.emplace_back(width * (length * 0.5f - static_cast<float>(k)),
                                     height * (n * 0.5f - static_cast<float>(i)));
    }
    return offsets;
}

void EnemyTeamDock::BuildFormation() {
    auto table = TeamPosSetting::Asset();
    const int queueID = Data ? Data->GetInt("QueueID") : 0;
    const TeamPosData* formation = table ? table->GetDataByID(queueID) : nullptr;
    const glm::vec3 leaderPos = GetTransform().Position();
    const glm::quat leaderRot = GetTransform().Rotation();
    if (formation)
        for (const glm::vec2& offset : FormationOffsets(formation->posData, width, height)) {
            EnemyDock* member = EnemyBattleLink::SpawnEnemyByID(teamMemberID);
            if (!member) continue;
            memberList.emplace_back(member);
            // The leader's rotation turns the whole pattern, so the leader must already face the
            // car when the formation is built.
            member->GetTransform().SetPosition(leaderPos + leaderRot * glm::vec3(offset, 0.0f));
            member->isSpawn = true;
            // SetLeader measures the offset from where the two stand, so it has to follow
            // SetPosition.
            if (auto* move = member->GetModule<EnemyTeamMoveModule>()) move->SetLeader(this);
        }
    // Set even when no member could be placed, so the next Update finds an empty list and despawns
    // the leader.
    m_spawned = true;
}

void EnemyTeamDock::Update() {
    if (!m_spawned) return;
    // A member back in the pool by any other way than its death is gone as well.
    std::erase_if(memberList,
                  [](const Engine::Ref<EnemyDock>& m) { return !m || !m->GetSceneObject()->ActiveSelf(); });
    if (memberList.empty()) EnemyBattleLink::Despawn(*this);
}

void EnemyTeamDock::RemoveMember(EnemyDock* member) {
    std::erase_if(memberList, [member](const Engine::Ref<EnemyDock>& m) { return !m || m.Get() == member; });
}

void EnemyTeamDock::OnDisable() {
    // A copy: each despawn may come back here through the member's own "Dead" handling.
    std::vector<Engine::Ref<EnemyDock>> members;
    members.swap(memberList);
    for (auto& ref : members)
        if (EnemyDock* member = ref.Get(); member && member->GetSceneObject()->ActiveSelf())
            EnemyBattleLink::Despawn(*member);
    EnemyDock::OnDisable();
}

} // namespace Varkoss
