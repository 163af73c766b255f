#pragma once
// The boosters a player can spend; stored and compared as integers ("Booster" + number).
#include <cstdint>

enum class BoostType : int32_t {
    ExtraSwitchBallsBoost = 0,
    ColorBallBoost = 1,
    AimBoost = 2,
};
