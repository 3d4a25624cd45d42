/*
 * Finds the creature record at the front of an untyped list, whichever record class it was stored
 * as.
 */
#include "Varkoss/Entity/CreatureRecord.h"

#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/EnemyData.h"
#include "Varkoss/Data/ObstacleData.h"
#include "Varkoss/Data/TurretData.h"
#include "Varkoss/Data/WingmanData.h"

namespace Varkoss {

namespace {
// any_cast matches the stored type exactly, so a pointer stored as CarData is not found as
// CreatureData. The assignment converts it and shares ownership.
template <class T> bool Take(const std::any& value, std::shared_ptr<CreatureData>& out) {
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&value)) {
        out = *p;
        return true;
    }
    return false;
}
} // namespace

std::shared_ptr<CreatureData> CreatureRecordOf(const InitParams& param) {
    if (param.empty()) return nullptr;
    const std::any& first = param.front();
    std::shared_ptr<CreatureData> record;
    // Stops at the first match. A record class absent from this chain yields null.
    Take<CreatureData>(first, record) || Take<CarData>(first, record) || Take<TurretData>(first, record) ||
        Take<EnemyData>(first, record) || Take<ObstacleData>(first, record) ||
        Take<WingmanData>(first, record);
    return record;
}

} // namespace Varkoss
