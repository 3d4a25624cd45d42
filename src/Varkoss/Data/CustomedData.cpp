/*
 * Splits a record's parameter text into a key-to-text map on the first read and answers typed
 * lookups from it. The getters go through FindCustomValue, which triggers the parse, and numbers
 * are converted from text on every call.
 */
#include "Varkoss/Data/CustomedData.h"

#include "Varkoss/Data/ParamText.h"

namespace Varkoss {

CustomedData& CustomedData::operator=(const CustomedData& other) {
    if (this != &other) {
        customData = other.customData;
        // These pairs belong to the replaced text. Resetting both map and flag makes the next read
        // parse the new text; pointers handed out earlier by FindCustomValue become invalid.
        m_customDataDict.clear();
        m_parsed = false;
    }
    return *this;
}

void CustomedData::ParseIfNeeded() const {
    if (m_parsed) return;
    // Set even when the text yields no pairs, so an empty result is not parsed again.
    m_parsed = true;
    for (auto piece : ParamText::Split(customData)) {
        const auto parts = ParamText::Split(piece, ':');
        // From Radius:2.5|Fast|A:1:2 just Radius is kept.
        if (parts.size() != 2) continue; // no ':' or more than one: not a pair
        // A repeated key keeps its first value.
        m_customDataDict.emplace(std::string(parts[0]), std::string(parts[1]));
    }
}

const std::map<std::string, std::string, std::less<>>& CustomedData::CustomDataDict() const {
    ParseIfNeeded();
    return m_customDataDict;
}

const std::string* CustomedData::FindCustomValue(std::string_view key) const {
    ParseIfNeeded();
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    auto it = m_customDataDict.find(key);
    return it == m_customDataDict.end() ? nullptr : &it->second;
}

std::optional<std::string> CustomedData::GetCustomValue(std::string_view key) const {
    if (const std::string* value = FindCustomValue(key)) return *value;
    return std::nullopt;
}

int CustomedData::GetInt(std::string_view key, int defaultVal) const {
    const std::string* value = FindCustomValue(key);
    if (!value) return defaultVal;
    return ParamText::ParseInt(*value).value_or(defaultVal);
}

float CustomedData::GetFloat(std::string_view key, float defaultVal) const {
    const std::string* value = FindCustomValue(key);
    if (!value) return defaultVal;
    return ParamText::ParseFloat(*value).value_or(defaultVal);
}

bool CustomedData::GetBool(std::string_view key, bool defaultVal) const {
    const std::string* value = FindCustomValue(key);
    if (!value) return defaultVal;
    return ParamText::ParseBool(*value).value_or(defaultVal);
}

} // namespace Varkoss
