/*
 * While the pointer is held, casts the aim from the launcher, follows it over one wall bounce and
 * writes what it meets into the round controller. Update calls Draw once, or three times for a
 * triple shot; Draw walks the hits and hands a wall to WallCase, which casts onward for a ball.
 * Slot n of BallOnLine, touchTheBorder, collidingPoints and reverseMesh belongs to ball n. The
 * calls share waypoints: point 0 is the launcher, and points 1 and 2 are overwritten as each aim
 * is computed.
 */
#include "shooting/draw_line.h"

#include "ball/ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/layers.h"

#include <algorithm>
#include <cmath>

// ---- the material ----------------------------------------------------------------------------

void LineMaterial::SetVector(std::string_view name, ark::Vector2 value) {
    vectors_.insert_or_assign(std::string(name), value);
    // Other properties are just stored; the tiling also reaches the renderer, its x multiplied by
    // dotsPerTile.
    if (name != kTilingProperty) return;
    if (ark::LineRenderer* drawn = target.get()) drawn->SetTextureScale({value.x * dotsPerTile, 1});
}

std::optional<ark::Vector2> LineMaterial::GetVector(std::string_view name) const {
    const auto it = vectors_.find(name);
    if (it == vectors_.end()) return std::nullopt;
    return it->second;
}

// ---- the component ---------------------------------------------------------------------------

void DrawLine::Start() {
    line = GetComponent<ark::LineRenderer>();
    view = ark::Camera::main();
    // A target assigned before Start is kept.
    if (!LineMat.target) LineMat.target = line;
    if (const ark::GameObject* launcher = ark::GameObject::Find(Square::kCatapultName))
        waypoints[0] = launcher->transform().position();
    // Draw reads point 1 before it has computed one of its own, so it needs a value from the
    // start.
    waypoints[1] = waypoints[0] + ark::Vector2{0, 5};
}

void DrawLine::Show(bool shown) {
    if (ark::LineRenderer* drawn = line.get()) drawn->SetEnabled(shown);
}

void DrawLine::SetTiling() {
    const ark::LineRenderer* drawn = line.get();
    // The length is measured between points 0 and 1, so both must exist.
    if (!drawn || drawn->positionCount() < 2) return;
    const float length = ark::Vector3::Distance(drawn->GetPosition(0), drawn->GetPosition(1));
    LineMat.SetVector(LineMaterial::kTilingProperty, {length / 2, 1});
}

void DrawLine::Update() {
    if (ark::Input::GetMouseButtonDown(0)) {
        draw = true;
    } else if (ark::Input::GetMouseButtonUp(0)) {
        // Releasing hides the line and skips Draw, so the results of the last held frame stay in
        // the round.
        draw = false;
        Show(false);
    }
    if (!draw) return;
    const mainscript* round = mainscript::Instance();
    if (mainscript::StopControl || GameEvent::Current() != GameState::Playing || !round) return;
    const Ball* launching = round->lauchingBall.get();
    if (!launching) return;
    Draw(waypoints, 0);
    if (launching->PowerUp() == Powerups::TRIPLE) {
        Draw(waypoints, 1);
        Draw(waypoints, 2);
    }
}

std::optional<ark::Color> DrawLine::LineColor(ItemColor color) {
    switch (color) {
        case ItemColor::BLUE:
            return ark::Color{0, 0, 1, 1};
        case ItemColor::GREEN:
            return ark::Color{0, 1, 0, 1};
        case ItemColor::RED:
            return ark::Color{1, 0, 0, 1};
        case ItemColor::YELLOW:
            return ark::Color{1, 0.9216f, 0.0157f, 1};
        case ItemColor::ORANGE:
            return ark::Color{1, 0.54f, 0, 1};
        case ItemColor::VIOLET:
            return ark::Color{0.93f, 0.5f, 0.93f, 1};
        default:
            // No colour of its own: Draw then leaves the line as it was tinted before.
            return std::nullopt;
    }
}

// Gives the unsigned angle in degrees, from 0 to 180. A vector of almost no length gives 0 instead
// of a division by zero, and the clamp keeps rounding just past 1 from making acos return NaN.
float DrawLine::AngleBetween(ark::Vector2 a, ark::Vector2 b) {
    const float lengths = a.magnitude() * b.magnitude();
    if (lengths < 1e-15f) return 0;
    return std::acos(std::clamp(ark::Vector2::Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

void DrawLine::Draw(std::array<ark::Vector2, 3>& points, int n) {
    mainscript* round = mainscript::Instance();
    if (!round || n < 0 || n > 2) return;
    const size_t slot = static_cast<size_t>(n);
    // Finding the main camera walks every component, so the one found on start is kept.
    if (!view) view = ark::Camera::main();
    const ark::Camera* camera = view.get();
    const ark::Vector3 screen = ark::Input::mousePosition();
    ark::Vector2 touch = camera ? camera->ScreenToWorldPoint(screen) : screen;
    // Despite its name, lowerLineAngle is compared with a world height here.
    if (touch.y < round->lowerLineAngle) {
        // A release down here launches nothing: the line goes rather than stay frozen on the
        // last aim. The results stay as they were.
        if (n == 0) Show(false);
        return;
    }
    // The side balls are aimed by moving the touch point sideways, not by a fixed angle, so the
    // three paths spread less the farther the pointer is from the launcher.
    if (n == 1) touch.x += kTripleSpread;
    if (n == 2) touch.x -= kTripleSpread;
    if (mainscript::StopControl) return;

    // The line shows where the main ball goes; the side balls of a triple shot only have
    // their results computed.
    ark::LineRenderer* drawn = n == 0 ? line.get() : nullptr;
    const ark::Vector2 w0 = points[0];
    if (n == 0) {
        const ark::Vector3 now{touch.x, touch.y, 0};
        // True when the pointer has not moved since the last aim.
        startAnim = lastMousePos == now;
        // secondDraw picks the leg that is drawn: false shows launcher to first hit, true shows
        // the part after the bounce.
        if (!secondDraw) Show(true);
        lastMousePos = now;
    }
    if (!secondDraw && drawn) {
        drawn->SetPositionCount(2);
        drawn->SetPosition(0, w0);
    }
    if (const Ball* launching = round->lauchingBall.get();
        launching && launching->ItemKind && drawn)
        if (const std::optional<ark::Color> tint = LineColor(launching->ItemKind->color)) {
            drawn->startColor = *tint;
            drawn->endColor = *tint;
        }

    const ark::Vector2 dir = (touch - w0).normalized();
    // Cells must not stop the aim, so their layer is masked out; GetReversSquare looks for them
    // separately.
    const int allButCells = ~GameLayers::Mask(GameLayers::Mesh);
    const std::vector<ark::RaycastHit2D> hits =
        ark::Physics2D::LinecastAll(w0, w0 + dir * kLineLength, allButCells);
    // The walk relies on the hits coming in order from the launcher outward, since the first wall
    // or ball ends it.
    for (const ark::RaycastHit2D& hit : hits) {
        ark::GameObject* object = hit.gameObject();
        const ark::Vector2 p = hit.point;
        addAngle = 180;
        if (!secondDraw && drawn) drawn->SetPosition(1, p);
        if (points[1].x < 0) addAngle = 10;

        if (object->layer() == GameLayers::Border && object->name() != kGameOverBorderName &&
            object->name() != kRoundedBorderName) {
            WallCase(*object, p, n, points);
            return;
        }
        if (object->layer() == GameLayers::Ball) {
            if (n == 0) round->reverseMesh[0].reset();
            if (secondDraw && drawn) Show(false);
            round->BallOnLine[slot] = object->GetComponent<Ball>();
            // Tells the two routes to a ball apart: false for a straight hit, true when WallCase
            // finds the ball after a bounce.
            round->touchTheBorder[slot] = false;
            points[1] = p;
            points[2] = p;
            return;
        }
        // Anything else (the launcher ball itself, the game-over border, a falling ball) is
        // crossed: the line goes on to the next object behind it.
        if (secondDraw && drawn) Show(false);
        // Provisional results: a wall or ball farther along replaces them, and if none follows
        // they stand as "no ball on the line".
        round->BallOnLine[slot].reset();
        if (n == 0) round->reverseMesh[0].reset();
        round->touchTheBorder[slot] = false;
        points[1] = w0 + (touch - w0).normalized() * 10;
        points[2] = points[1] + (touch - points[1]).normalized() * 10;
    }
}

// Handles the wall that ends the walk in Draw, which has already checked the round and n. One
// bounce is followed: the onward cast sees balls only, so a second wall is not noticed.
void DrawLine::WallCase(ark::GameObject& wall, ark::Vector2 p, int n,
                        std::array<ark::Vector2, 3>& points) {
    mainscript* round = mainscript::Instance();
    const size_t slot = static_cast<size_t>(n);
    const ark::Vector2 w0 = points[0];

    if (wall.name() == "TopBorder" && LevelData::GetTarget() != TargetType::Round)
        GetReversSquare(points[1], w0, n);
    round->collidingPoints[slot] = p;
    if (n == 0) {
        round->BallOnLine[0].reset();
        round->touchTheBorder[0] = false;
    }
    points[1] = p;
    points[2] = p;

    const ark::Vector2 back = w0 - p;
    const float theta = p.x > 0 ? AngleBetween(back, {0, 1}) : AngleBetween(back, {0, -1});
    const float turn = (theta + addAngle) * ark::kDeg2Rad;
    // The angle is measured clockwise from straight up, hence sine for x and cosine for y. With
    // the launcher at (0, 0), a hit at (3, 4) and addAngle 180, theta is about 143.13, the sum
    // 323.13, and the bounce (-60, 80): the sideways part is mirrored and the climb kept.
    const ark::Vector2 bounce{100 * std::sin(turn), 100 * std::cos(turn)};
    points[2] = bounce;

    const ark::RaycastHit2D ahead =
        ark::Physics2D::Raycast(p, bounce, kBounceLength, GameLayers::Mask(GameLayers::Ball));
    ark::LineRenderer* drawn = n == 0 ? line.get() : nullptr;
    if (secondDraw && drawn) {
        Show(true);
        drawn->SetPositionCount(2);
        drawn->SetPosition(0, p);
        // Starts as a stub from the wall; if a ball is found below, the end moves to that ball's
        // centre and the tiling is set again for the new length.
        drawn->SetPosition(1, ark::Vector2::Lerp(p, bounce, 0.1f));
        SetTiling();
    }
    // Without a ball ahead, point 2 keeps the far bounce value.
    if (!ahead) return;
    Ball* hitBall = ahead.gameObject()->GetComponent<Ball>();
    round->BallOnLine[slot] = hitBall;
    round->touchTheBorder[slot] = true;
    points[2] = ahead.point;
    if (secondDraw && drawn && hitBall) {
        drawn->SetPosition(1, hitBall->transform().position());
        SetTiling();
    }
}

// Stores in slot n the first cell without a ball on the way from `from` to `to`, so the order of
// the two points decides which free cell wins.
void DrawLine::GetReversSquare(ark::Vector2 from, ark::Vector2 to, int n) {
    mainscript* round = mainscript::Instance();
    if (!round || n < 0 || n > 2) return;
    ark::Handle<Square>& slot = round->reverseMesh[static_cast<size_t>(n)];
    for (const ark::RaycastHit2D& hit :
         ark::Physics2D::LinecastAll(from, to, GameLayers::Mask(GameLayers::Mesh))) {
        Square* cell = hit.gameObject()->GetComponent<Square>();
        if (cell && !cell->Busy()) {
            slot = cell;
            return;
        }
    }
    // With no free cell on the way, the one from an earlier aim must not linger.
    slot.reset();
}
