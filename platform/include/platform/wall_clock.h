#pragma once
// The date and time of day the player's world runs on: lives that refill while the game is
// closed, and anything else that counts days or hours away. Game time (Time) stops with the app;
// this clock does not.
//
// It reads the device's local clock unless it is pinned. A pinned clock (the --now option,
// tests) starts at the given moment and then advances with the engine's real-time clock, which
// is the fixed clock in headless runs, so such a run is repeatable. An offset (--clock-offset)
// is added in either case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ark {

/// A calendar date and time of day on the local clock, to the second.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// "YYYY-MM-DD HH:MM:SS": one form whatever the device's regional settings, so a text
    /// written under one setting reads back under another.
    std::string ToText() const;
    /// Reads exactly the form ToText writes; nullopt for anything else, including dates that
    /// do not exist (2026-02-30) and years outside 1..9999.
    static std::optional<DateTime> Parse(std::string_view text);

    /// Seconds since 1970-01-01 00:00:00 on the same calendar. The difference of two is the
    /// time between them, ignoring daylight-saving shifts in between.
    int64_t ToSeconds() const;
    /// The moment `seconds` after 1970-01-01 00:00:00 (negative goes before it).
    static DateTime FromSeconds(int64_t seconds);

    bool operator==(const DateTime&) const = default;
};

class WallClock {
  public:
    /// Now, as seconds in the sense of DateTime::ToSeconds, with the fraction of the second.
    static double NowSeconds();
    /// Now, to the whole second; a clock outside the years 1 to 9999 reads as their edge.
    static DateTime Now();

    /// Pins the clock to `moment`; from then on it advances with Time::realtimeSinceStartup.
    static void Pin(const DateTime& moment);
    /// Seconds added to the clock from now on; negative sets it back.
    static void SetOffset(double seconds);
    /// Back to the device's clock, with no offset.
    static void UseDeviceClock();
};

}  // namespace ark
