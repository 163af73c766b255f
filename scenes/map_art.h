#pragma once
// The pictures of the map and the splash, painted by code once per run:
//   map_digit_0 ... map_digit_9   white digits with a dark rim, for the level numbers
//   map_avatar                     the map's walker: a round little sailor with a cap
//   map_logo                       the splash logo: an ark on a wave under a cluster of bubbles
//   map_hard, map_hard_locked      the ring of a hard level, bright and greyed

namespace scenes {

/// Registers the map's pictures with the texture registry (once).
void RegisterMapArt();

}  // namespace scenes
