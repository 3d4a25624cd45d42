#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varkoss {

/// Parsing of the small texts authored inside records: "|" lists and typed values.
/// Locale-independent: "." is always the decimal point.
class ParamText {
public:
    /// The pieces of `text` between "|" separators, as written (an empty text gives one empty piece).
    static std::vector<std::string_view> Split(std::string_view text, char separator = '|');
    /// Every piece of a "|" list that parses as an integer, in order; others are skipped.
    static std::vector<int> ParseIntList(std::string_view text);
    /// A whole decimal integer with an optional sign; nullopt for anything else or out of range.
    static std::optional<int> ParseInt(std::string_view text);
    /// A decimal number ("2.5", "-1", "1e3"); nullopt for anything else, NaN or infinity.
    static std::optional<float> ParseFloat(std::string_view text);
    /// "true" or "false" in any letter case; nullopt for anything else (including "1").
    static std::optional<bool> ParseBool(std::string_view text);
    /// The shortest decimal text that reads back as `value` ("1.5", "10").
    static std::string FormatFloat(float value);
};

} // namespace Varkoss
