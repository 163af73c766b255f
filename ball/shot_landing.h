#pragma once
// Where a shot comes to rest, by the rules its flight follows: the path to the target ball's
// centre (after a side bounce, from the bounce point) or to the top wall, the contact at the
// first touch, and the snap into the highest free cell near the stop point with the search's
// growing radii.
//
// The flight itself snaps through SnapPass, and the aim's landing marker, the level bot and the
// tests predict through Predict, which plays the flight step by step on the same speed control
// and the same contact test. So the marker and the flight cannot drift apart.
#include "platform/math.h"
#include "platform/physics.h"

#include <optional>
#include <utility>
#include <vector>

class Ball;
class Square;
class mainscript;

namespace shot_landing {

/// The free cells a ball stopped at `stop` may snap into: those within the search's reach
/// whose collider is on, and those of the rings around the `aimed` cells (the rings the flight
/// switches on before the snap), row by row and left to right.
std::vector<Square*> SnapPool(ark::Vector2 stop, const std::vector<const Square*>& aimed = {});

/// One pass of the snap search around `stop`: the cells within kSnapNear of it, nearest first,
/// and when none of those is free, the cells within `radius`. Of the free cells a pass meets,
/// the highest is taken; of equally high ones, the one met last. Nullptr when the pass meets
/// none.
Square* SnapPass(const std::vector<Square*>& pool, ark::Vector2 stop, float radius);

/// The whole search: passes from the first radius, growing by one step up to
/// Ball::kMaxSnapRadius. Nullptr when no free cell is that near.
Square* SnapCell(const std::vector<Square*>& pool, ark::Vector2 stop);

/// The snap's first circle and the growth of the later ones.
inline constexpr float kSnapNear = 0.1f, kSnapRadiusStart = 0.2f, kSnapRadiusStep = 0.2f;
/// After a predicted bounce the ball heads for its target ball at this speed (the next step's
/// speed control raises it into the band).
inline constexpr float kSteerSpeed = 10;

/// The flight scan from `at` along `dir`: of the grid balls crossed by three rays (from `at`
/// and from points 0.3 to either side), the one whose centre is nearest `at`; nullptr if none.
Ball* ScanAhead(ark::Vector2 at, ark::Vector2 dir);

/// The launch velocity: the push towards `aim` sets the direction, the speed control the
/// speed, so the first step already flies within the speed band.
ark::Vector2 LaunchVelocity(ark::Vector2 from, ark::Vector2 aim);

/// How the shot of the launcher ball released now would end.
struct Prediction {
    /// A release here launches the ball (the line ends on a ball).
    bool shoots = false;
    /// The flight reaches a stop in the grid (not lost below or swallowed).
    bool lands = false;
    ark::Vector2 stop{};     ///< the ball's centre at its first touch
    Square* cell = nullptr;  ///< the cell it snaps into
    Ball* hit = nullptr;     ///< the ball the line ends on
    /// The flight: the launcher, the bounce point of a bank shot, the stop.
    std::vector<ark::Vector2> path;
};

/// Plays the flight of `shot` (the launcher ball) released at world point `touch`, with the
/// aiming line's results for the main ball as they stand in `round`.
Prediction Predict(const mainscript& round, const Ball& shot, ark::Vector2 touch);

/// Predict for many release points over a field that stays as it is meanwhile (no frame
/// passes, nothing moves: the bot's sweep of aims). Shots that fly straight at the same ball
/// fly the same way wherever the release point lies on their line, so each such flight is
/// played once.
class PredictionCache {
  public:
    /// As Predict; the result stays valid until the next call.
    const Prediction& Predict(const mainscript& round, const Ball& shot, ark::Vector2 touch);

  private:
    const ark::RayTargets& Balls();
    struct Straight {
        const Ball* hit;
        const Ball* shot;
        bool throughTop;
    };
    std::vector<std::pair<Straight, Prediction>> straight_;
    Prediction last_;
    std::optional<ark::RayTargets> balls_;
};

/// The share (0 … 1) of the way from `from` to `to` at which `shot`'s box first touches
/// `other`, -1 when it touches nowhere on the way.
float FirstTouch(const Ball& shot, ark::Vector2 from, ark::Vector2 to,
                 const ark::Collider2D& other);

}  // namespace shot_landing
