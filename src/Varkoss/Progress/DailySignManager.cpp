#include "Varkoss/Progress/DailySignManager.h"

#include "GameBase/Util/TimeUtil.h"
#include "Varkoss/Data/DailySignSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <algorithm>
#include <climits>

namespace Varkoss {

namespace {

// The profile keeps the day as an int; day numbers of any real clock fit it many times over.
int ClampDay(int64_t day) {
    return static_cast<int>(std::clamp<int64_t>(day, INT_MIN, INT_MAX));
}

} // namespace

DailySignManager::SignResult DailySignManager::Sign() {
    return Sign(GameBase::Util::TimeUtil::GetDay());
}

DailySignManager::SignResult DailySignManager::Sign(int64_t today) {
    SignResult result;
    PlayerDataManager* profiles = PlayerDataManager::Instance();
    Player& p = profiles->PlayerInfo();
    if (!IsSignToday(today) && p.signCount < INT_MAX) {
        ++p.signCount;
        p.lastSignDay = ClampDay(today);
        result.counted = true;
        if (const auto week = DailySignSetting::Asset())
            if (const DailySignData* day = week->DayOfSign(p.signCount))
                for (const auto& given : ItemManager::Instance()->AddItem(day->reward, day->rewardNum))
                    if (given) result.paid.push_back(*given);
    }
    profiles->SavePlayerData();
    return result;
}

bool DailySignManager::IsSignToday() {
    return IsSignToday(GameBase::Util::TimeUtil::GetDay());
}

bool DailySignManager::IsSignToday(int64_t today) {
    return PlayerDataManager::Instance()->PlayerInfo().lastSignDay >= ClampDay(today);
}

int DailySignManager::GetSignCount() {
    return PlayerDataManager::Instance()->PlayerInfo().signCount;
}

} // namespace Varkoss
