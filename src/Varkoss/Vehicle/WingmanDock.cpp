/*
 * Sets up a wingman from its record and finds its template, storing the record before the modules
 * are initialised.
 */
#include "Varkoss/Vehicle/WingmanDock.h"

#include "GameBase/ResourceManager.h"
#include "Varkoss/Entity/CreatureRecord.h"

namespace Varkoss {

void WingmanDock::SetCData(std::shared_ptr<CreatureData> data) {
    if (auto wingman = std::dynamic_pointer_cast<WingmanData>(data)) Data = std::move(wingman);
}

void WingmanDock::Init(const InitParams& param) {
    // With no params the current record stays, so a wingman can be initialised again without a new
    // one.
    if (!param.empty()) Data = RecordOf<WingmanData>(param);
    IsDead = false;
    AddDefaultModule();
    InitAllModule(param);
}

std::string WingmanDock::ObjPath(const WingmanData& data) {
    // Type 2 gives Wingman2 when prefabID is 0, and Wingman7 when prefabID is 7.
    const int number = data.prefabID != 0 ? data.prefabID : data.type;
    return "Prefab/Actor/Wingman/Wingman" + std::to_string(number);
}

std::shared_ptr<Engine::Template> WingmanDock::GetObj(const WingmanData& data) {
    return GameBase::ResourceManager::Instance()->Load<Engine::Template>(ObjPath(data), true);
}

} // namespace Varkoss
