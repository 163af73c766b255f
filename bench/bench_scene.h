#pragma once
// Shared set-up of the benchmarks that play the game scene.
#include "ball/ball.h"
#include "platform/object.h"
#include "round/mainscript.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

/// The game scene with `level` (level file text) built and scrolled in, ready to be played.
mainscript* PlayScene(const std::string& level);

/// Rows of the full field.
inline constexpr int kFullFieldRows = 70;

/// A rescue level of `kFullFieldRows` full rows: three colours mixed so that no group of three
/// touches, a pet here and there; `special(row, col)` may put another code in a cell (-1 keeps
/// it).
std::string FullField(const std::function<int(int, int)>& special = {});

/// The full field with a rocket low in its middle, where its burst has a full ring around it.
std::string RocketField();

/// The rocket ball resting in the grid, or nullptr.
Ball* FindRocket();

/// After a burst: the round plays again and nothing is left to destroy.
bool BurstSettled();

/// This thread's processor time: on a shared machine a frame's wall time may include other
/// processes' turns, which its processor time leaves out.
double ThreadSeconds();

double Median(std::vector<double> times);

/// The balls resting in the grid (a flying or falling ball is enabled).
std::vector<ark::Handle<Ball>> GridBalls();

}  // namespace bench
