#pragma once
#include "Varkoss/Progress/SavedItemData.h"

#include <string_view>
#include <vector>

namespace Varkoss {

/// What a reward of the tables ("1|2001" with "500|3") gives, read without giving it: the pairs
/// ItemManager::AddItem(idStr, numStr) would give, in order (well-formed, count above 0).
/// Mismatched or empty texts give nothing. Logs nothing: the payer logs.
std::vector<SavedItemData> ParseRewardText(std::string_view idStr, std::string_view numStr);

} // namespace Varkoss
