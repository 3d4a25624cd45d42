/*
 * Searches carList itself by id, so it does not need carDict.
 */
#include "Varkoss/Data/CarSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const CarData* CarSetting::GetDataByID(int id) const {
    return RecordFind::ByID(carList, id);
}

} // namespace Varkoss
