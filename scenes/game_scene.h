#pragma once
// The round scene "game": what a scene editor would hold for it, as data.
//
// Geometry, in world units (y up, the camera centred on the origin):
//   - The camera is orthographic with a half-height of kCameraSize (7.8, so 15.6 units are seen
//     top to bottom); on screens narrower than 9:16 it opens up so that the field and both
//     walls (kFieldHalfWidth) still fit across.
//   - Cells are 0.67 apart in a row, rows 0.58 apart, odd rows shifted 0.33 to the right. The
//     grid root "-Meshes" and the builder "Creator" are placed so that the columns are centred
//     (x = -3.515 + 0.67·c, + 0.33 on odd rows: balls span -3.845 … 3.845) and row 0 starts at
//     height kRowZeroHeight.
//   - A rounded level is lifted by 3 units and turns about the grid root. The root is placed
//     exactly on cell row 11, column 5 after the lift: a rounded level puts its centre ball on
//     map row 5, column 5 (6 rows lower in the grid), so the grid turns about its centre ball.
//   - The top wall "TopBorder" rides on the grid just above row 0; "topAnchor" marks its resting
//     height, so a level shorter than the screen keeps its top row at the top.
//   - The scroll brings the lowest ball to height 0.2. A touch launches only between the heights
//     kLowestLaunchHeight and kHighestLaunchHeight; the launcher sits below that band.
//   - "GameOverBorder" and "borderForRoundedLevels" (layer "Border") remove grid balls that reach
//     them; falling balls are removed below -16 by their ColorManager.
#include "platform/math.h"

#include <optional>

namespace scenes {

inline constexpr const char* kGameScene = "game";
/// Template path of the target star.
inline constexpr const char* kTargetStarTemplate = "Prefabs/TargetStar";

inline constexpr float kCameraSize = 7.8f;
/// Half the width the camera must always show: the balls (3.845) and the walls beyond them.
inline constexpr float kFieldHalfWidth = 4.25f;

/// The grid root and the builder: together they put cell (r, c) at world
/// (-3.515 + 0.67·c + s(r), kRowZeroHeight − 0.58·r) before any scroll.
inline constexpr ark::Vector3 kMeshesPosition{0.165f, -0.38f, 0};
inline constexpr ark::Vector3 kCreatorPosition{-3.68f, 6.38f, 0};
inline constexpr float kRowZeroHeight = kMeshesPosition.y + kCreatorPosition.y;
/// The top wall, 0.42 above row 0 (a ball within 0.5 below it counts as hanging from the top).
inline constexpr float kTopBorderHeight = kRowZeroHeight + 0.42f;
inline constexpr ark::Vector2 kTopBorderSize{8.0f, 0.2f};
/// The side walls' inner faces lie just outside the balls of the outer columns.
inline constexpr float kWallInnerX = 3.9f;
inline constexpr float kWallThickness = 0.3f;

/// The launch band: a released touch launches only strictly between these heights.
inline constexpr float kLowestLaunchHeight = -2.5f;
inline constexpr float kHighestLaunchHeight = 6.0f;

/// The launcher cells.
inline constexpr ark::Vector3 kCatapultPosition{0, -5.6f, 0};
inline constexpr ark::Vector3 kSparePosition{-1.45f, -6.25f, 0};
inline constexpr ark::Vector3 kReservePosition{-2.6f, -6.6f, 0};

/// Borders that remove the grid balls reaching them.
inline constexpr float kGameOverBorderHeight = -2.9f;
inline constexpr float kRoundedLevelBorderHeight = -1.2f;

/// Play-field borders handed to every ball: a shot aimed downwards stops below kBottomBorder;
/// a flying ball mirrors when its centre passes a side limit.
inline constexpr float kBottomBorder = -6.8f;
inline constexpr float kTopLimit = 7.0f;
inline constexpr float kSideLimit = 3.57f;

/// Registers the scene "game" and the templates it uses (idempotent).
void RegisterGameScene();
/// Registers the star template "Prefabs/TargetStar" (idempotent).
void RegisterTargetStarTemplate();
/// Paints the game's pictures and registers them with the texture registry, once per run.
void RegisterGameArt();
/// The game's layers, sorting layers and the layer collision matrix.
void SetUpGameLayers();
/// The world height of the score bar's lower edge, where the field comes out from under it;
/// none without a bar or a camera.
std::optional<float> VisibleFieldTop();
/// The world point under the target icon of the score bar, where target stars fly to; a point
/// near the top left of the field when there is no icon or no camera.
ark::Vector3 TargetIconWorldPoint();

}  // namespace scenes
