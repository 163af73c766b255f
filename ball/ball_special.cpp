// The special balls' side of destruction: releasing a power-up once with the area effect it
// asks the round controller for, setting off the power-up balls next to a landing plain ball,
// opening shells and the flight of a rescued pet to the target icon.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/smooth_move.h"
#include "grid/square.h"
#include "items/color_manager.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/mainscript.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/game_scene.h"
#include "scenes/layers.h"

#include <algorithm>
#include <memory>

namespace {

/// The shells next to a landing ball within this distance open.
constexpr float kShellReach = 1.0f;
/// changeNearestColor recolours the grid balls within this distance.
constexpr float kRecolourReach = 0.5f;
/// The burst radii, in honeycomb steps, of the power-ups with an area of cells.
constexpr int kFireRadius = 2;
constexpr int kTripleRadius = 1;
constexpr int kRocketRadius = 3;
constexpr int kAcidRadius = 1;
/// The pet's flight: curve time per second of game time, and the curve time it ends at.
constexpr float kFlightPace = 1.0f / 1.2f;
constexpr float kFlightArrival = 0.5f;
constexpr float kFlightEnd = 0.6f;

}  // namespace

void Ball::ExecutePowerup(std::function<void()> callback) {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    if (executed || !square) {
        if (callback) callback();
        return;
    }
    executed = true;
    switch (powerUp) {
        case Powerups::FIRE:
            DestroyAttachments();
            round->DestroyAround(this, kFireRadius, std::move(callback));
            return;
        case Powerups::TRIPLE:
            round->DestroyAround(this, kTripleRadius, std::move(callback));
            return;
        case Powerups::ROCKET:
            DestroyAttachments();
            round->DestroyAroundRocket(this, kRocketRadius, rocketEffect, std::move(callback));
            return;
        case Powerups::AcidBall:
            DestroyAttachments();
            round->DestroyAroundRocket(this, kAcidRadius, acidBallEffect, std::move(callback));
            return;
        case Powerups::WATER: {
            const ark::Handle<Ball> self = this;
            round->DestroyLine(WaterStart(), true, [self, callback = std::move(callback)] {
                if (callback) callback();
                if (Ball* ball = self.get(); ball && !ball->Destroyed() && !ball->isRemoved())
                    ball->destroy(false, {}, nullptr);
            });
            return;
        }
        default:
            // NONE and ColorBall have no effect of their own (the rainbow works through the
            // group search). The column shape of GROW is not built yet, so it finishes at once
            // and the move still ends.
            if (callback) callback();
            return;
    }
}

Ball* Ball::WaterStart() {
    const ::creatorBall* builder = ::creatorBall::Instance.get();
    Square* own = square.get();
    if (!builder || !own) return this;
    const int row = own->row, col = own->col;
    // The wave starts on the ball the water ball hit: the first occupied cell of these, looked
    // up with the grid's clamping.
    const std::pair<int, int> order[] = {{row - 1, col},     {row - 1, col + 1}, {row - 1, col + 2},
                                         {row - 1, col - 2}, {row, col + 1},     {row, col - 1}};
    Square* candidate = nullptr;
    for (const auto& [r, c] : order) {
        candidate = builder->GetSquare(r, c);
        if (candidate && candidate->Busy()) break;
    }
    if (!newBall || row == 0) candidate = own;
    // An empty final cell starts the line at the water ball's own cell.
    Ball* start = candidate ? candidate->Busy() : nullptr;
    if (!start) start = own->Busy();
    return start ? start : this;
}

void Ball::ExecutPowerupsAround(std::function<void()> callback) {
    const ark::Handle<Ball> self = this;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    ExecutePowerup([self, shared] {
        const auto finish = [&shared] {
            if (*shared) (*shared)();
        };
        Ball* me = self.get();
        // Only a plain ball sets off its power-up neighbours; a power-up shot sets off itself.
        std::vector<ark::Handle<Ball>> extras;
        if (me && me->ItemKind && me->ItemKind->itemType == ItemTypes::Simple)
            for (const ark::Handle<Ball>& entry : me->nearBalls) {
                Ball* near = entry.get();
                if (!near || near == me || near->Destroyed() || !near->ItemKind ||
                    near->ItemKind->itemType != ItemTypes::Extra || findInArray(extras, near))
                    continue;
                extras.push_back(entry);
            }
        if (extras.empty()) {
            finish();
            return;
        }
        // Each released neighbour runs the completion (the group search) once more.
        for (const ark::Handle<Ball>& entry : extras) {
            Ball* near = entry.get();
            if (!near) continue;
            if (!near->GetComponent<WaitForDestroyComponent>())
                near->gameObject().AddComponent<WaitForDestroyComponent>();
            near->ExecutePowerup([shared] {
                if (*shared) (*shared)();
            });
        }
    });
}

void Ball::CheckNearBreakable() {
    std::vector<ark::Handle<Ball>> shells;
    for (ark::Collider2D* collider : ark::Physics2D::OverlapCircleAll(
             transform().position(), kShellReach, GameLayers::Mask(GameLayers::Ball))) {
        Ball* ball = collider->gameObject().GetComponent<Ball>();
        if (!ball || ball == this || !ball->ItemKind || findInArray(shells, ball)) continue;
        const ItemTypes type = ball->ItemKind->itemType;
        if (type != ItemTypes::Breakable && type != ItemTypes::ColorBreakable) continue;
        if (ark::Vector2::Distance(transform().position(), ball->transform().position()) >
            kShellReach)
            continue;
        shells.emplace_back(ball);
    }
    for (const ark::Handle<Ball>& entry : shells)
        if (Ball* shell = entry.get(); shell && shell->ItemKind->itemType == ItemTypes::Breakable)
            shell->OpenBreakableBall();
    if (colorBoost) destroy(false, {}, nullptr);
}

void Ball::OpenBreakableBall() {
    if (isRemoved() || !ItemKind) return;
    if (ItemKind->appearBallAfterDestroyNum <= 0) {
        destroy(false, {}, nullptr);
        return;
    }
    if (const ::ItemKind* next = ItemKind->GetNextBallAfterDestroy()) {
        if (next->color == ItemColor::random) {
            DestroyAttachments();
            if (ColorManager* colors = GetComponent<ColorManager>()) colors->ChangeRandomColor();
        } else {
            itemKind(next);
        }
    }
    WaitForDestroyComponent::RemoveFrom(gameObject());
}

void Ball::PrepareOpenBreakableBall() {
    OpenBreakableBall();
}

void Ball::changeNearestColor() {
    ark::GameObject* holder = ark::GameObject::Find("Creator");
    ::creatorBall* builder = holder ? holder->GetComponent<::creatorBall>() : nullptr;
    if (!builder) builder = ::creatorBall::Instance.get();
    if (!builder) return;
    // Gather first: the new balls must not be found again by this same search.
    std::vector<ark::Handle<ark::GameObject>> touching;
    for (ark::Collider2D* collider : ark::Physics2D::OverlapCircleAll(
             transform().position(), kRecolourReach, GameLayers::Mask(GameLayers::Ball)))
        if (std::find(touching.begin(), touching.end(),
                      ark::Handle<ark::GameObject>(&collider->gameObject())) == touching.end())
            touching.emplace_back(&collider->gameObject());
    for (const ark::Handle<ark::GameObject>& entry : touching) {
        ark::GameObject* object = entry.get();
        if (!object || object->IsDestroying()) continue;
        builder->createBall(object->transform().position(), ItemColor::random, false, 1, nullptr);
        ark::Destroy(object);
    }
}

ark::Sequence Ball::FlyToTarget() {
    const ark::Vector3 from = transform().position();
    const ark::Vector3 icon = scenes::TargetIconWorldPoint();
    if (!LevelData::CheckTargetComplete()) LevelData::AddTargetCount(1);
    // The pet dips one unit, then rises to the icon, rests there and goes.
    const float slopeX = (icon.x - from.x) / kFlightArrival;
    const SmoothCurve x({{0, from.x, slopeX}, {kFlightArrival, icon.x, 0}});
    const SmoothCurve y({{0, from.y, 0}, {0.2f, from.y - 1, 0}, {kFlightArrival, icon.y, 0}});
    const float start = ark::Time::time();
    float p = 0;
    while (p < kFlightEnd) {
        co_await ark::WaitForEndOfFrame();
        p = (ark::Time::time() - start) * kFlightPace;
        transform().SetPosition({x.Evaluate(p), y.Evaluate(p), 0});
    }
    co_await ark::NextFrame();
    ark::Destroy(&gameObject());
}
