/*
 * Maps a running sign-in count onto the repeating week.
 */
#include "Varkoss/Data/DailySignSetting.h"

#include "Varkoss/Data/RecordFind.h"

namespace Varkoss {

const DailySignData* DailySignSetting::DayOfSign(int n) const {
    // The empty check also keeps the modulo below from dividing by zero.
    if (n < 1 || signList.empty()) return nullptr;
    // In a week of 7, n = 8 gives index 7 % 7 = 0, the first day again.
    return RecordFind::AtIndex(signList, (static_cast<long long>(n) - 1) % WeekLength());
}

} // namespace Varkoss
