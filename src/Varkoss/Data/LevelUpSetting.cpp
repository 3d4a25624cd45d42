/*
 * Prices an upgrade by matching the level field, with the last list entry as the fallback.
 */
#include "Varkoss/Data/LevelUpSetting.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Data/RecordFind.h"

#include <string>

namespace Varkoss {

const LevelUpData* LevelUpSetting::GetLevel(int level) const {
    return RecordFind::ByLevel(dataList, level);
}

int LevelUpSetting::GetLevelCost(int level) const {
    if (dataList.empty()) {
        Engine::Log::Error("LevelUpSetting: 升级消耗表为空");
        return 0;
    }
    // The size is compared as signed: against an unsigned size, level -1 would turn huge and skip
    // the error report. With 5 entries, level 7 goes straight to the last cost.
    if (static_cast<long long>(dataList.size()) >= level) {
        if (const LevelUpData* entry = GetLevel(level)) return entry->cost;
        Engine::Log::Error("LevelUpSetting: 找不到等级 " + std::to_string(level) + " 的升级消耗");
    }
    return dataList.back().cost;
}

} // namespace Varkoss
