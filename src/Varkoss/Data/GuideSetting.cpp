/*
 * Fetches a guide step by its list position, not by its id field.
 */
#include "Varkoss/Data/GuideSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const GuideData* GuideSetting::GetData(int index) const {
    return RecordFind::AtIndex(guideList, index);
}

} // namespace Varkoss
