#pragma once
// What the preference store keeps of the daily levels, one set of keys per day:
//
//   "Daily.YYYY-MM-DD.Level"  the proven candidate and the digest of its text ("3 9f...e1"), or
//                             "none" and the first candidate's digest when none was proven
//   "Daily.YYYY-MM-DD.Stars"  the most stars won on that day's level
//   "Daily.YYYY-MM-DD.Score"  the best score on it
//
// The level itself is never stored: it is made again from the date, and the digest says it is
// the text that was proven. A value that does not read as one of the two forms above, or whose
// digest no longer matches, is refused and the day is proven again.
#include "daily/daily_level.h"
#include "daily/daily_proof.h"

#include <string>

namespace daily {

std::string LevelKey(const Day& day);
std::string StarsKey(const Day& day);
std::string ScoreKey(const Day& day);

struct Cached {
    enum class State { Unknown, Proven, NoLevel };
    State state = State::Unknown;  ///< Unknown: nothing usable is kept; prove the day
    int candidate = -1;
    std::string text;  ///< the proven level's text
};

/// What the store keeps of `day`'s level. A damaged value is deleted (with a warning) and reads
/// as Unknown.
Cached ReadCache(const Day& day, const Generator& generate = GenerateLevel);
/// Keeps what the search found for `day` (Save is the caller's).
void WriteCache(const Day& day, const Found& found, const Generator& generate = GenerateLevel);

/// The day's record; 0 when the day was never won.
int BestStars(const Day& day);
int BestScore(const Day& day);
/// Keeps a win's stars and score where they beat the day's record (Save is the caller's).
void KeepWin(const Day& day, int stars, int score);

}  // namespace daily
