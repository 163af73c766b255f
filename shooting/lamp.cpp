/*
 * Charges a lamp from destroyed balls and spends the charge on the launcher ball. OnEnable
 * subscribes Fill to Ball::OnBallDestroy; Fill filters by colour and round state and raises the
 * charge through SetFillAmount, which also redraws the bar. A tap enters at OnClick, which records
 * the ball and colour, checks that the power-up may be used, starts the effects and ends in
 * ApplyPower, where the charge returns to zero. SetFillAmount leaves the glow alone: Start, Fill
 * and OnClick switch it.
 */
#include "shooting/lamp.h"

#include "ball/ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPlayTrigger = "Play";

Ball* LauncherBall() {
    const ark::GameObject* cell = ark::GameObject::Find(Square::kCatapultName);
    const Square* square = cell ? cell->GetComponent<Square>() : nullptr;
    return square ? square->Busy() : nullptr;
}

}  // namespace

void Lamp::SetFillAmount(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
    ShowCharge();
}

void Lamp::ShowCharge() {
    ark::GameObject* bar = fillRect.get();
    if (!bar) return;
    // The width never drops to zero: an empty lamp keeps 0.62 * 0.001 = 0.00062 units, and a
    // charge of 0.5 gives 0.31.
    if (auto* sprite = bar->GetComponent<ark::SpriteRenderer>())
        sprite->SetSize({kBarWidth * std::max(fill, 0.001f), kBarHeight});
}

bool Lamp::OfferedByLevel() const {
    // Enum value 1 reads entry 0; a power-up without an entry counts as not offered.
    const int index = static_cast<int>(powerup) - 1;
    if (index < 0 || index >= static_cast<int>(LevelData::powerups.size())) return false;
    return LevelData::powerups[static_cast<size_t>(index)] != 0;
}

void Lamp::Start() {
    SetFillAmount(0);
    if (ark::GameObject* glow = light.get()) glow->SetActive(false);
    if (ark::GameObject* effect = lightningEffect.get()) effect->SetActive(false);
    if (colorLamp == ItemColor{}) ark::log::Error("lamp's color not defined");
}

void Lamp::OnEnable() {
    // Enabling twice without a disable in between must not add a second listener, or one ball
    // would charge the lamp twice.
    if (subscribed) return;
    Ball::OnBallDestroy.Subscribe([this](ItemColor color) { Fill(color); }, this);
    subscribed = true;
}

void Lamp::OnDisable() {
    Ball::OnBallDestroy.UnsubscribeOwner(this);
    subscribed = false;
}

void Lamp::Update() {
    if (!OfferedByLevel()) {
        gameObject().SetActive(false);
        return;
    }
    if (resetTimer > 0) {
        resetTimer -= ark::Time::deltaTime();
        if (resetTimer <= 0) {
            resetTimer = 0;
            if (ark::GameObject* bar = fillRect.get()) bar->transform().SetLocalPosition({0, 0, 0});
        }
    }
    if (IsFull() && ark::Random::Range(0, 100) == 1)
        if (ark::Animator* animator = anim.get()) animator->SetTrigger(kPlayTrigger);
}

void Lamp::Fill(ItemColor color) {
    if (color != colorLamp || IsFull()) return;
    const GameState state = GameEvent::Current();
    if (state != GameState::Playing && state != GameState::BlockedGame) return;
    // Fifteen steps of 1/15 add up to a little less or more than 1 in floats; a charge within
    // half a step of full counts as full, so the fifteenth ball always fills the lamp.
    float next = fill + kChargeStep;
    // The threshold is 1 - 1/30, about 0.967: fourteen balls give about 0.933 and stay below it,
    // the fifteenth passes it and is set to exactly 1, which IsFull needs.
    if (next > 1.0f - kChargeStep / 2) next = 1.0f;
    SetFillAmount(next);
    if (!IsFull()) return;
    if (ark::Animator* animator = anim.get()) animator->SetTrigger(kPlayTrigger);
    if (ark::GameObject* glow = light.get()) glow->SetActive(true);
}

void Lamp::OnClick() {
    Ball* launcher = LauncherBall();
    // Both values are recorded even when the tap is refused below; ApplyPower checks against them.
    ball = launcher;
    clickedLampColor = colorLamp;
    if (!launcher || !IsFull() || GameEvent::Current() != GameState::Playing) return;
    if (launcher->PowerUp() != Powerups::NONE) return;
    const mainscript* round = mainscript::Instance();
    if (round && round->lauchingBall && round->lauchingBall->colorBoost) return;

    if (ark::GameObject* glow = light.get()) glow->SetActive(false);
    if (ark::GameObject* effect = lightningEffect.get()) effect->SetActive(true);
    SoundBase::PlayFirst(&SoundBase::powerup_click);
    resetTimer = kResetDelay;
    ApplyPower();
}

void Lamp::ApplyPower() {
    if (!ball || !IsFull() || colorLamp != clickedLampColor) return;
    if (mainscript* round = mainscript::Instance())
        round->SetPower(static_cast<int>(powerup));
    else
        ball->SetPower(powerup);
    // Emptied last, because the check above needs a full lamp; a second call then returns there
    // without effect.
    SetFillAmount(0);
}
