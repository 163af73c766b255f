#pragma once
// The argument of the map's level events: the number of the level chosen or reached.
#include <cstdint>

struct LevelReachedEventArgs {
    int32_t Number = 0;
};
