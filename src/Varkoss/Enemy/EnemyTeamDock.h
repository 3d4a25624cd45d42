#pragma once
#include "Engine/Core/Routine.h"
#include "Varkoss/Enemy/EnemyDock.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Varkoss {

/// The leader of a formation: spawned like any enemy, it places its members in the pattern of
/// the formation table ("QueueID") at the end of its first frame, despawns itself once they are
/// all gone, and takes the remaining ones with it when it leaves play.
class EnemyTeamDock : public EnemyDock {
public:
    int row = 0;
    int col = 0;
    int count = 0;
    /// Horizontal spacing between formation cells, world units.
    float width = 0.0f;
    /// Vertical spacing between formation rows, world units.
    float height = 0.0f;
    /// Enemy table id of every member.
    int teamMemberID = 0;
    /// The living members.
    std::vector<Engine::Ref<EnemyDock>> memberList;
    /// Set once the members are placed: until then an empty list does not mean a beaten team.
    bool m_spawned = false;

    /// The enemy's initialisation, then the team's free parameters; the members come at the end
    /// of this frame, once the spawner has placed the leader.
    void Init(const InitParams& param) override;
    /// Every frame, whatever the game state: an empty team (once placed) despawns its leader.
    /// The leader's modules get no per-frame calls, only physics steps.
    void Update() override;
    /// Despawns the members still in play, then the creature's own disabling.
    void OnDisable() override;

    /// Local offsets of the member cells of a formation text: lines split by '\n', top first;
    /// a '1' at character k of a line of length L on line i of n gets
    /// (width × (L/2 − k), height × (n/2 − i)).
    static std::vector<glm::vec2> FormationOffsets(std::string_view posData, float width, float height);

    /// Drops a member that died from the list.
    void RemoveMember(EnemyDock* member);

    template <class V> void VisitFields(V& v) { EnemyDock::VisitFields(v); }

private:
    Engine::Routine SpawnMembers();
    void BuildFormation();
};

} // namespace Varkoss
