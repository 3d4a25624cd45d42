/*
 * Finds a campaign level by its id field, whatever its list position.
 */
#include "Varkoss/Data/LevelSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const LevelData* LevelSetting::GetLevel(int id) const {
    return RecordFind::ByID(levelList, id);
}

} // namespace Varkoss
