#pragma once
// The proof that a daily level can be won: the strong bot plays it headless with a few seeds,
// and the level is offered only when it wins most of them. A day tries its candidates in
// order until one is proven; when none is, the day has no daily level.
#include "daily/daily_level.h"

#include <functional>
#include <string>
#include <vector>

namespace daily {

/// How the proof plays. A frame limit rather than a clock bounds it, so the proof (and with it
/// the day's level) comes out the same however busy the machine is.
struct ProofRules {
    int skill = 3;             ///< the strong bot
    int seeds = 4;             ///< games, seeds 1 .. seeds
    int winsNeeded = 3;        ///< wins that prove the level
    int framesPerGame = 9000;  ///< 150 s of game time; a longer game counts as lost
    /// The game stops as soon as the answer is sure; a measuring run plays every seed for the
    /// win rate (a level is proven or not the same way either way).
    bool everySeed = false;
};

struct Proof {
    bool proven = false;
    int wins = 0;
    int games = 0;                   ///< games played
    int sureAfter = 0;               ///< games after which the answer was sure: what the game plays
    int frames = 0;                  ///< game frames played in all
    std::vector<double> cpuSeconds;  ///< processor time of each game
    std::string error;               ///< the level reader refused the text
};

/// Plays `text` as ProofRules say. Each game runs on a fresh engine with an empty preference
/// store in memory, so the store that was open is closed: the caller keeps the player's store
/// apart and opens it again afterwards.
Proof ProveLevel(const std::string& text, const ProofRules& rules = {});

using Generator = std::function<std::string(const Day&, int candidate)>;
using Prover = std::function<Proof(const std::string& text)>;

struct Found {
    int candidate = -1;  ///< the proven candidate; -1 when none of the day's is
    std::string text;
    std::vector<Proof> tries;  ///< one per candidate tried, in order
};

/// Tries the day's candidates in order and keeps the first that `prove` proves.
Found FindLevel(const Day& day, const Generator& generate, const Prover& prove,
                int candidates = kCandidatesPerDay);

}  // namespace daily
