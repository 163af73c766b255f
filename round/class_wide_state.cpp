/*
 * Clears static state class by class, mostly through each class's own ResetState; the aiming
 * line's waypoints and the crash helper's level provider are emptied directly.
 */
#include "round/class_wide_state.h"

#include "ball/ball.h"
#include "daily/daily_round.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "progress/boost_variables.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/unbuildable_round.h"
#include "screens/level_counter.h"
#include "screens/round_panels.h"
#include "shooting/draw_line.h"
#include "shooting/light_container_lamp.h"
#include "utils/crash_helper.h"

void ResetClassWideState() {
    LevelData::ResetState();
    creatorBall::ResetState();
    Square::ResetState();
    Ball::ResetState();
    mainscript::ResetState();
    GameEvent::ResetState();
    UnbuildableRound::ResetState();
    BoostVariables::ResetBoosts();
    RoundPanels::ResetState();
    LevelCounter::ResetState();
    LightContainerLamp::ResetState();
    DrawLine::waypoints = {};
    daily::DailyRound::ResetState();
    // Drops the callback that the last round's mainscript installed; the next one to wake installs
    // its own in Awake.
    Vennic::Utils::CrashHelper::currentLevelProvider = nullptr;
}
