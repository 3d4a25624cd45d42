/*
 * Turns the two "|"-separated texts of a reward into id and count pairs. ParseRewardText splits
 * both with SplitBars, matches the parts by position and reads each with ParseTableInt. A bad pair
 * is dropped alone, while unequal part counts void the whole reward.
 */
#include "Varkoss/Progress/RewardText.h"

#include <charconv>

namespace Varkoss {

std::vector<std::string_view> SplitBars(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        // The parts are views into the caller's text, which must outlive them.
        parts.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

std::optional<int> ParseTableInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so the plus is removed here. In "+-5" it stays,
    // and the parse fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters ("12a") and values outside int give no result.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::vector<SavedItemData> ParseRewardText(std::string_view idStr, std::string_view numStr) {
    std::vector<SavedItemData> out;
    if (idStr.empty() || numStr.empty()) return out;
    const auto ids = SplitBars(idStr);
    const auto nums = SplitBars(numStr);
    if (ids.size() != nums.size()) return out;
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto id = ParseTableInt(ids[i]);
        const auto num = ParseTableInt(nums[i]);
        // Ids "1|x|7" with counts "5|2|0" give just {1, 5}.
        if (id && num && *num > 0) out.push_back(SavedItemData{*id, *num});
    }
    return out;
}

} // namespace Varkoss
