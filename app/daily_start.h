#pragma once
// The daily level at start-up: the map offers a day's level only once it is proven, so a
// player's start proves today's level when the store does not keep it yet (once a day, before
// the first scene), and --daily proves the day it plays.
#include "app/options.h"
#include "daily/daily_cache.h"

#include <cstdint>
#include <string>

namespace ark::app {

/// What the store keeps of `day`'s level, proven now when it keeps nothing usable. The proof
/// plays on an empty store in memory, so the player's store (just opened and not yet changed)
/// is closed for it and opened again afterwards, with the result saved; the random generator
/// is seeded with `seed` again.
daily::Cached PrepareDailyLevel(const daily::Day& day, uint64_t seed);

/// For --daily: the round will play that day's level. Returns false with `error` when the day
/// has no proven level or the level reader refuses it. Does nothing without --daily.
bool PrepareChosenDay(const Options& options, uint64_t seed, std::string& error);

}  // namespace ark::app
