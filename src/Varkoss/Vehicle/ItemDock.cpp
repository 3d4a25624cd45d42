/*
 * Stores a copy of the item record before the base initialisation runs, and derives the template
 * path from the record's type.
 */
#include "Varkoss/Vehicle/ItemDock.h"

#include "Varkoss/Vehicle/BattleLink.h"

namespace Varkoss {

void ItemDock::Init(const InitParams& param) {
    if (!param.empty()) {
        // The pointer form of any_cast yields null on another type instead of throwing; Data then
        // keeps its earlier value.
        if (const auto* byValue = std::any_cast<GameItemData>(&param.front()))
            Data = *byValue;
        else if (const auto* shared = std::any_cast<std::shared_ptr<GameItemData>>(&param.front());
                 shared && *shared)
            Data = **shared;
    }
    ActorDock::Init(param);
}

std::shared_ptr<Engine::Template> ItemDock::GetObj(const GameItemData& data) {
    return BattleLink::LoadTemplate("Prefab/Actor/Item/Item" + std::to_string(data.type));
}

} // namespace Varkoss
