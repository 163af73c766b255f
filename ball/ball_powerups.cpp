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
#include "scenes/sound/sound_base.h"
#include "screens/menu_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// The shells next to a landing ball within this distance open.
constexpr float kShellReach = 1.0f;
/// The wobble: its reach, the push of a neighbour, and the most balls one spread moves.
constexpr float kWobbleReach = 0.5f;
constexpr float kWobblePush = 0.15f;
constexpr size_t kWobbleLimit = 50;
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
        case Powerups::AcidBall: {
            DestroyAttachments();
            const bool rocket = powerUp == Powerups::ROCKET;
            // The burst raised the menus' effect flag; it stands until the move carries on.
            round->DestroyAroundRocket(this, rocket ? kRocketRadius : kAcidRadius,
                                       rocket ? rocketEffect : acidBallEffect,
                                       [callback = std::move(callback)] {
                                           if (!callback) return;
                                           MenuManager::ExtraEffect(false);
                                           callback();
                                       });
            return;
        }
        case Powerups::WATER: {
            const ark::Handle<Ball> self = this;
            round->DestroyLine(WaterStart(), true, [self, callback = std::move(callback)] {
                if (callback) callback();
                if (Ball* ball = self.get(); ball && !ball->Destroyed() && !ball->isRemoved())
                    ball->destroy(false, {}, nullptr);
            });
            return;
        }
        case Powerups::GROW: {
            const ark::Handle<Ball> self = this;
            round->GrowEffectPub(this, [self, callback = std::move(callback)] {
                if (callback) callback();
                if (Ball* ball = self.get(); ball && !ball->Destroyed() && !ball->isRemoved())
                    ball->destroy(false, {}, nullptr);
            });
            return;
        }
        default:
            // NONE and ColorBall have no effect of their own (the rainbow works through the
            // group search).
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
            // No pending-destruction mark here: the neighbour's own effect marks the balls it
            // will destroy, while a power-up without an area (the rainbow) destroys nothing,
            // and a mark that no destruction removes would hold the move for ever.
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
    if (ItemKind && ItemKind->itemType == ItemTypes::Cub) SoundBase::Play(&SoundBase::pops);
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

namespace {

bool InTable(const Ball::AnimTable& table, const ark::GameObject* object) {
    return std::any_of(table.begin(), table.end(), [object](const ark::Handle<ark::GameObject>& e) {
        return e.get() == object;
    });
}

}  // namespace

void Ball::PlayHitAnim(ark::Vector3 newBallPos, AnimTable& animTable) {
    const std::vector<ark::Collider2D*> touching = ark::Physics2D::OverlapCircleAll(
        transform().position(), kWobbleReach, GameLayers::Mask(GameLayers::Ball));
    std::vector<ark::Handle<Ball>> found;
    for (ark::Collider2D* collider : touching)
        if (Ball* ball = Of(collider->gameObject())) found.emplace_back(ball);
    for (const ark::Handle<Ball>& entry : found) {
        Ball* ball = entry.get();
        if (!ball || ball == this || InTable(animTable, &ball->gameObject()) ||
            animTable.size() >= kWobbleLimit)
            continue;
        ball->PlayHitAnimCorStart(newBallPos, kWobblePush, animTable);
    }
    // The landing ball itself wobbles away from its first neighbour; the limit holds for it
    // too, so a spread never moves more than its table admits.
    if (!found.empty() && found.front() && !InTable(animTable, &gameObject()) &&
        animTable.size() < kWobbleLimit)
        PlayHitAnimCorStart(found.front()->transform().position(), 0, animTable);
}

void Ball::PlayHitAnimCorStart(ark::Vector3 newBallPos, float force, AnimTable& animTable) {
    if (animStarted) return;
    StartCoroutine(PlayHitAnimCor(newBallPos, force, animTable));
    PlayHitAnim(newBallPos, animTable);
}

ark::Sequence Ball::PlayHitAnimCor(ark::Vector3 newBallPos, float force, AnimTable& animTable) {
    animStarted = true;
    if (!InTable(animTable, &gameObject())) animTable.emplace_back(&gameObject());
    // The centre ball holds the field and never moves; it stays marked as started.
    if (CompareTag("centerball")) co_return;
    co_await ark::WaitForFixedUpdate();

    const ark::Vector3 at = transform().position();
    const float d = ark::Vector3::Distance(at, newBallPos);
    ark::Transform* parent = transform().parent();
    if (!parent || d <= 0) {
        // Without a parent there is no grid frame; a ball on the landing point has no direction.
        animStarted = false;
        co_return;
    }
    force += 1 / d;
    ark::Vector2 direction{at.x - newBallPos.x, at.y - newBallPos.y};
    if (ark::Transform* grid = parent->parent()) {
        const float angle = -grid->eulerZ() * 3.14159265f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        direction = {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
    }
    direction = direction.normalized();
    const ark::Vector3 start = transform().localPosition();
    const ark::Vector3 out = start + ark::Vector3{direction.x, direction.y, 0} * (force / 10);
    const float speed = force * 5;
    const ark::Handle<Ball> self = this;
    const auto gone = [&self] { return !self || self->isRemoved() || self->falling; };

    float phase = ark::Time::time();
    float progress = 0;
    while (progress < 1) {
        co_await ark::NextFrame();
        if (gone()) co_return;
        progress = (ark::Time::time() - phase) * speed;
        transform().SetLocalPosition(
            ark::Vector3::Lerp(start, out, std::clamp(progress, 0.f, 1.f)));
    }
    const ark::Vector3 last = transform().localPosition();
    phase = ark::Time::time();
    progress = 0;
    while (progress < 1) {
        co_await ark::NextFrame();
        if (gone()) co_return;
        progress = (ark::Time::time() - phase) * speed;
        transform().SetLocalPosition(
            ark::Vector3::Lerp(last, start, std::clamp(progress, 0.f, 1.f)));
    }
    transform().SetLocalPosition(start);
    animStarted = false;
}
