// The moves of bouncer: into the launcher, between the other launcher cells, and one row down
// the grid.
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "progress/boost_variables.h"
#include "round/game_event.h"
#include "scenes/layers.h"

namespace {

/// How close a cell of the row below must be, and how far the grid move looks for one.
constexpr float kCellReach = 0.9f, kLookAround = 0.5f;
/// After a win the leftover balls jump at once.
constexpr float kInstantMove = 0.00001f;

ark::TweenParams Linear(float seconds) {
    ark::TweenParams params;
    params.time = seconds;
    params.ease = ark::EaseType::linear;
    return params;
}

}  // namespace

// Slides the ball to x and y of v while keeping its own depth, and calls newBall on arrival.
void bouncer::bounceToCatapult(ark::Vector3 v) {
    tempPosition = transform().position();
    targetPrepare = {v.x, v.y, tempPosition.z};
    startBounce = true;
    startTime = ark::Time::time();
    ark::TweenParams params = Linear(kCatapultMoveTime);
    // The ball may be destroyed while it is moving, so the callback holds a handle and checks it.
    params.onComplete = [self = ark::Handle<bouncer>(this)] {
        if (bouncer* mover = self.get()) mover->newBall();
    };
    ark::Tween::MoveTo(&gameObject(), targetPrepare, params);
    Square::waitForAnim = false;
}

void bouncer::bounceTo(ark::Vector3 v) {
    tempPosition = transform().position();
    targetPrepare = {v.x, v.y, tempPosition.z};
    startBounce = true;
    startTime = ark::Time::time();
    // Just two states move the ball: Playing at normal speed and WinProccess almost at once. In
    // other states the target is stored but no tween starts.
    const GameState state = GameEvent::Current();
    if (state == GameState::Playing)
        ark::Tween::MoveTo(&gameObject(), targetPrepare, Linear(kCellMoveTime));
    else if (state == GameState::WinProccess)
        ark::Tween::MoveTo(&gameObject(), targetPrepare, Linear(kInstantMove));
}

// Completes an arrival in the launcher, after bounceToCatapult or after the swap in ChangeBoost.
// It releases the waitForAnim that ChangeBoost set and, while the aim boost is on, lights the
// launcher effect that the swap had switched off.
void bouncer::newBall() {
    if (Ball* ball = GetComponent<Ball>()) ball->newBall = true;
    Square::waitForAnim = false;
    if (!BoostVariables::AimBoost) return;
    if (const ark::GameObject* launcher = ark::GameObject::Find(Square::kCatapultName))
        if (const Square* cell = launcher->GetComponent<Square>())
            if (ark::GameObject* effect = cell->aim_boost_effect.get()) effect->SetActive(true);
}

void bouncer::dropDown() {
    const ark::Vector3 at = transform().position();
    // Takes the ball's own row shift out of x, so that cells are measured from its unshifted
    // place.
    const ark::Vector3 unshifted{at.x - offset, at.y, at.z};
    for (const ark::Collider2D* found :
         ark::Physics2D::OverlapCircleAll(at, kLookAround, GameLayers::Mask(GameLayers::Mesh))) {
        const Square* cell = found->GetComponent<Square>();
        if (!cell) continue;
        const ark::Vector3 c = cell->transform().position();
        // The cell must lie more than 0.1 below the ball: for a ball at y 3, a cell at 2.95 is
        // skipped and one at 2.4 can pass. The distance is three-dimensional, so a difference in
        // depth counts against kCellReach too.
        if (ark::Vector3::Distance(c, unshifted) > kCellReach || c.y + 0.1f >= at.y) continue;
        // Going into a shifted row the ball keeps its x and adds the cell's offset; otherwise it
        // takes the cell's centre. The 0 for z has no effect, since bounceTo keeps the ball's
        // depth.
        bounceTo(cell->offset > 0 ? ark::Vector3{at.x + cell->offset, c.y, 0}
                                  : ark::Vector3{c.x, c.y, 0});
        return;
    }
}
