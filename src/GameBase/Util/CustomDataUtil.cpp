/*
 * Keeps one list of string pairs in memory and moves it to and from the preference store. SetKV,
 * GetVal and SaveData all reach the list through DataList, which loads it when none is held, so
 * callers need no separate load step. Nothing reaches the store until SaveData encodes the whole
 * list.
 */
#include "GameBase/Util/CustomDataUtil.h"

#include "Engine/Core/RuntimeLocal.h"
#include "GameBase/Util/SerializeUtil.h"

namespace GameBase::Util {

namespace {

/// The list as read from the store, once a run.
struct LoadedList {
    // Empty means not loaded yet, which differs from a loaded list without pairs: after a failed
    // load the list is set but empty, so later calls do not load again.
    std::optional<std::vector<CustomDataUtil::KeyValue>> list;
};

std::optional<std::vector<CustomDataUtil::KeyValue>>& Loaded() {
    return Engine::RuntimeLocal<LoadedList>::Get().list;
}

} // namespace

std::vector<CustomDataUtil::KeyValue>& CustomDataUtil::DataList() {
    auto& list = Loaded();
    if (!list) {
        const auto graph = SerializeUtil::LoadFromPlayerPref(CUSTOM_DATA_KEY);
        list = NrbfPairList::FromGraph(graph.get());
        // Unreadable or absent: start empty; the stored value stays until the next SaveData.
        if (!list) list.emplace();
    }
    return *list;
}

// A nullopt value is stored as a null and does not remove the pair; GetVal then returns the same
// nullopt as for a missing key.
void CustomDataUtil::SetKV(const std::string& key, std::optional<std::string> value) {
    auto& list = DataList();
    for (auto& pair : list)
        if (pair.first == key) {
            pair.second = std::move(value);
            return;
        }
    list.emplace_back(key, std::move(value));
}

std::optional<std::string> CustomDataUtil::GetVal(const std::string& key) {
    for (const auto& pair : DataList())
        if (pair.first == key) return pair.second;
    return std::nullopt;
}

bool CustomDataUtil::SaveData() {
    return SerializeUtil::SaveToPlayerPref(CUSTOM_DATA_KEY, NrbfPairList::ToGraph(DataList()));
}

void CustomDataUtil::Reset() {
    Loaded().reset();
}

} // namespace GameBase::Util
