/*
 * Checks how a count of seconds is formatted and how a Unix time is split into local days and
 * seconds. The local zone belongs to the whole process, so the day tests run inside a helper that
 * sets it and puts it back.
 */
#include "GameBase/Util/TimeUtil.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using GameBase::Util::TimeUtil;

namespace {

TEST(TimeUtilTest, SecondsToFormat) {
    EXPECT_EQ(TimeUtil::SecondsToFormat(3600 + 2 * 60 + 5, "hh:mm:ss"), "01:02:05");
    EXPECT_EQ(TimeUtil::SecondsToFormat(86400 + 3600 + 60 + 1, "dd hh:mm:ss"), "1 01:01:01");
    EXPECT_EQ(TimeUtil::SecondsToFormat(59, "ss ss"), "59 59") << "every occurrence";
    // 100 hours are 4 days and 4 hours, and only the 4 hours are shown.
    EXPECT_EQ(TimeUtil::SecondsToFormat(100 * 3600, "hh"), "04") << "hours wrap at a day";
}

// Runs `fn` with the local zone set to `tz`, then restores it.
template <class Fn> void WithZone(const char* tz, Fn fn) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", tz, 1);
    tzset();
    fn();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(TimeUtilTest, DaysChangeAtLocalMidnight) {
    // 2026-12-21 23:30 and 2026-12-22 00:30 in UTC+8 are 15:30 and 16:30 UTC.
    const int64_t before = 1766331000; // 2026-12-21T15:30:00Z
    const int64_t after = before + 3600;
    WithZone("Asia/Shanghai", [&] {
        EXPECT_EQ(TimeUtil::DayOf(after) - TimeUtil::DayOf(before), 1);
        // SecondOf counts in local time: 15:30 UTC plus 8 hours gives 23:30.
        EXPECT_EQ(TimeUtil::SecondOf(before) % 86400, 23 * 3600 + 30 * 60);
    });
    WithZone("UTC", [&] {
        EXPECT_EQ(TimeUtil::DayOf(after), TimeUtil::DayOf(before)) << "same day in UTC";
        EXPECT_EQ(TimeUtil::DayOf(0), 0);
        EXPECT_EQ(TimeUtil::SecondOf(before), before);
    });
}

} // namespace
