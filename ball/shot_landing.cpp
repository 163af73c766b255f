#include "ball/shot_landing.h"

#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/layers.h"

#include <algorithm>
#include <cmath>

namespace shot_landing {
namespace {

/// The launch push: the size of a one-step push on a unit mass; the speed control settles it.
constexpr float kLaunchForce = 500;
/// The side-bounce guard holds for 0.1 s: six steps.
constexpr int kGuardSteps = 6;
/// A flight longer than this (15 s) is not followed further; no real shot comes close.
constexpr int kMaxSteps = 900;
/// Below this height a shot ball is gone.
constexpr float kLostHeight = -7;
/// The flight scan (Ball::DetectSquare) looks ahead at the launch and then every 0.2 s (twelve
/// steps), from the ball and from points this far beside it.
constexpr int kScanSteps = 12;
constexpr float kScanLength = 10000, kScanSide = 0.3f, kNearScan = 2;
/// A ball's box reaches at most this far from its centre (a widened edge box: 0.7 by 0.325).
constexpr float kBoxReach = 0.8f;

int BallMask() {
    return GameLayers::Mask(GameLayers::Ball);
}

}  // namespace

namespace {

/// The ball layer's rays through the whole world, as the flight casts them.
struct WorldRays {
    int mask = BallMask();
    ark::RaycastHit2D Raycast(ark::Vector2 origin, ark::Vector2 dir, float length) const {
        return ark::Physics2D::Raycast(origin, dir, length, mask);
    }
    std::vector<ark::RaycastHit2D> RaycastAll(ark::Vector2 origin, ark::Vector2 dir,
                                              float length) const {
        return ark::Physics2D::RaycastAll(origin, dir, length, mask);
    }
};

template <class Rays>
Ball* Scan(const Rays& rays, ark::Vector2 at, ark::Vector2 dir) {
    Ball* nearest = nullptr;
    float best = 0;
    for (const ark::Vector2 origin :
         {at, at + ark::Vector2{kScanSide, 0}, at - ark::Vector2{kScanSide, 0}}) {
        // No ball the ray enters well past its first hit (two box reaches and the side step)
        // can have its centre nearer `at` than the first hit's, so the ray stops there.
        // The ball ahead is nearly always close: a short ray first spares walking the whole
        // field.
        ark::RaycastHit2D first = rays.Raycast(origin, dir, kNearScan);
        if (!first) first = rays.Raycast(origin, dir, kScanLength);
        if (!first) continue;
        const float reach = std::min(kScanLength, first.distance + 2 * (kBoxReach + kScanSide));
        for (const ark::RaycastHit2D& hit : rays.RaycastAll(origin, dir, reach)) {
            Ball* ahead = Ball::Of(*hit.gameObject());
            if (!ahead) continue;
            const float d = ark::Vector2::Distance(at, ahead->transform().position());
            if (!nearest || d < best) {
                nearest = ahead;
                best = d;
            }
        }
    }
    return nearest;
}

}  // namespace

Ball* ScanAhead(ark::Vector2 at, ark::Vector2 dir) {
    return Scan(WorldRays{}, at, dir);
}

namespace {

/// The distance from `p` to a cell's box (0 inside).
float DistanceToCell(const Square& cell, ark::Vector2 p) {
    const ark::Transform& t = cell.transform();
    const ark::Vector3 scale = t.lossyScale();
    ark::Vector2 size{scale.x, scale.y};
    if (const ark::BoxCollider2D* box = cell.boxCollider.get())
        size = {box->size().x * std::fabs(scale.x), box->size().y * std::fabs(scale.y)};
    const ark::Vector2 d = p - ark::Vector2(t.position());
    const float turn = -t.eulerZ() * ark::kDeg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    const ark::Vector2 local{d.x * c - d.y * s, d.x * s + d.y * c};
    const float dx = std::max(std::fabs(local.x) - size.x / 2, 0.0f);
    const float dy = std::max(std::fabs(local.y) - size.y / 2, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

float Height(const Square* cell) {
    return cell->transform().position().y;
}

/// The cells of `pool` within `radius` of `stop` (touching the circle's edge does not count),
/// in pool order.
std::vector<Square*> Within(const std::vector<Square*>& pool, ark::Vector2 stop, float radius) {
    std::vector<Square*> out;
    for (Square* cell : pool) {
        const float d = DistanceToCell(*cell, stop);
        if (d < radius || d == 0) out.push_back(cell);
    }
    return out;
}

/// The highest cell, the last met of equally high ones.
Square* Highest(const std::vector<Square*>& met) {
    Square* best = nullptr;
    for (Square* cell : met)
        if (!best || Height(best) <= Height(cell)) best = cell;
    return best;
}

ark::Vector2 BoxSize(const Ball& shot) {
    const ark::BoxCollider2D* box = shot.m_boxCollider2d.get();
    const ark::Vector3 scale = shot.transform().lossyScale();
    const ark::Vector2 size = box ? box->size() : ark::Vector2{0.65f, 0.65f};
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

ark::Vector2 BoxOffset(const Ball& shot) {
    const ark::BoxCollider2D* box = shot.m_boxCollider2d.get();
    return box ? box->offset() : ark::Vector2{};
}

}  // namespace

std::vector<Square*> SnapPool(ark::Vector2 stop, const std::vector<const Square*>& aimed) {
    std::vector<Square*> pool;
    const auto take = [&pool](Square* cell) {
        if (!cell || cell->Busy() || !cell->gameObject().activeInHierarchy()) return;
        if (std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
    };
    // No pass of the search reaches farther than its largest radius.
    const float reach = Ball::kMaxSnapRadius + 0.01f;
    for (ark::Collider2D* collider :
         ark::Physics2D::OverlapCircleAll(stop, reach, GameLayers::Mask(GameLayers::Mesh)))
        take(collider->GetComponent<Square>());
    if (creatorBall* creator = creatorBall::Instance.get())
        for (const Square* around : aimed)
            if (around)
                for (Square* cell : creator->GetSquaresAround(const_cast<Square*>(around), 1))
                    if (cell && cell->boxCollider && DistanceToCell(*cell, stop) < reach)
                        take(cell);
    // The grid's own order, row by row, so that the search never depends on the order in which
    // colliders were switched on.
    std::sort(pool.begin(), pool.end(), [](const Square* a, const Square* b) {
        return a->row != b->row ? a->row < b->row : a->col < b->col;
    });
    return pool;
}

Square* SnapPass(const std::vector<Square*>& pool, ark::Vector2 stop, float radius) {
    std::vector<Square*> near = Within(pool, stop, kSnapNear);
    std::stable_sort(near.begin(), near.end(), [stop](const Square* a, const Square* b) {
        return ark::Vector2::Distance(stop, a->transform().position()) <
               ark::Vector2::Distance(stop, b->transform().position());
    });
    if (Square* found = Highest(near)) return found;
    return Highest(Within(pool, stop, radius));
}

Square* SnapCell(const std::vector<Square*>& pool, ark::Vector2 stop) {
    for (float radius = kSnapRadiusStart; radius <= Ball::kMaxSnapRadius + 1e-4f;
         radius += kSnapRadiusStep)
        if (Square* found = SnapPass(pool, stop, radius)) return found;
    return nullptr;
}

ark::Vector2 LaunchVelocity(ark::Vector2 from, ark::Vector2 aim) {
    return Ball::ControlledVelocity((aim - from) * kLaunchForce * ark::Time::fixedDeltaTime());
}

float FirstTouch(const Ball& shot, ark::Vector2 from, ark::Vector2 to,
                 const ark::Collider2D& other) {
    const ark::Vector2 offset = BoxOffset(shot);
    return ark::Physics2D::BoxFirstTouch(from + offset, to + offset, BoxSize(shot), other);
}

namespace {

/// The launch's own conditions on the release point and the line.
bool Launches(const mainscript& round, ark::Vector2 touch) {
    return round.BallOnLine[0] && touch.y > round.lowerLineAngle &&
           touch.y < scenes::kHighestLaunchHeight && !mainscript::StopControl;
}

/// The flight of a shot that launches; `balls` are the ball layer's colliders.
Prediction Fly(const mainscript& round, const Ball& shot, ark::Vector2 touch,
               const ark::RayTargets& balls) {
    Prediction out;
    Ball* hit = round.BallOnLine[0].get();
    out.hit = hit;
    out.shoots = true;

    const bool border = round.touchTheBorder[0];
    // A line into the top wall flies through every ball up to the wall.
    const bool throughTop = static_cast<bool>(round.reverseMesh[0]);
    const ark::Vector2 hitAt = hit->transform().position();
    const ark::Collider2D* aimBox = throughTop ? nullptr : hit->m_boxCollider2d.get();
    const ark::Collider2D* topWall = nullptr;
    const std::optional<TargetType> level = LevelData::GetTarget();
    if (level == TargetType::Top || level == TargetType::RescuePets)
        if (const ark::GameObject* top = round.TopBorder.get())
            topWall = top->GetComponent<ark::BoxCollider2D>();
    const ark::Vector2 size = BoxSize(shot), offset = BoxOffset(shot);

    // The flight step by step, as Ball::FixedUpdate and the physics step play it: the speed
    // control, the side bounce at the limits, then the move and the contact test where the
    // move ends.
    ark::Vector2 p = shot.transform().position();
    ark::Vector2 target = border ? touch : hitAt;
    ark::Vector2 v = LaunchVelocity(p, target);
    const float h = ark::Time::fixedDeltaTime();
    int guard = 0;
    out.path.push_back(p);
    // The cells whose rings the flight switches on: the target's at the stop, and those the
    // flight scan finds on the way.
    std::vector<const Square*> switchedOn{hit->square.get()};
    const auto scan = [&](ark::Vector2 at, ark::Vector2 dir) {
        if (const Ball* ahead = Scan(balls, at, dir)) switchedOn.push_back(ahead->square.get());
    };
    scan(p, v);
    for (int step = 0; step < kMaxSteps; ++step) {
        if (p != target) v = Ball::ControlledVelocity(v);
        if (p.y <= shot.bottomBorder && target.y < 0) return out;
        if (guard > 0) --guard;
        const bool leftWall = p.x <= shot.leftBorder && target.x < 0;
        const bool rightWall = p.x >= shot.rightBorder && target.x > 0;
        if ((leftWall || rightWall) && guard == 0) {
            guard = kGuardSteps;
            target.x = -target.x;
            v.x = -v.x;
            if (border) {
                target = hitAt;
                v = (hitAt - p).normalized() * kSteerSpeed;
            }
            out.path.push_back(p);
        }
        const ark::Vector2 next{p.x + h * v.x, p.y + h * v.y};
        float touchAt = -1;
        for (const ark::Collider2D* stopper : {aimBox, topWall}) {
            if (!stopper || !ark::Physics2D::BoxTouches(next + offset, size, *stopper)) continue;
            const float f =
                ark::Physics2D::BoxFirstTouch(p + offset, next + offset, size, *stopper);
            if (f >= 0 && (touchAt < 0 || f < touchAt)) touchAt = f;
        }
        if (touchAt >= 0) {
            out.lands = true;
            out.stop = p + (next - p) * touchAt;
            out.path.push_back(out.stop);
            out.cell = SnapCell(SnapPool(out.stop, switchedOn), out.stop);
            return out;
        }
        if (next.y < kLostHeight) return out;
        p = next;
        if ((step + 1) % kScanSteps == 0) scan(p, v);
    }
    return out;
}

}  // namespace

Prediction Predict(const mainscript& round, const Ball& shot, ark::Vector2 touch) {
    if (!Launches(round, touch)) {
        Prediction out;
        out.hit = round.BallOnLine[0].get();
        return out;
    }
    return Fly(round, shot, touch, ark::RayTargets(BallMask()));
}

const ark::RayTargets& PredictionCache::Balls() {
    if (!balls_) balls_.emplace(BallMask());
    return *balls_;
}

const Prediction& PredictionCache::Predict(const mainscript& round, const Ball& shot,
                                           ark::Vector2 touch) {
    if (!Launches(round, touch)) return last_ = shot_landing::Predict(round, shot, touch);
    if (round.touchTheBorder[0]) return last_ = Fly(round, shot, touch, Balls());
    // Without a bounce the flight heads for the target ball's centre from the launch on: the
    // release point only decides whether it launches.
    const Straight key{round.BallOnLine[0].get(), &shot, static_cast<bool>(round.reverseMesh[0])};
    for (const auto& [known, flight] : straight_)
        if (known.hit == key.hit && known.shot == key.shot && known.throughTop == key.throughTop)
            return flight;
    straight_.emplace_back(key, Fly(round, shot, touch, Balls()));
    return straight_.back().second;
}

}  // namespace shot_landing
