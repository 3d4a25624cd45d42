#pragma once
#include "GameBase/Util/NrbfPairList.h"

#include <optional>
#include <string>
#include <vector>

namespace GameBase::Util {

/// A small persistent list of string key/value pairs, kept under the preference key
/// "_CustomKV_" through SerializeUtil. Loaded on first use; changes stay in memory until SaveData.
class CustomDataUtil {
public:
    static constexpr const char* CUSTOM_DATA_KEY = "_CustomKV_";
    using KeyValue = NrbfStringPair;

    /// The list, in insertion order; loaded on first use, empty when nothing can be loaded.
    /// Lives until Reset.
    static std::vector<KeyValue>& DataList();
    static std::vector<KeyValue>& GetList() { return DataList(); }
    /// Replaces the value of the first pair with that key in place, or appends a pair. Does not save.
    static void SetKV(const std::string& key, std::optional<std::string> value);
    /// The value of the first pair with that key; nullopt when there is none (or it is null).
    static std::optional<std::string> GetVal(const std::string& key);
    /// Encodes the whole list under CUSTOM_DATA_KEY; false when it could not be stored.
    static bool SaveData();
    /// Forgets the list in memory, so the next use loads it again (tests, data-folder changes).
    static void Reset();
};

} // namespace GameBase::Util
