#pragma once
// The map scene "map": what a scene editor would hold for it, as data.
//
// Geometry, in world units (y up): the map is 16 units wide (x -8 ... 8) and climbs through one
// landscape of 52 units per chapter of 20 levels (sky, sea, forest, dunes, snow, night). Level n
// sits at height kFirstLevelHeight + (n - 1) * kLevelRise on a winding line x = kWindX·sin((n -
// 1)·kWind), so neighbouring buttons are about 3 units apart. The avatar stands kPivotLift above
// its button; the camera shows 2 × 13.6 units top to bottom on a 9:16 screen (the map table of
// CameraSize) and is kept inside the map.
#include "platform/math.h"

#include <string>
#include <vector>

namespace scenes {

inline constexpr const char* kMapScene = "map";

inline constexpr float kMapHalfWidth = 8.0f;
inline constexpr float kMapBottom = -14.0f;
inline constexpr float kChapterHeight = 52.0f;
inline constexpr int kLevelsPerChapter = 20;
inline constexpr float kLevelRise = kChapterHeight / kLevelsPerChapter;
inline constexpr float kFirstLevelHeight = kMapBottom + kLevelRise / 2;
inline constexpr float kWindX = 4.3f;
inline constexpr float kWind = 0.62f;
inline constexpr float kPivotLift = 1.15f;
inline constexpr float kButtonSize = 1.7f;
inline constexpr float kMapCameraSize = 13.6f;

/// Where the button of level n stands.
ark::Vector2 LevelPosition(int n);

/// A level that introduces a new kind of ball: its pictures and text on the play menu.
struct Introduction {
    int level;
    std::vector<std::string> pictures;  // two pictures
    std::string text;
};
/// The introductions of the shipped levels (docs/levels.md lists the new kinds).
const std::vector<Introduction>& Introductions();

/// Registers the scene "map" (idempotent).
void RegisterMapScene();

}  // namespace scenes
