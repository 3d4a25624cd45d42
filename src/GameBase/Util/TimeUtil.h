#pragma once
#include <cstdint>
#include <string>

namespace GameBase::Util {

/// Calendar and clock helpers on the device's local clock.
struct TimeUtil {
    /// Whole days from local midnight of 1970-01-01 to now; changes at local midnight.
    static int64_t GetDay();
    /// Whole seconds from local midnight of 1970-01-01 to now.
    static int64_t GetSecond();
    /// The same for a given moment (seconds since the Unix epoch), for tests and tools.
    static int64_t DayOf(int64_t unixSeconds);
    static int64_t SecondOf(int64_t unixSeconds);
    /// Replaces "ss", "mm", "hh" (two digits, seconds mod 60, minutes mod 60, hours mod 24) and
    /// "dd" (whole days, plain) in that order, every occurrence.
    static std::string SecondsToFormat(int64_t seconds, std::string format);
};

} // namespace GameBase::Util
