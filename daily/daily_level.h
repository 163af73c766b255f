#pragma once
// The daily level: a level file made from the calendar date alone, so every player meets the
// same level on the same day. A day has several candidates, tried in order until one is proven
// winnable (daily/daily_proof.h). Everything here is integer arithmetic on our own generator, so
// the text is the same on every machine and standard library.
#include "platform/wall_clock.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace daily {

/// A calendar day.
struct Day {
    int year = 2027;
    int month = 1;
    int day = 1;

    /// "YYYY-MM-DD"; nullopt for anything else and for days that do not exist.
    static std::optional<Day> Parse(std::string_view text);
    static Day Of(const ark::DateTime& moment);
    std::string ToText() const;
    /// The day after.
    Day Next() const;
    auto operator<=>(const Day&) const = default;
};

/// Candidates a day offers before it has no daily level.
inline constexpr int kCandidatesPerDay = 8;

/// The level file text of `day`'s candidate number `candidate` (0 first).
std::string GenerateLevel(const Day& day, int candidate);

/// A 64-bit FNV-1a digest of a text: what the cache keeps to know its level again.
uint64_t Digest(std::string_view text);

}  // namespace daily
