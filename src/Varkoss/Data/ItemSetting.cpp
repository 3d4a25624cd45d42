/*
 * Resolves an item id by a linear scan, without an index.
 */
#include "Varkoss/Data/ItemSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const ItemData* ItemSetting::GetDataByID(int id) const {
    return RecordFind::ByID(itemList, id);
}

} // namespace Varkoss
