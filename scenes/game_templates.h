#pragma once
// The templates of the play field: one ball and one grid cell. Every ball of a round is a copy
// of the ball template (made by creatorBall), every cell a copy of the cell template.
//
// Geometry (world units, the camera is about 7.8 units high): cells are 0.67 apart in a row
// and rows 0.58 apart; the builder scales every cell copy to (0.67, 0.58, 1), so the cell's
// 1 x 1 box covers exactly its share of the honeycomb and the boxes tile the field. A ball is
// drawn 0.66 across; a resting ball's box is 0.65 x 0.65, the flight circle has radius 0.3.

namespace scenes {

/// The ball template, "Prefabs/Ball": root "ball" tagged "Ball" on layer 9, with a sprite
/// renderer (sorting layer "Balls"), a trigger box collider (resting shape), a trigger circle
/// collider (flight shape, off until launch or fall), an animation with the clip
/// "animal_idle", and the Ball, bouncer and ColorManager components.
void RegisterBallTemplate();

/// The cell template, "Prefabs/Cell": root "Mesh" on layer 10 with a Square and a 1 x 1
/// trigger box collider. The builder tags each copy "Mesh" and numbers its name.
void RegisterCellTemplate();

}  // namespace scenes
