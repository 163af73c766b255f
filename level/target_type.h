#pragma once
// The kind of target a level asks for: the number after "MODE" in a level file.
#include <cstdint>

enum class TargetType : int32_t {
    Top = 0,         ///< clear the marked balls of the top row
    Round = 1,       ///< a rounded level turning around a centre ball
    RescuePets = 2,  ///< free every caged pet
};
