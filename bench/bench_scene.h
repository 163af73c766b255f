#pragma once
// Shared set-up of the benchmarks that play the game scene.
#include "round/mainscript.h"

#include <string>

namespace bench {

/// The game scene with `level` (level file text) built and scrolled in, ready to be played.
mainscript* PlayScene(const std::string& level);

}  // namespace bench
