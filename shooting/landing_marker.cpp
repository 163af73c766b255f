/*
 * Turns the current touch point into a landing prediction and shows it through the marker's sprite
 * and the opacity of the two lines. LateUpdate leaves early when no aim is on screen; otherwise it
 * asks shot_landing::Predict, dims or restores the lines by whether the shot would launch, and
 * places the marker last. Hide switches off only the sprite, not the object.
 */
#include "shooting/landing_marker.h"

#include "ball/ball.h"
#include "ball/shot_landing.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/line_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"

void LandingMarker::Start() {
    sprite_ = GetComponent<ark::SpriteRenderer>();
    Hide();
}

bool LandingMarker::shown() const {
    const ark::SpriteRenderer* sprite = sprite_.get();
    return sprite && sprite->enabled();
}

void LandingMarker::Hide() {
    if (ark::SpriteRenderer* sprite = sprite_.get()) sprite->SetEnabled(false);
}

void LandingMarker::Dim(bool dimmed) {
    dimmed_ = dimmed;
    // The line colours are opaque by design: only their opacity changes here.
    for (const ark::Handle<ark::LineRenderer>& handle : {straightLine, bounceLine})
        if (ark::LineRenderer* line = handle.get()) {
            line->startColor.a = dimmed ? kDimAlpha : 1;
            line->endColor.a = dimmed ? kDimAlpha : 1;
        }
}

void LandingMarker::LateUpdate() {
    const ark::LineRenderer* straight = straightLine.get();
    const mainscript* round = mainscript::Instance();
    const Ball* shot = round ? round->lauchingBall.get() : nullptr;
    // Only while the straight line shows the player's aim.
    if (!straight || !straight->enabled() || !round || !shot ||
        GameEvent::Current() != GameState::Playing) {
        Hide();
        // Lines dimmed by the last aim get their full opacity back here, so the next aim does not
        // start faint.
        if (dimmed_) Dim(false);
        return;
    }
    const ark::Camera* camera = ark::Camera::main();
    const ark::Vector3 screen = ark::Input::mousePosition();
    const ark::Vector2 touch = camera ? camera->ScreenToWorldPoint(screen) : screen;
    const shot_landing::Prediction seen = shot_landing::Predict(*round, *shot, touch);
    // Done before the marker setting is read, so the lines still dim when the marker is switched
    // off; missing settings count as switched on.
    Dim(!seen.shoots);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    const bool wanted = !settings || settings->showLandingMarker;
    // Stored even when the marker is hidden below; markedCell hands it out only while the sprite
    // shows.
    cell_ = seen.cell;
    ark::SpriteRenderer* sprite = sprite_.get();
    if (!wanted || !seen.cell || !sprite) {
        Hide();
        return;
    }
    transform().SetPosition(seen.cell->transform().position());
    if (const ark::SpriteRenderer* ball = shot->m_spriteRenderer.get()) {
        sprite->SetSprite(ball->sprite());
        sprite->SetSize(ball->size());
    }
    sprite->color.a = kMarkerAlpha;
    sprite->SetEnabled(true);
}
