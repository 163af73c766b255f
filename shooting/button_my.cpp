/*
 * Turns a pointer press into a call of onPress by a distance test in world x and y, while
 * PressChange separately guards the swap and passes it to the round controller.
 */
#include "shooting/button_my.h"

#include "grid/square.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"

void ButtonMy::Update() {
    if (!ark::Input::GetMouseButtonDown(0) || ark::EventSystem::IsPointerOverGameObject()) return;
    const ark::Camera* camera = ark::Camera::main();
    if (!camera) return;
    const ark::Vector2 at = camera->ScreenToWorldPoint(ark::Input::mousePosition());
    if (ark::Vector2::Distance(at, transform().position()) > radius) return;
    if (onPress) onPress();
}

void ButtonMy::PressChange() {
    // ChangeBoost sets waitForAnim and the arriving ball clears it, so a second press during a
    // swap is ignored.
    if (GameEvent::Current() != GameState::Playing || Square::waitForAnim) return;
    if (mainscript* round = mainscript::Instance()) round->ChangeBoost();
}
