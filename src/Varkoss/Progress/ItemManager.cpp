#include "Varkoss/Progress/ItemManager.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Progress/BaseItem.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace Varkoss {

namespace {

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        parts.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

// A decimal 32-bit integer as the authoring tools write it: surrounding blanks and a sign allowed.
std::optional<int> ParseInt32(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

} // namespace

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
    if (!GetItemData(id)) return given; // not in the item table: nothing to keep it as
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
    const auto ids = Split(idStr);
    const auto nums = Split(numStr);
    if (ids.size() != nums.size()) {
        Engine::Log::Warning("道具信息配置错误,id和数量不匹配,id:<" + std::string(idStr) + "> , 数量:<" +
                             std::string(numStr) + ">");
        return given;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto id = ParseInt32(ids[i]);
        const auto num = ParseInt32(nums[i]);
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
    if (held.num < num) return false;
    held.num -= num;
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
