/*
 * Seeds a ball's move target from its position; without a current round link, the paused flag and
 * border keep their defaults.
 */
#include "ball/bouncer.h"

#include "platform/game_object.h"
#include "platform/transform.h"
#include "round/round_controller_link.h"

void bouncer::Start() {
    targetPrepare = transform().position();
    if (RoundControllerLink* round = RoundControllerLink::Current()) {
        isPaused = round->IsPaused();
        gameOverBorder = round->Borders().gameOverBorder;
    }
}
