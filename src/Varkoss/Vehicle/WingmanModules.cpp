/*
 * Handles wingmen from both ends: the owner's module spawns and returns them, and the wingman's
 * own module moves them. For each one the spawn loop takes a pooled object, initialises it with a
 * cloned record, then sets its team and follow targets and lists it in the team table. From then
 * on movement depends only on FollowTarget, easing towards a random spot around it.
 */
#include "Varkoss/Vehicle/WingmanModules.h"

#include "Engine/Core/Random.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Data/WingmanSetting.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"
#include <algorithm>

namespace Varkoss {

// ---- the owner's wingmen ---------------------------------------------------------------------

void CreatureWingmanModule::Init(const InitParams&) {
    wingmanList.clear();
    const CreatureData* record = Dock()->CData();
    if (!record) return;
    const int id = record->GetInt("WingmanID");
    const int count = record->GetInt("WingmanNum");
    auto table = WingmanSetting::Asset();
    const WingmanData* data = table ? table->GetDataByID(id) : nullptr;
    if (!data || count <= 0) return;
    auto tmpl = WingmanDock::GetObj(*data);
    if (!tmpl) return;
    GameBase::Pool* pool = GameWorld::Pool();
    const glm::vec3 at = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        // Without a lifetime the wingmen are not returned by a timer but by DespawnAll, when the
        // owner is disabled.
        Engine::SceneObject* obj =
            pool->Spawn(tmpl, GameWorld::SpawnParent(), nullptr, GameModeBase::NO_LIFETIME);
        auto* wingman = obj ? obj->GetComponent<WingmanDock>() : nullptr;
        if (!wingman) {
            // An object without the dock cannot be tracked, so it goes back at once; the loop
            // carries on, and the owner may get fewer than count.
            if (obj) pool->Despawn(obj);
            continue;
        }
        obj->GetTransform().SetPosition(at);
        wingman->Init({data->Clone()});
        // Team and targets must follow Init: WingmanMoveModule::Init resets FollowTarget, so a
        // target set earlier would be lost and the wingman would not move.
        wingman->TeamID = Dock()->TeamID;
        if (auto* move = wingman->GetModule<WingmanMoveModule>())
            move->FollowTarget = Engine::Ref<ActorDock>(Dock());
        if (auto* control = wingman->GetModule<WingmanControlModule>())
            control->FollowActor = Engine::Ref<ActorDock>(Dock());
        obj->GetTransform().SetPosition(at);
        // In its side's team table, so the other side's guns look for it and skills reach it.
        if (GameModeBase* mode = GameWorld::Mode()) {
            auto& team = mode->TeamDict[wingman->TeamID];
            // The wingman may already be in the table, and a second entry would list it twice for
            // its team.
            const bool listed = std::any_of(team.begin(), team.end(),
                                            [wingman](const auto& r) { return r.Get() == wingman; });
            if (!listed) mode->AddTeamActor(wingman->TeamID, Engine::Ref<ActorDock>(wingman));
        }
        wingmanList.push_back(pool->MakeRef(wingman));
    }
}

void CreatureWingmanModule::OnDisable() {
    DespawnAll();
}

void CreatureWingmanModule::DespawnAll() {
    GameBase::Pool* pool = GameWorld::Pool();
    for (auto& ref : wingmanList)
        if (WingmanDock* wingman = ref.Get()) pool->Despawn(wingman->GetSceneObject());
    wingmanList.clear();
}

// ---- hovering --------------------------------------------------------------------------------

const RequireModuleAttribute WingmanMoveModule::RequireModules[1] = {RequireModule<ActorSearchEnemyModule>()};

void WingmanMoveModule::Awake() {
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
}

void WingmanMoveModule::Init(const InitParams&) {
    FollowTarget.Reset();
    m_offset = glm::vec3(0.0f);
    // Zero makes the first physics step with the clock above 0 pick an offset.
    m_nextTime = 0.0f;
}

void WingmanMoveModule::FixedUpdate() {
    const float now = GameWorld::GameTime();
    if (now > m_nextTime) {
        m_offset = glm::vec3(Engine::Random::Range(-OFFSET_RANGE, OFFSET_RANGE),
                             Engine::Random::Range(-OFFSET_RANGE, OFFSET_RANGE), 0.0f);
        m_nextTime = now + static_cast<float>(Engine::Random::Range(1, 3));
    }
    ActorDock* target = FollowTarget.Get();
    if (!target || !target->GetSceneObject()->ActiveInHierarchy()) return;
    Engine::Transform& t = GetTransform();
    const glm::vec3 pos = t.Position();
    const glm::vec2 goal = glm::vec2(target->GetTransform().Position() + m_offset);
    // At 0.02 a gap of 10 units shrinks to 9.8, then 9.604, so the wingman slows down as it gets
    // close.
    const glm::vec2 next = glm::mix(glm::vec2(pos), goal, FOLLOW_RATE);
    // Only x and y follow; z keeps the wingman's own depth.
    t.SetPosition(glm::vec3(next, pos.z));
}

} // namespace Varkoss
