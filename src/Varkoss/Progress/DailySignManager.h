#pragma once
#include "GameBase/Singleton.h"

#include <cstdint>

namespace Varkoss {

/// The once-a-day sign-in. A day counts when the last signed day is before it; missed days are
/// neither counted nor reset. Today is the day number of the local clock (TimeUtil::GetDay),
/// so a clock set back counts nothing until the last signed day has passed. The counters live
/// in the profile; signing in pays nothing.
class DailySignManager : public GameBase::Singleton<DailySignManager> {
public:
    /// Signs in for today, then saves the profile in every case. True when the day counted.
    bool Sign();
    /// The same for a given day number.
    bool Sign(int64_t today);
    /// Whether the last signed day is today or later.
    bool IsSignToday();
    bool IsSignToday(int64_t today);
    /// Days signed in so far.
    int GetSignCount();
};

} // namespace Varkoss
