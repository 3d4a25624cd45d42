#pragma once
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Entity/InitParams.h"

#include <memory>

namespace Varkoss {

/// The creature record an initialisation list carries first, or null. Records travel as a
/// std::shared_ptr to the entity's own clone, typed as CreatureData or as one of the entity
/// records (CarData, TurretData, EnemyData, ObstacleData, WingmanData); add-ons share it.
std::shared_ptr<CreatureData> CreatureRecordOf(const InitParams& param);

/// The first element as a record of class T (exactly T, or any creature record that is a T), or null.
template <class T> std::shared_ptr<T> RecordOf(const InitParams& param) {
    if (param.empty()) return nullptr;
    if (auto* exact = std::any_cast<std::shared_ptr<T>>(&param.front())) return *exact;
    if constexpr (std::is_base_of_v<CreatureData, T>)
        return std::dynamic_pointer_cast<T>(CreatureRecordOf(param));
    else
        return nullptr;
}

} // namespace Varkoss
