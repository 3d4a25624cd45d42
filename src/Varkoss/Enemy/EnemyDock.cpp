/*
 * Sets an enemy up from its record and picks the template it is built from. Init stores the record
 * before it initialises the modules, because they read it through the dock.
 */
#include "Varkoss/Enemy/EnemyDock.h"

#include "GameBase/ResourceManager.h"
#include "Varkoss/Entity/CreatureRecord.h"

namespace Varkoss {

void EnemyDock::SetCData(std::shared_ptr<CreatureData> data) {
    // A null pointer fails the cast too, so this cannot clear Data.
    if (auto enemy = std::dynamic_pointer_cast<EnemyData>(data)) Data = std::move(enemy);
}

void EnemyDock::Init(const InitParams& param) {
    // With no parameters the record already held stays in use.
    if (!param.empty()) Data = RecordOf<EnemyData>(param);
    IsDead = false;
    AddDefaultModule();
    InitAllModule(param);
    InitAddOn(param);
}

std::string EnemyDock::ObjPath(const EnemyData& data) {
    // prefabID 0 with type 3 gives Enemy3; prefabID 12 gives Enemy12 whatever the type.
    const int number = data.prefabID != 0 ? data.prefabID : data.type;
    return "Prefab/Actor/Enemy/Enemy" + std::to_string(number);
}

std::shared_ptr<Engine::Template> EnemyDock::GetObj(const EnemyData& data) {
    // Cached: a wave spawns the same few kinds hundreds of times.
    return GameBase::ResourceManager::Instance()->Load<Engine::Template>(ObjPath(data), true);
}

} // namespace Varkoss
