/*
 * Finds a wingman record by id with the shared record search.
 */
#include "Varkoss/Data/WingmanSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const WingmanData* WingmanSetting::GetDataByID(int id) const {
    return RecordFind::ByID(wingmanList, id);
}

} // namespace Varkoss
