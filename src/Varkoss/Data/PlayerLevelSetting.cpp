/*
 * Matches the level field and not the position, so entries need not be sorted.
 */
#include "Varkoss/Data/PlayerLevelSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const PlayerLevelData* PlayerLevelSetting::GetPlayerLevelData(int level) const {
    return RecordFind::ByLevel(playerLevelList, level);
}

} // namespace Varkoss
