/*
 * Scans skillList directly, so a look-up by id does not depend on skillDict.
 */
#include "Varkoss/Data/SkillSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const SkillData* SkillSetting::GetDataByID(int id) const {
    return RecordFind::ByID(skillList, id);
}

} // namespace Varkoss
