#pragma once
// The shooting part of the round scene "game": the launcher cells' rule, the two aiming lines,
// the swap button "Change" and the pots that catch falling balls. Scene data, built by the game
// scene's builder.
#include "platform/math.h"

class Square;

namespace scenes {

/// The swap button, right of the launcher.
inline constexpr ark::Vector3 kChangeButtonPosition{1.35f, -6.25f, 0};
/// The pots line the bottom of the view edge to edge, so every falling ball lands in one.
inline constexpr int kPotCount = 4;
inline constexpr float kPotTop = -7.05f;
inline constexpr float kPotHeight = 0.7f;
/// Dots of the aiming line per world unit.
inline constexpr float kAimDotsPerUnit = 4.0f;

/// Gives the three launcher cells their rule and adds the aiming lines, the swap button, the
/// pots and the power-up lamps.
void AddShootingObjects(Square& catapult, Square& spare, Square& reserve);

}  // namespace scenes
