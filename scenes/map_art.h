#pragma once
// The pictures of the map and the splash, painted by code when first used (a window's start
// loads them from the cache of pictures):
//   map_digit_0 ... map_digit_9   white digits with a dark rim, for the level numbers
//   map_avatar                     the map's walker: a round little sailor with a cap
//   map_logo                       the splash logo: an ark on a wave under a cluster of bubbles
//   map_hard, map_hard_locked      the ring of a hard level, bright and greyed

#include <string>
#include <vector>

namespace scenes {

/// Registers the map's pictures with the texture registry (once), each to be painted when
/// first used; names already registered (loaded from the cache) are kept.
void RegisterMapArt();
/// The names of the map's pictures.
std::vector<std::string> MapArtNames();

}  // namespace scenes
