// The swap of the launcher ball and the spare ball, a member of the round controller kept with
// the launcher code.
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "round/mainscript.h"
#include "utils/crash_helper.h"

#include <exception>
#include <string>

namespace {

// Gives null both for an object that has gone and for one without a cell, so callers need a single
// test.
Square* CellOn(const ark::Handle<ark::GameObject>& object) {
    ark::GameObject* found = object.get();
    return found ? found->GetComponent<Square>() : nullptr;
}

std::string Describe(const ark::Handle<ark::GameObject>& object) {
    const ark::GameObject* found = object.get();
    return found ? found->name() : "null";
}

}  // namespace

// Exchanges the two balls: drawing order and cell records change at once, positions through two
// tweens. The swap ends when the ball arriving in the launcher runs newBall.
void mainscript::ChangeBoost() {
    try {
        Square* launcher = CellOn(boxCatapult);
        Square* spare = CellOn(boxSecond);
        Ball* shot = launcher ? launcher->Busy() : nullptr;
        Ball* next = spare ? spare->Busy() : nullptr;
        // Nothing has been changed up to here, so returning leaves the round as it was. Both cells
        // must hold a ball, and a power-up in the launcher is not swapped away.
        if (!shot || !next || shot->PowerUp() != Powerups::NONE) return;

        if (ark::GameObject* effect = launcher->aim_boost_effect.get()) effect->SetActive(false);
        Square::waitForAnim = true;
        // The leaving ball loses the flag now; the arriving one gets it from newBall.
        shot->newBall = false;
        ark::SpriteRenderer* shotSprite = shot->m_spriteRenderer.get();
        ark::SpriteRenderer* nextSprite = next->m_spriteRenderer.get();
        if (shotSprite && nextSprite) {
            // Orders 5 and 3 become 3 and 5, so the drawing order belongs to the place, not to the
            // ball.
            const int order = shotSprite->sortingOrder();
            shotSprite->SetSortingOrder(nextSprite->sortingOrder());
            nextSprite->SetSortingOrder(order);
        }

        ark::TweenParams toLauncher;
        toLauncher.time = bouncer::kCatapultMoveTime;
        toLauncher.ease = ark::EaseType::linear;
        toLauncher.onComplete = [arriving = ark::Handle<bouncer>(next->GetComponent<bouncer>())] {
            if (bouncer* mover = arriving.get()) mover->newBall();
        };
        // Copied for the same time and easing, then stripped of its callback: newBall must run for
        // the ball reaching the launcher, not for the one reaching the spare cell.
        ark::TweenParams toSpare = toLauncher;
        toSpare.onComplete = nullptr;
        ark::Tween::MoveTo(&next->gameObject(), launcher->transform().position(), toLauncher);
        ark::Tween::MoveTo(&shot->gameObject(), spare->transform().position(), toSpare);

        // The cells name their new balls before the tweens end, so Busy() already gives the new
        // arrangement while the balls are still crossing.
        spare->Busy(shot);
        launcher->Busy(next);
    } catch (const std::exception& failure) {
        // The report tests its handles and Instance for null, so that building it does not fail on
        // the objects that may have caused the failure.
        Vennic::Utils::CrashHelper::ReportCaughtFailure(
            "mainscript", "ChangeBoost", gameObject().name(),
            {{"boxCatapult", Describe(boxCatapult)},
             {"mainscript.Instance", Instance() ? Instance()->gameObject().name() : "null"},
             {"boxSecond", Describe(boxSecond)}},
            failure);
    }
}
