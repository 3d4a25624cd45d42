/*
 * Scans turretList directly, so a look-up by id works without turretDict.
 */
#include "Varkoss/Data/TurretSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const TurretData* TurretSetting::GetDataByID(int id) const {
    return RecordFind::ByID(turretList, id);
}

} // namespace Varkoss
