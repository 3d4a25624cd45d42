#include "Varkoss/Progress/DailySignManager.h"

#include "GameBase/Util/TimeUtil.h"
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

bool DailySignManager::Sign() {
    return Sign(GameBase::Util::TimeUtil::GetDay());
}

bool DailySignManager::Sign(int64_t today) {
    PlayerDataManager* profiles = PlayerDataManager::Instance();
    Player& p = profiles->PlayerInfo();
    const bool counted = !IsSignToday(today) && p.signCount < INT_MAX;
    if (counted) {
        ++p.signCount;
        p.lastSignDay = ClampDay(today);
    }
    profiles->SavePlayerData();
    return counted;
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
