#pragma once
// The scene layers the game uses, by number, and their names. Physics queries and contact
// rules pick objects by these layers, so the numbers are part of the scene data and never
// change.
//
//   0  "Default"  everything else (a ball whose destruction has started moves here)
//   9  "Ball"     balls resting in the grid
//   10 "Mesh"     grid cells; their colliders are off unless a landing needs them
//   13 "Falling"  balls cut loose from the grid, falling under gravity
//   14 "Border"   border objects that remove a grid ball overlapping them
//   17 "NewBall"  shot balls: the launcher balls and the balls in flight
//
// "Border" and "NewBall" are looked up by name; their numbers are the ones the ball rules
// name for border objects and shot balls, so name and number agree.

namespace GameLayers {

inline constexpr int Default = 0;
inline constexpr int Ball = 9;
inline constexpr int Mesh = 10;
inline constexpr int Falling = 13;
inline constexpr int Border = 14;
inline constexpr int NewBall = 17;

/// The bit of one layer in a physics query mask.
constexpr int Mask(int layer) {
    return 1 << layer;
}

/// Gives the layers above their names. Idempotent; call it before anything looks a layer up
/// by name (the app at start-up, tests in their set-up).
void RegisterGameLayers();

}  // namespace GameLayers
