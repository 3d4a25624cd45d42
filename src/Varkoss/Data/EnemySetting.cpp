/*
 * Searches enemyList by id, independently of the enemyDict that Init builds.
 */
#include "Varkoss/Data/EnemySetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const EnemyData* EnemySetting::GetDataByID(int id) const {
    return RecordFind::ByID(enemyList, id);
}

} // namespace Varkoss
