/*
 * Finds an enemy formation by a front-to-back scan for its id.
 */
#include "Varkoss/Data/TeamPosSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const TeamPosData* TeamPosSetting::GetDataByID(int id) const {
    return RecordFind::ByID(teamPosList, id);
}

} // namespace Varkoss
