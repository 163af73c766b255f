#include "platform/wall_clock.h"

#include "time_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ark {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's algorithm),
// valid for every year the text form allows.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

struct ClockState {
    bool pinned = false;
    double pinnedSeconds = 0;  // the pinned clock's reading at lastRealtime
    double lastRealtime = 0;   // the engine's real time when pinnedSeconds was last moved on
    double offset = 0;
};

ClockState& clock() {
    static ClockState state;
    return state;
}

double DeviceSeconds() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const DateTime moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    return static_cast<double>(moment.ToSeconds()) + fraction;
}

}  // namespace

std::string DateTime::ToText() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // Position by position: "YYYY-MM-DD HH:MM:SS".
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t width) {
        int value = 0;
        for (size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    DateTime t{number(0, 4),  number(5, 2),  number(8, 2),
               number(11, 2), number(14, 2), number(17, 2)};
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

double WallClock::NowSeconds() {
    ClockState& c = clock();
    if (!c.pinned) return DeviceSeconds() + c.offset;
    // The engine's real time starts again from zero when the engine is reset; the pinned clock
    // then stands still for that moment instead of running backwards.
    const double realtime = detail::timeState().realtime;
    if (realtime > c.lastRealtime) c.pinnedSeconds += realtime - c.lastRealtime;
    c.lastRealtime = realtime;
    return c.pinnedSeconds + c.offset;
}

DateTime WallClock::Now() {
    // A clock set far out (a wild --clock-offset, a broken device clock) reads as the edge of
    // what the text form can hold, so what is written from it reads back, and the cast stays in
    // range. The very first second stands for "no date" where a date is kept (an empty
    // DateTime), so the early edge is the one after it.
    static const double kFirst = static_cast<double>(DateTime{1, 1, 1, 0, 0, 1}.ToSeconds());
    static const double kLast = static_cast<double>(DateTime{9999, 12, 31, 23, 59, 59}.ToSeconds());
    const double now = NowSeconds();
    const double clamped = std::isnan(now) ? kFirst : std::clamp(std::floor(now), kFirst, kLast);
    return DateTime::FromSeconds(static_cast<int64_t>(clamped));
}

void WallClock::Pin(const DateTime& moment) {
    ClockState& c = clock();
    c.pinned = true;
    c.pinnedSeconds = static_cast<double>(moment.ToSeconds());
    c.lastRealtime = detail::timeState().realtime;
}

void WallClock::SetOffset(double seconds) {
    clock().offset = seconds;
}

void WallClock::UseDeviceClock() {
    clock() = {};
}

}  // namespace ark
