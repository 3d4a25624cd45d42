#pragma once
#include "Varkoss/Progress/SavedItemData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Varkoss {

/// The parts of a "|"-separated table text, empty ones kept ("1||2" has three).
std::vector<std::string_view> SplitBars(std::string_view text);
/// A decimal 32-bit integer as the authoring tools write it: surrounding blanks and a sign allowed.
std::optional<int> ParseTableInt(std::string_view text);

/// What a reward of the tables ("1|2001" with "500|3") gives, read without giving it: the pairs
/// ItemManager::AddItem(idStr, numStr) would give, in order (well-formed, count above 0).
/// Mismatched or empty texts give nothing. Logs nothing: the payer logs.
std::vector<SavedItemData> ParseRewardText(std::string_view idStr, std::string_view numStr);

} // namespace Varkoss
