/*
 * Gives a pooled turret its record and an empty chain state, and picks its template. Init sets
 * Data before the modules and add-ons are initialised, so they can read it. LevelUp swaps only the
 * record and initialises nothing again.
 */
#include "Varkoss/Vehicle/TurretDock.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/Vehicle/BattleLink.h"

namespace Varkoss {

void TurretDock::SetCData(std::shared_ptr<CreatureData> data) {
    // A record of another type casts to null and clears Data.
    Data = std::dynamic_pointer_cast<TurretData>(data);
}

void TurretDock::Init(const InitParams& param) {
    Data = RecordOf<TurretData>(param);
    if (!Data) Engine::Log::Error("TurretDock.Init: 缺少炮台数据");
    IsDead = false;
    // A pooled turret starts each life unhitched; the car links it when it takes it.
    Previous.Reset();
    Next.Reset();
    Head.Reset();
    PosIndex = 0;
    AddDefaultModule();
    InitAllModule(param);
    InitAddOn(param);
}

void TurretDock::LevelUp() {
    if (!Data) return;
    const auto table = TurretSetting::Asset();
    if (!table) return;
    // At the top level Data stays; cloning keeps later changes out of the shared table.
    if (const TurretData* next = table->GetTurretByTypeAndLevel(Data->type, Data->level + 1))
        Data = next->Clone();
}

std::shared_ptr<Engine::Template> TurretDock::GetObj(const TurretData& data) {
    // prefabID 0 with type 3 loads Turret3.
    const int number = data.prefabID != 0 ? data.prefabID : data.type;
    return BattleLink::LoadTemplate("Prefab/Actor/Turret/Turret" + std::to_string(number));
}

} // namespace Varkoss
