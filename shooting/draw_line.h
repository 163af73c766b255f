#pragma once
// The aiming line. While the player holds the pointer on the field it predicts where the ball
// in the launcher will go: a straight line from the launcher towards the touch point up to the
// first ball or wall and, after a wall, one reflected ray to the ball it would hit next. The
// results go to the round controller (BallOnLine, touchTheBorder, collidingPoints,
// reverseMesh), whose launch steers the shot by them.
//
// The scene holds two of these on the same rules: one draws the straight segment, the other
// (secondDraw) the segment after a wall bounce. Both write the same results.
#include "items/item_enums.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/line_renderer.h"
#include "platform/math.h"
#include "platform/object.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// The material of an aiming line: named vector properties. Its look reads the tiling property
/// as the number of dot repeats of the bounce segment (times dotsPerTile).
class LineMaterial {
  public:
    /// The property that carries the bounce segment's tiling: (half its length, 1).
    static constexpr const char* kTilingProperty = "Vector2_50308782";

    /// The line whose texture the material tiles, and how many dots one tiling unit holds.
    ark::Handle<ark::LineRenderer> target;
    float dotsPerTile = 5;

    void SetVector(std::string_view name, ark::Vector2 value);
    std::optional<ark::Vector2> GetVector(std::string_view name) const;

  private:
    std::map<std::string, ark::Vector2, std::less<>> vectors_;
};

class DrawLine final : public ark::Component {
  public:
    /// Side lines of a triple shot aim this far right (line 1) and left (line 2) of the touch.
    static constexpr float kTripleSpread = 1.5f;
    /// How far the line looks ahead, and how far the bounce ray reaches.
    static constexpr float kLineLength = 100, kBounceLength = 1000;
    /// Walls with these names are crossed like any other object.
    static constexpr const char* kGameOverBorderName = "GameOverBorder";
    static constexpr const char* kRoundedBorderName = "borderForRoundedLevels";

    // ---- the record, in declaration order ----------------------------------------------------
    /// The drawn line, fetched from this object on start.
    ark::Handle<ark::LineRenderer> line;
    /// The primary pointer is held down.
    bool draw = false;
    /// Scene setting: draw the segment after a wall bounce instead of the straight one.
    bool secondDraw = false;
    /// Receives the tiling of the bounce segment.
    LineMaterial LineMat;
    /// Not used by any rule.
    ark::Color col;
    /// [0] the launcher point; [1] the first contact point; [2] the second contact point, or
    /// the bounce direction. Shared by every line.
    static inline std::array<ark::Vector2, 3> waypoints{};
    /// Added to the reflection angle: 180, or 10 for a wall on the left.
    float addAngle = 180;
    /// The touch point of the previous evaluation of the main line.
    ark::Vector3 lastMousePos{};
    /// The touch point did not move since the previous evaluation; no rule reads it.
    bool startAnim = false;
    bool pointsHidden = false, boostEnabled = false;

    /// On start: fetches the line, puts waypoints[0] on the launcher and waypoints[1] 5 above.
    void Start() override;
    /// Every frame: follows the pointer and evaluates the main line (and, for a triple ball,
    /// the two side lines) while the round is being played.
    void Update() override;

    /// Evaluates line n (0 the main ball, 1 and 2 the side balls of a triple shot).
    void Draw(std::array<ark::Vector2, 3>& points, int n);
    /// reverseMesh[n] = the first empty cell whose collider the segment from `from` to `to`
    /// crosses, nearest `from` first; none when there is none.
    void GetReversSquare(ark::Vector2 from, ark::Vector2 to, int n);

    /// The angle between two vectors in degrees, 0 when either is (nearly) zero.
    static float AngleBetween(ark::Vector2 a, ark::Vector2 b);
    /// The line colour of a ball colour; none for colours that keep the previous one.
    static std::optional<ark::Color> LineColor(ItemColor color);

  private:
    /// The camera that maps the pointer into the world.
    ark::Handle<ark::Camera> view;
    void Show(bool shown);
    void SetTiling();
    void WallCase(ark::GameObject& wall, ark::Vector2 p, int n,
                  std::array<ark::Vector2, 3>& points);
};
