#pragma once
// The kind of target a level asks for: the number after "MODE" in a level file.
#include <cstdint>
#include <optional>
#include <string_view>

enum class TargetType : int32_t {
    Top = 0,         ///< clear the marked balls of the top row
    Round = 1,       ///< a rounded level turning around a centre ball
    RescuePets = 2,  ///< free every caged pet
};

/// The mode's name as the headless summaries print it; "none" before a level is loaded.
inline std::string_view ModeName(std::optional<TargetType> type) {
    if (!type) return "none";
    switch (*type) {
        case TargetType::Top:
            return "Top";
        case TargetType::Round:
            return "Round";
        case TargetType::RescuePets:
            return "RescuePets";
    }
    return "none";
}
