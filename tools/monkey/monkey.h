#pragma once
// The monkey: plays the game in this process by choosing each next step of its script at
// random as the step before ends, mostly taps on the buttons a tap would reach now, shots while
// a round lets the player shoot, drags (many on the map) and the back key. Before every step
// it checks the game (monkey_checks.h); every step goes to the script file at once, so the run
// (even one cut short by a crash) replays with the game binary's --script.
#include "app/script_runner.h"
#include "tools/monkey/monkey_checks.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace ark::monkey {

class Monkey {
  public:
    /// Steps are chosen from `seed` (the game keeps its own random generator) for `seconds` of
    /// game time, and appended to the script file at `scriptPath`.
    Monkey(uint64_t seed, float seconds, const std::string& scriptPath);

    /// The next step, or nothing when the time is up or a check failed.
    std::optional<app::ScriptRunner::Step> Next();

    const std::optional<std::string>& failure() const { return failure_; }
    /// One line: steps, game time, scenes, panels, rounds.
    std::string Report() const;

  private:
    struct Target {
        std::string name;
        Vector2 at;    // screen pixels from the bottom left
        bool byName;   // "tap NAME" finds this very object
        float weight;  // how often it is chosen, against 1 for a button
    };
    View Look(std::vector<Target>& targets);
    app::ScriptRunner::Step Choose(const View& view, const std::vector<Target>& targets);
    float Uniform(float lo, float hi);

    std::mt19937_64 random_;
    float seconds_;
    std::ofstream script_;
    StallWatch watch_;
    std::optional<std::string> failure_;
    int steps_ = 0;
    float time_ = 0;
    std::string lastState_;
    std::set<std::string> scenes_;
    std::map<std::string, int> panels_;  // times each panel was seen opening
    std::set<std::string> open_;         // the panels open at the last look
    std::map<std::string, int> kinds_;   // steps of each kind
    int rounds_ = 0, won_ = 0, lost_ = 0;
    bool subscribed_ = false;
};

}  // namespace ark::monkey
