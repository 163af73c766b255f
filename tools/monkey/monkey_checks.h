#pragma once
// What the monkey checks after every step: the game is in a scene and a state it knows, the
// wallet never goes below zero, and neither a round nor the screen stops answering for long.
// Pure: it sees the game only through the view the monkey takes of it.
#include <cstdint>
#include <optional>
#include <string>

namespace ark::monkey {

/// The game as the monkey sees it between two steps.
struct View {
    float time = 0;  ///< game seconds since the run started
    std::string scene;
    bool sceneKnown = true;  ///< the scene is one the game registers
    std::string state;       ///< the round state's name; "unknown" outside the list
    bool inRound = false;    ///< a round is being played in this scene
    bool readyToShoot = false;
    int64_t lives = 0, coins = 0, gems = 0;
    /// How many buttons (and map levels) a tap would reach now.
    int targets = 0;
    /// Whatever shows that the game moved on: the round's moves, score and shots, the open
    /// panels, the reachable buttons.
    std::string progress;
};

/// A broken rule of a single view: an unknown scene or state, a state of the map in a round or
/// of a round on the map, a negative life, coin or gem.
std::optional<std::string> ViewProblem(const View& view);

/// Follows the views of one run and says when it has stalled.
class StallWatch {
  public:
    /// A round whose progress has not changed for this long waits forever.
    static constexpr float kRoundSeconds = 90;
    /// A screen where nothing takes a tap (and no shot can be fired) for this long is stuck.
    static constexpr float kScreenSeconds = 60;

    /// Takes the next view; the problem when the run has stalled.
    std::optional<std::string> Observe(const View& view);

  private:
    std::string scene_, progress_;
    float changed_ = 0;   // when the scene or the progress last changed
    float answered_ = 0;  // when a tap or a shot could last be made
    bool started_ = false;
};

}  // namespace ark::monkey
