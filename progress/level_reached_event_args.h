#pragma once
// The argument of the map's level events: a level number.

struct LevelReachedEventArgs {
    int Number = 0;
};
