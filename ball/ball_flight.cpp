// The flight half of Ball: the release that launches the loaded ball, the flight with its speed
// band and wall bounces, the contact that stops it, the snap into a free cell and the hand-over
// to matching; also the ways a ball leaves the field without matching (the height checks, the
// border check, the throw-up after a win and the fall of a ball cut loose).
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "ball/shot_landing.h"
#include "grid/creator_ball.h"
#include "grid/lock_level_rounded.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/layers.h"
#include "scenes/sound/sound_base.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Below this height a shot ball is gone; above kStopHeight it is stopped where it is.
constexpr float kLostHeight = -7;
constexpr float kStopHeight = 10;
/// A fire ball leaves the field below or above these heights.
constexpr float kFireBallLow = -10, kFireBallHigh = 5;
/// A vertical speed strictly between 0 and this is raised to kLiftedVerticalSpeed, so that no
/// shot creeps across the field almost flat.
constexpr float kFlatVerticalSpeed = 1.5f, kLiftedVerticalSpeed = 1.7f;
/// The side-bounce guard holds this long.
constexpr float kSideGuardTime = 0.1f;
/// The flight scan looks ahead this often.
constexpr float kScanPeriod = 0.2f;
/// A stopped ball's box, and the one of a ball thrown up after a win.
constexpr ark::Vector2 kStoppedBox{0.6f, 0.6f}, kThrownBox{0.5f, 0.5f};
constexpr float kFallRadius = 0.3f;
/// Destruction requests of the flight are as good as immediate.
constexpr float kAtOnce = 0.00001f;
constexpr float kResolveTime = 0.5f, kThrownLife = 0.6f, kLaunchPause = 2;

bool NameHas(const ark::GameObject& object, const char* part) {
    return object.name().find(part) != std::string::npos;
}

/// The slot of a per-shot array for a ball's shot index; out of range reads slot 0.
size_t Slot(int num) {
    return num >= 0 && num < 3 ? static_cast<size_t>(num) : 0;
}

/// A shot that leaves the field without reaching a cell still ends its move: the hidden ball
/// goes through the group search, which finds no group and starts the falling check.
void EndLostShot(Ball& ball, mainscript& round) {
    ball.Destroyed(true);
    ball.DestroyMatchColors();
    round.BallOnLine[Slot(ball.num)].reset();
    ball.newBall = false;
    ark::Destroy(&ball.gameObject());
}

/// A contact is seen where the step left the ball, a little inside what it touched: the ball
/// goes back along the step to where it first touched, as if it had stopped on contact.
void BackToFirstTouch(Ball& ball, const ark::Collider2D* other) {
    if (!other) return;
    const ark::Vector3 now = ball.transform().position();
    const float f = shot_landing::FirstTouch(ball, ball.stepStart, now, *other);
    if (f < 0) return;
    const ark::Vector2 at = ball.stepStart + (ark::Vector2(now) - ball.stepStart) * f;
    ball.transform().SetPosition({at.x, at.y, now.z});
}

/// The side-bounce guard is cleared a moment after the bounce.
ark::Sequence ClearSideGuardLater(ark::Handle<Ball> ball) {
    co_await ark::WaitForSeconds(kSideGuardTime);
    if (Ball* self = ball.get()) self->CanceltouchedSide();
}

}  // namespace

// ---- every frame -----------------------------------------------------------------------------

void Ball::Update() {
    mainscript* round = mainscript::Instance();
    if (!round || !GameEvent::Instance) return;

    bool released = false;
    try {
        if (ark::Input::GetMouseButtonUp(0)) {
            // A release over a menu belongs to the menu, height checks included.
            if (ark::EventSystem::IsPointerOverGameObject()) return;
            released = true;
        }
    } catch (const std::exception& failure) {
        ark::CrashReports::Log(std::string("Ball.Update() exception: EventSystem.current:") +
                               "EventSystem   " + failure.what());
        ark::CrashReports::RecordNonFatal(failure);
    }

    try {
        const GameState state = GameEvent::Current();
        if (released && !launched && !setTarget && !round->newBall2 && newBall &&
            !round->gameOver &&
            (state == GameState::Playing || state == GameState::WaitForTarget2)) {
            if (const ark::Camera* camera = ark::Camera::main()) {
                const ark::Vector3 world = camera->ScreenToWorldPoint(ark::Input::mousePosition());
                worldPos = {world.x, world.y};
            }
            Ball* onLine = round->BallOnLine[0].get();
            if (worldPos.y > round->lowerLineAngle && !mainscript::StopControl &&
                worldPos.y < scenes::kHighestLaunchHeight && onLine)
                StartBall({worldPos.x, worldPos.y, 0}, onLine, round->touchTheBorder[0], true);
        }

        const float y = transform().position().y;
        if (y < kLostHeight) {
            EndLostShot(*this, *round);
        } else if (y > kStopHeight) {
            const ark::GameObject* grid = round->Balls.get();
            const ark::Transform* first = grid && !grid->transform().children().empty()
                                              ? grid->transform().children().front()
                                              : nullptr;
            if (!first)
                destroy(false, {}, nullptr);
            else if (setTarget && y > first->position().y)
                // Only a flying ball: a stopped one is already being pulled into a cell.
                StopBall(true, nullptr);
        }
    } catch (const std::exception& failure) {
        std::ostringstream text;
        const Ball* onLine = round->BallOnLine[0].get();
        text << "Ball.Update() second time exception: gameObject: " << gameObject().name()
             << "   mainscript.Instance: " << round->gameObject().name()
             << "   mainscript.Instance.newBall2: "
             << (round->newBall2 ? round->newBall2->name() : "null")
             << "   GameEvent.Instance: " << (GameEvent::Instance ? "GameEvent" : "null")
             << "   CameraMain<mainscript>: " << round->gameObject().name()
             << "   mainscript.Instance.lowerLineAngle: " << round->lowerLineAngle
             << "   mainscript.StopControl: " << (mainscript::StopControl ? "True" : "False")
             << "   mainscript.Instance.ballOnLine[0]: "
             << (onLine ? onLine->gameObject().name() : "null")
             << "   mainscript.Instance.touchTheBorder[0]: "
             << (round->touchTheBorder[0] ? "True" : "False")
             << "   mainscript.Instance.Balls: " << (round->Balls ? round->Balls->name() : "null")
             << "   " << failure.what();
        ark::CrashReports::Log(text.str());
        ark::CrashReports::RecordNonFatal(failure);
    }
}

// ---- every physics step ----------------------------------------------------------------------

ark::Vector2 Ball::ControlledVelocity(ark::Vector2 velocity) {
    const float s = velocity.magnitude();
    if (s > kMaxFlightSpeed)
        velocity = velocity / s * kMaxFlightSpeed;
    else if (s > 0 && s < kMinFlightSpeed)
        velocity = velocity / s * kMinFlightSpeed;
    if (velocity.y > 0 && velocity.y < kFlatVerticalSpeed) velocity.y = kLiftedVerticalSpeed;
    return velocity;
}

void Ball::FixedUpdate() {
    mainscript* round = mainscript::Instance();
    if (!round || GameEvent::Current() == GameState::GameOver) return;

    if (stopedBall) {
        transform().SetPosition(meshPos);
        stopedBall = false;
        if (newBall) {
            gameObject().SetLayer(GameLayers::Ball);
            round->checkBall = &gameObject();
            // A grid ball is found by its box alone: with the flight circle on as well, every
            // neighbour query would count it twice.
            if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) circle->SetEnabled(false);
            SetEnabled(false);
        }
    }

    ark::Rigidbody2D* body = rb.get();
    const ark::Vector3 at = transform().position();
    if (setTarget && ark::Vector2(at) != ark::Vector2(target) && !isPaused &&
        round->dropDownTime < ark::Time::time() && body)
        body->SetVelocity(ControlledVelocity(body->velocity()));

    if (setTarget) triggerEnter();
    // The physics step moves the ball from here; a contact puts it back along that move.
    stepStart = transform().position();

    if ((at.y <= kFireBallLow || at.y >= kFireBallHigh) && fireBall && !Destroyed()) {
        setTarget = false;
        launched = false;
        round->DestroySingle(&gameObject(), kAtOnce);
        round->checkBall = &gameObject();
    }
}

void Ball::triggerEnter() {
    const ark::Vector3 at = transform().position();
    if (at.y <= bottomBorder && target.y < 0) {
        ExplEffect("BubbleExplosion");
        StopBall(false, nullptr);
        // Not pulled into the grid; the move still ends.
        if (mainscript* round = mainscript::Instance()) EndLostShot(*this, *round);
        return;
    }
    const bool leftWall = at.x <= leftBorder && target.x < 0;
    const bool rightWall = at.x >= rightBorder && target.x > 0;
    if ((leftWall || rightWall) && !touchedSide) {
        touchedSide = true;
        StartCoroutine(ClearSideGuardLater(this));
        SwitchVelocity();
    }
}

void Ball::SwitchVelocity() {
    target.x = -target.x;
    target.z = 0;
    ark::Rigidbody2D* body = rb.get();
    if (body) {
        ark::Vector2 v = body->velocity();
        v.x = -v.x;
        body->SetVelocity(v);
    }
    if (touchTheBorder) {
        if (const Ball* aim = targetBall.get()) {
            const ark::Vector3 to = aim->transform().position();
            target = to;
            if (body)
                body->SetVelocity(
                    (ark::Vector2(to) - ark::Vector2(transform().position())).normalized() *
                    shot_landing::kSteerSpeed);
        }
    }
}

void Ball::CanceltouchedSide() {
    touchedSide = false;
}

// ---- contacts --------------------------------------------------------------------------------

void Ball::OnTriggerEnter2D(ark::Collider2D* other) {
    if (!other) return;
    ark::Collision2D contact;
    contact.collider = other;
    contact.gameObject = &other->gameObject();
    OnCollisionEnter2D(contact);
}

void Ball::OnCollisionEnter2D(const ark::Collision2D& collision) {
    mainscript* round = mainscript::Instance();
    ark::GameObject* other = collision.gameObject;
    if (!round || !other) return;
    const bool throughTop = static_cast<bool>(round->reverseMesh[0]);

    if (NameHas(*other, "ball") && setTarget && !NameHas(gameObject(), "bug") && !throughTop) {
        Ball* hit = other->GetComponent<Ball>();
        if (hit && hit->enabled()) return;  // another shot ball
        if (NameHas(*other, "black_hole") && GameEvent::Current() == GameState::BlockedGame) {
            SoundBase::Play(&SoundBase::black_hole);
            blackHole = true;
            round->StartCoroutine(round->BlackHole(&gameObject()));
        }
        if (!fireBall) {
            const Ball* aim = targetBall.get();
            if (aim && other != &aim->gameObject()) return;
            BackToFirstTouch(*this, collision.collider);
            StopBall(true, other);
            return;
        }
        if (other->CompareTag("animal") || other->CompareTag("empty") ||
            other->CompareTag("centerball"))
            return;
        if (--fireBallLimit > 0) {
            round->DestroySingle(other, 1e-12f);
        } else {
            BackToFirstTouch(*this, collision.collider);
            StopBall(true, nullptr);
            round->destroyBallsArray(fireballArray, 1e-12f, false, false, nullptr);
        }
        return;
    }

    if (other->name().starts_with("ball") && setTarget && gameObject().name().starts_with("bug") &&
        !throughTop) {
        const Ball* hit = other->GetComponent<Ball>();
        if (hit && hit->ItemKind && ItemKind && hit->ItemKind->color == ItemKind->color)
            ark::Destroy(other);
        return;
    }

    const std::optional<TargetType> level = LevelData::GetTarget();
    if (other->name() == creatorBall::kTopBorderName && setTarget &&
        (level == TargetType::Top || level == TargetType::RescuePets) && !findMesh) {
        BackToFirstTouch(*this, collision.collider);
        StopBall(true, nullptr);
        if (fireBall) round->destroyBallsArray(fireballArray, 1e-12f, false, false, nullptr);
    }
}

// ---- the launch ------------------------------------------------------------------------------

void Ball::StartBall(ark::Vector3 worldPos_, Ball* targetBall_, bool touchTheBorder_,
                     bool loseMove) {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    if (GameEvent::Current() != GameState::WinProccess)
        GameEvent::SetCurrent(GameState::BlockedGame);
    if (loseMove) LevelData::LimitAmount(LevelData::LimitAmount() - 1);
    if (const ark::GameObject* catapult = round->boxCatapult.get())
        if (const Square* cell = catapult->GetComponent<Square>())
            if (ark::GameObject* effect = cell->aim_boost_effect.get()) effect->SetActive(false);
    round->destroyingBalls.clear();

    targetBall = targetBall_;
    NotSorting = false;
    touchTheBorder = touchTheBorder_;
    OnThrew.Invoke();

    const ark::Vector3 from = transform().position();
    if (powerUp == Powerups::TRIPLE && round->lauchingBall == this) {
        creatorBall* creator = creatorBall::Instance.get();
        for (int i = 1; i <= 2 && creator; ++i) {
            Ball* side = creator->createBall(from, ItemColor::random, false, 1);
            if (!side) continue;
            side->num = i;
            side->SetupBall(true, 1, ItemKind);
            if (ark::Animation* clip = side->anim.get()) clip->Stop();
            side->PowerUp(powerUp);
            if (ark::CircleCollider2D* circle = side->m_circleCollider2d.get())
                circle->SetEnabled(false);
            const ark::Vector2 aimAt = round->collidingPoints[Slot(i)];
            side->StartBall({aimAt.x, aimAt.y, 0}, round->BallOnLine[Slot(i)].get(),
                            round->touchTheBorder[Slot(i)], false);
        }
    }

    ark::Vector3 aim = worldPos_;
    if (const Ball* onLine = targetBall.get(); onLine && !touchTheBorder)
        aim = onLine->transform().position();

    launched = true;
    SoundBase::PlayFirst(&SoundBase::swish);
    mTouchOffsetX = aim.x - from.x;
    mTouchOffsetY = aim.y - from.y;
    const float angle = std::atan2(mTouchOffsetY, mTouchOffsetX);
    xOffset = std::cos(angle);
    yOffset = std::sin(angle);
    speed = {xOffset, yOffset};

    if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) circle->SetEnabled(true);
    target = aim;
    setTarget = true;
    dropTarget = from;
    if (InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get())
        player->BoostActivated = false;
    round->newBall = &gameObject();
    round->newBall2 = &gameObject();

    if (!rb) rb = GetComponent<ark::Rigidbody2D>();
    if (ark::Rigidbody2D* body = rb.get()) {
        // The push only sets the direction: the first step already flies within the band.
        body->SetVelocity(shot_landing::LaunchVelocity(dropTarget, target));
    }
    StartCoroutine(DetectSquare(speed));
}

ark::Sequence Ball::DetectSquare(ark::Vector2 dir) {
    while (target != ark::Vector3{}) {
        if (const ark::Rigidbody2D* body = rb.get(); body && body->velocity() != ark::Vector2{})
            dir = body->velocity();
        if (Ball* nearest = shot_landing::ScanAhead(transform().position(), dir))
            if (Square* cell = nearest->square.get()) cell->EnableMeshesAround();
        co_await ark::WaitForSeconds(kScanPeriod);
    }
}

// ---- the stop and the snap -------------------------------------------------------------------

void Ball::StopBall(bool pulltoMesh, ark::GameObject* otherBall) {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    launched = true;
    round->latestLaunchedBall = this;
    mainscript::lastBall = transform().position();

    creatorBall* creator = creatorBall::Instance.get();
    Square* around = nullptr;
    if (const Ball* onLine = round->BallOnLine[Slot(num)].get())
        around = onLine->square.get();
    else if (otherBall)
        if (const Ball* hit = otherBall->GetComponent<Ball>()) around = hit->square.get();
    if (creator && around) creator->EnableGridCollidersAroundSquare(around);

    target = {};
    setTarget = false;
    if (ark::Rigidbody2D* body = rb.get()) body->SetVelocity({0, 0});
    findMesh = true;
    if (ark::BoxCollider2D* box = m_boxCollider2d.get()) {
        box->SetOffset({0, 0});
        box->SetSize(kStoppedBox);
    }
    if (pulltoMesh) StartCoroutine(pullToMesh(otherBall, nullptr));
    round->reverseMesh[Slot(num)].reset();
}

Square* Ball::SetMesh(ark::Collider2D* obj, Square* busyMesh) {
    if (!obj) return busyMesh;
    Square* cell = obj->GetComponent<Square>();
    if (!cell) {
        if (mainscript* round = mainscript::Instance())
            round->DestroySingle(&gameObject(), kAtOnce);
        return busyMesh;
    }
    if (cell->Busy()) return busyMesh;
    findMesh = false;
    stopedBall = true;
    const ark::Vector3 at = cell->transform().position();
    if (meshPos.y <= at.y) {
        meshPos = at;
        return cell;
    }
    return busyMesh;
}

ark::Sequence Ball::pullToMesh(ark::Handle<ark::GameObject> /*otherBall*/,
                               std::function<void()> callback) {
    ark::Handle<Square> held;
    float radius = shot_landing::kSnapRadiusStart;
    if (ark::GameObject* grid = Meshes.get()) transform().SetParent(&grid->transform(), true);
    if (ark::Rigidbody2D* body = rb.get()) ark::Destroy(body);
    co_await ark::WaitForFixedUpdate();

    dropTarget = transform().position();
    mainscript* round = mainscript::Instance();
    if (!round) {
        co_await ark::NextFrame();
        co_return;
    }

    // Links the ball to its cell; the cell records the ball and the ball its row shift.
    const auto link = [this](Square* cell) {
        if (!cell) return;
        cell->Busy(this);
        if (bouncer* mover = GetComponent<bouncer>()) mover->offset = cell->offset;
        if (LevelData::GetTarget() == TargetType::Round)
            if (LockLevelRounded* turn = LockLevelRounded::Instance.get())
                turn->Rotate(target, transform().position());
    };

    if (Square* predicted = round->reverseMesh[Slot(num)].get()) {
        held = SetMesh(predicted->boxCollider.get(), predicted);
        link(held.get());
        // The ball reaches its cell at the next step, before matching looks at it.
        co_await ark::WaitForFixedUpdate();
    } else {
        while (findMesh) {
            // The same search the aim's landing marker runs.
            const ark::Vector2 at = transform().position();
            if (Square* chosen = shot_landing::SnapPass(shot_landing::SnapPool(at), at, radius))
                held = SetMesh(chosen->boxCollider.get(), held.get());
            link(held.get());
            if (findMesh) {
                radius += shot_landing::kSnapRadiusStep;
                if (radius > kMaxSnapRadius + 1e-4f) {
                    // No free cell anywhere near: the ball cannot be placed.
                    round->DestroySingle(&gameObject(), kAtOnce);
                    if (!Destroyed()) Destroyed(true);
                    break;
                }
            }
            // The chosen cell is applied by the next step's FixedUpdate, so matching below
            // always sees the ball at its cell.
            co_await ark::WaitForFixedUpdate();
        }
    }

    creatorBall* creator = creatorBall::Instance.get();
    round->RefreshNeighbourLists();
    if (held) {
        round->animTable.clear();
        PlayHitAnim(transform().position(), round->animTable);
    }
    if (Destroyed()) {
        // The ball goes at the end of this frame and its sequences with it: hand the move on
        // now.
        if (creator) creator->OffGridColliders();
        AfterStopBall();
        if (callback) callback();
        co_return;
    }
    AfterStopBall();
    co_await ark::WaitForSeconds(kResolveTime);
    if ((creator = creatorBall::Instance.get())) creator->OffGridColliders();
    if (callback) callback();
}

void Ball::AfterStopBall() {
    DestroyMatchColors();
    ExecutPowerupsAround([self = ark::Handle<Ball>(this)] {
        if (Ball* ball = self.get()) ball->DestroyMatchColors();
    });
    if (ItemKind && (ItemKind->itemType == ItemTypes::Simple || colorBoost)) CheckNearBreakable();
    if (mainscript* round = mainscript::Instance()) round->BallOnLine[Slot(num)].reset();
    newBall = false;
}

// ---- leaving the field -----------------------------------------------------------------------

void Ball::CheckBallCrossedBorder() {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    const int mask = GameLayers::Mask(GameLayers::Border) | GameLayers::Mask(GameLayers::NewBall);
    for (const ark::Collider2D* found :
         ark::Physics2D::OverlapCircleAll(transform().position(), 0.1f, mask)) {
        // A side ball of a triple shot rests on the shot layer: its own colliders do not count.
        if (&found->gameObject() == &gameObject()) continue;
        round->DestroySingle(&gameObject(), kAtOnce);
        return;
    }
}

void Ball::PushBallAFterWin() {
    SoundBase::Play(&SoundBase::bubble_cannon);
    if (ark::BoxCollider2D* box = m_boxCollider2d.get()) {
        box->SetOffset({0, 0});
        box->SetSize(kThrownBox);
        box->SetEnabled(false);
    }
    if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) circle->SetEnabled(false);
    setTarget = true;
    target = {static_cast<float>(ark::Random::Range(-3, 3)), 2, 0};
    if (ark::Rigidbody2D* body = rb.get())
        body->AddForce(ark::Vector2(target - dropTarget), ark::ForceMode2D::Force);
    gameObject().SetTag("Destroy");
    StartCoroutine(WaitDestroy());
}

ark::Sequence Ball::WaitDestroy() {
    co_await ark::WaitForSeconds(kThrownLife);
    destroy(false, {}, nullptr);
}

void Ball::StartFall() {
    Ball* self = this;
    StartFalling(std::span<Ball* const>(&self, 1));
}

void Ball::StartFalling(std::span<Ball* const> balls) {
    std::vector<Ball*> starting;
    starting.reserve(balls.size());
    for (Ball* ball : balls)
        if (ball && !ball->falling) starting.push_back(ball);
    if (starting.empty()) return;
    // The tag and the parent change for the whole cluster at once: ball by ball, each change
    // walked the grid's tag list and child list again. Nothing below reads another ball's tag
    // or parent, and each ball keeps its world position, so the order makes no difference.
    std::vector<ark::Transform*> leaving;
    leaving.reserve(starting.size());
    for (Ball* ball : starting) {
        ball->gameObject().SetTag("Destroy");
        leaving.push_back(&ball->transform());
    }
    ark::Transform::MakeRoots(leaving);
    for (Ball* ball : starting)
        if (!ball->falling) ball->BeginFall();
}

void Ball::BeginFall() {
    SetEnabled(false);
    if (Square* cell = square.get()) cell->Busy(nullptr);

    if (isTarget) {
        const std::optional<TargetType> level = LevelData::GetTarget();
        if (level == TargetType::Top)
            ark::Instantiate(creatorBall::kTargetStarTemplate, transform().position());
        else if (level == TargetType::RescuePets)
            StartCoroutine(FlyToTarget());
    }

    setTarget = false;
    gameObject().SetLayer(GameLayers::Falling);

    ark::Rigidbody2D* body = rb.get();
    // Most grid balls never had a body: no component needs looking at.
    if (!body && gameObject().MayHave(ark::component_kind::kRigidbody2D))
        body = GetComponent<ark::Rigidbody2D>();
    if (!body) body = gameObject().AddComponent<ark::Rigidbody2D>();
    rb = body;
    body->SetIsKinematic(false);
    body->SetGravityScale(1);
    body->SetFreezeRotation(true);
    ark::Vector2 v = body->velocity();
    v.x += static_cast<float>(ark::Random::Range(-2, 2));
    body->SetVelocity(v);

    if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) {
        circle->SetEnabled(true);
        circle->SetIsTrigger(false);
        circle->SetRadius(kFallRadius);
    }
    falling = true;
    StartCoroutine(FallInsideWalls());
}

ark::Sequence Ball::FallInsideWalls() {
    const RoundControllerLink* round = RoundControllerLink::Current();
    if (!round) co_return;
    // The walls a shot ball's centre turns at: the pots span at least that wide.
    const PlayfieldBorders walls = round->Borders();
    if (walls.leftBorder >= walls.rightBorder) co_return;
    while (falling && !Destroyed()) {
        co_await ark::WaitForFixedUpdate();
        ark::Rigidbody2D* body = rb.get();
        if (!body) co_return;
        const float x = transform().position().x;
        ark::Vector2 v = body->velocity();
        if ((x <= walls.leftBorder && v.x < 0) || (x >= walls.rightBorder && v.x > 0)) {
            v.x = -v.x;
            body->SetVelocity(v);
        }
    }
}

ark::Sequence Ball::AllowLaunchBall() {
    co_await ark::WaitForSeconds(kLaunchPause);
    mainscript::StopControl = false;
}
