#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Varkoss {

/// Base of records that carry free parameters: `customData` holds "key:value" pairs separated
/// by "|" (Radius:2.5|Damage:40). The pairs are parsed on the first read and kept; changing
/// `customData` afterwards does not re-parse. Getters return their default for a missing key
/// or a value that does not parse.
class CustomedData {
public:
    std::string customData;

    CustomedData() = default;
    /// Copies `customData`; the copy parses its own pairs on first use.
    CustomedData(const CustomedData& other) : customData(other.customData) {}
    CustomedData& operator=(const CustomedData& other);
    virtual ~CustomedData() = default;

    /// The raw value text of `key`, or nullopt when the key is absent.
    std::optional<std::string> GetCustomValue(std::string_view key) const;
    /// Pointer form of GetCustomValue for per-frame readers; valid while this record lives.
    const std::string* FindCustomValue(std::string_view key) const;
    int GetInt(std::string_view key, int defaultVal = 0) const;
    float GetFloat(std::string_view key, float defaultVal = 0.0f) const;
    bool GetBool(std::string_view key, bool defaultVal = false) const;
    bool HasCustomValue(std::string_view key) const { return FindCustomValue(key) != nullptr; }

    /// The parsed pairs (parsed now if not yet).
    const std::map<std::string, std::string, std::less<>>& CustomDataDict() const;

    template <class V> void VisitFields(V& v) { v("customData", customData); }

private:
    void ParseIfNeeded() const;

    // Built on first read; records are used on the main thread only.
    mutable std::map<std::string, std::string, std::less<>> m_customDataDict;
    mutable bool m_parsed = false;
};

} // namespace Varkoss
