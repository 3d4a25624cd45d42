/*
 * Turns Unix times into day and second counts on the local calendar, and second counts into text.
 * DayOf and SecondOf break the moment into local fields, then count days from those fields, so the
 * results follow the device's time zone.
 */
#include "GameBase/Util/TimeUtil.h"

#include <cstdio>
#include <ctime>

namespace GameBase::Util {
namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day last; January and February belong to the
    // year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 +
    // 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
std::tm Local(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is never scanned again.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}
std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
} // namespace

int64_t TimeUtil::DayOf(int64_t unixSeconds) {
    std::tm tm = Local(unixSeconds);
    return DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                         static_cast<unsigned>(tm.tm_mday));
}

int64_t TimeUtil::SecondOf(int64_t unixSeconds) {
    std::tm tm = Local(unixSeconds);
    return DayOf(unixSeconds) * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

int64_t TimeUtil::GetDay() {
    return DayOf(static_cast<int64_t>(std::time(nullptr)));
}
int64_t TimeUtil::GetSecond() {
    return SecondOf(static_cast<int64_t>(std::time(nullptr)));
}

// With 93784 seconds, "dd:hh:mm:ss" becomes "1:02:03:04".
std::string TimeUtil::SecondsToFormat(int64_t seconds, std::string format) {
    ReplaceAll(format, "ss", TwoDigits(seconds % 60));
    ReplaceAll(format, "mm", TwoDigits((seconds / 60) % 60));
    ReplaceAll(format, "hh", TwoDigits((seconds / 3600) % 24));
    ReplaceAll(format, "dd", std::to_string(seconds / 86400));
    return format;
}

} // namespace GameBase::Util
