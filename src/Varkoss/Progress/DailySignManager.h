#pragma once
#include "GameBase/Singleton.h"
#include "Varkoss/Progress/SavedItemData.h"

#include <cstdint>
#include <vector>

namespace Varkoss {

/// The once-a-day sign-in. A day counts when the last signed day is before it; missed days are
/// neither counted nor reset. Today is the day number of the local clock (TimeUtil::GetDay),
/// so a clock set back counts nothing until the last signed day has passed. The counters live
/// in the profile; each counted sign-in pays its day of the sign-in week (DailySignSetting).
class DailySignManager : public GameBase::Singleton<DailySignManager> {
public:
    struct SignResult {
        bool counted = false;
        std::vector<SavedItemData> paid; ///< what the day paid, as given (empty when not counted)
    };

    /// Signs in for today, then saves the profile in every case.
    SignResult Sign();
    /// The same for a given day number.
    SignResult Sign(int64_t today);
    /// Whether the last signed day is today or later.
    bool IsSignToday();
    bool IsSignToday(int64_t today);
    /// Days signed in so far.
    int GetSignCount();
};

} // namespace Varkoss
