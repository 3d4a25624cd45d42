/*
 * Gives, takes and counts items by routing each id either to a currency call on PlayerDataManager
 * or to the profile's bag. The bag is a plain vector searched from the front, and the lookups go
 * through IndexOf. The text form of AddItem splits and parses reward columns, then hands each pair
 * to the numeric form.
 */
#include "Varkoss/Progress/ItemManager.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Progress/BaseItem.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Progress/RewardText.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Varkoss {

ItemManager::ItemManager() : m_setting(ItemSetting::Asset()) {
    if (m_setting)
        for (const ItemData& row : m_setting->itemList)
            ItemDict.emplace(row.id, &row);
}

std::vector<SavedItemData>& ItemManager::Items() {
    return PlayerDataManager::Instance()->PlayerInfo().itemList;
}

const ItemData* ItemManager::GetItemData(int id) const {
    const auto it = ItemDict.find(id);
    return it == ItemDict.end() ? nullptr : it->second;
}

std::optional<SavedItemData> ItemManager::AddItem(int id, int num) {
    if (num <= 0) return std::nullopt;
    const SavedItemData given{id, num};
    PlayerDataManager& player = *PlayerDataManager::Instance();
    switch (static_cast<BaseItem>(id)) {
    case BaseItem::Gold:
        player.AddGold(num);
        return given;
    case BaseItem::Diamond:
        player.AddDiamond(num);
        return given;
    case BaseItem::EngineModule:
        player.AddEngineModule(num);
        return given;
    case BaseItem::ArmingModule:
        player.AddArmingModule(num);
        return given;
    case BaseItem::ToolCase:
        player.AddToolCase(num);
        return given;
    default:
        break;
    }
    // Tested after the currencies, so ids 1 to 5 need no row in the item table.
    if (!GetItemData(id)) return given; // not in the item table: nothing to keep it as
    // The sum is made in long long and capped: 2147483640 held plus 10 gives 2147483647 rather
    // than an int overflow.
    if (SavedItemData* held = GetSavedItem(id))
        held->num = static_cast<int>(std::min<long long>(static_cast<long long>(held->num) + num, INT_MAX));
    else
        Items().push_back(given);
    return given;
}

std::vector<std::optional<SavedItemData>> ItemManager::AddItem(std::string_view idStr,
                                                               std::string_view numStr) {
    std::vector<std::optional<SavedItemData>> given;
    if (idStr.empty() || numStr.empty()) {
        Engine::Log::Warning("道具id或者数量信息未配置");
        return given;
    }
    const auto ids = SplitBars(idStr);
    const auto nums = SplitBars(numStr);
    // Compared before anything is given, so "1|2001" with "500" gives nothing at all.
    if (ids.size() != nums.size()) {
        Engine::Log::Warning("道具信息配置错误,id和数量不匹配,id:<" + std::string(idStr) + "> , 数量:<" +
                             std::string(numStr) + ">");
        return given;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto id = ParseTableInt(ids[i]);
        const auto num = ParseTableInt(nums[i]);
        // A bad pair is skipped while the others are still given, so a result's position can
        // differ from its pair's position in the text.
        if (!id || !num) {
            Engine::Log::Warning("id或数量解析错误,id:<" + std::string(ids[i]) + "> , 数量:<" +
                                 std::string(nums[i]) + ">");
            continue;
        }
        given.push_back(AddItem(*id, *num));
    }
    return given;
}

bool ItemManager::ReduceItem(int id, int num) {
    if (num <= 0) return true;
    const int index = IndexOf(id);
    if (index < 0) return false;
    auto& bag = Items();
    SavedItemData& held = bag[static_cast<size_t>(index)];
    // Checked before the subtraction, so a refused request leaves the count as it was.
    if (held.num < num) return false;
    held.num -= num;
    // This erase ends the life of the reference held, and moves later entries down one position.
    if (held.num == 0) bag.erase(bag.begin() + index);
    return true;
}

void ItemManager::RemoveItem(int id) {
    const int index = IndexOf(id);
    if (index >= 0) Items().erase(Items().begin() + index);
}

int ItemManager::GetItemNum(int id) {
    const SavedItemData* held = GetSavedItem(id);
    return held ? held->num : 0;
}

SavedItemData* ItemManager::GetSavedItem(int id) {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &Items()[static_cast<size_t>(index)];
}

int ItemManager::IndexOf(int id) {
    const auto& bag = Items();
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i].id == id) return static_cast<int>(i);
    return -1;
}

} // namespace Varkoss
