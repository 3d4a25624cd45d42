/*
 * Fetches a bullet flight curve by a linear scan over ids.
 */
#include "Varkoss/Data/PathSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const PathData* PathSetting::GetDataByID(int id) const {
    return RecordFind::ByID(pathList, id);
}

} // namespace Varkoss
