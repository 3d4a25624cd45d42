/*
 * Resolves a shot pattern id by scanning the list from the front.
 */
#include "Varkoss/Data/ShootSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const ShootData* ShootSetting::GetDataByID(int id) const {
    return RecordFind::ByID(shootList, id);
}

} // namespace Varkoss
