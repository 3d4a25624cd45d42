/*
 * Looks up a bullet record by id through the shared RecordFind helper.
 */
#include "Varkoss/Data/BulletSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const BulletData* BulletSetting::GetBulletDataByID(int id) const {
    return RecordFind::ByID(bulletList, id);
}

} // namespace Varkoss
