#pragma once
// A power-up lamp beside the launcher. It belongs to one ball colour and charges by one
// fifteenth for every ball of that colour whose destruction starts while the round is played;
// once full, a tap turns the launcher ball into a ball of the lamp's power-up.
#include "items/item_enums.h"
#include "platform/component.h"
#include "platform/object.h"

namespace ark {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace ark
class Ball;

class Lamp final : public ark::Component {
  public:
    /// The charge one destroyed ball of the lamp's colour adds: fifteen balls fill a lamp.
    static constexpr float kChargeStep = 1.0f / 15;
    /// How long after a tap the charge picture is put back in its place.
    static constexpr float kResetDelay = 1.5f;
    /// Width and height of the charge bar when full, in world units.
    static constexpr float kBarWidth = 0.62f, kBarHeight = 0.1f;

    // ---- the record, in declaration order ----------------------------------------------------
    /// The charge picture; its bar grows with the charge (may be none in tests).
    ark::Handle<ark::GameObject> fillRect;
    ItemColor colorLamp{};
    /// The glow shown while the lamp is full.
    ark::Handle<ark::GameObject> light;
    /// One of FIRE, GROW, WATER, TRIPLE.
    Powerups powerup = Powerups::NONE;
    ark::Handle<ark::Animator> anim;
    /// The lightning towards the launcher (carries LightContainerLamp).
    ark::Handle<ark::GameObject> lightningEffect;
    /// The launcher ball at the last tap.
    ark::Handle<Ball> ball;
    /// colorLamp at the last tap.
    ItemColor clickedLampColor{};

    /// The charge, 0..1.
    float fillAmount() const { return fill; }
    void SetFillAmount(float value);
    bool IsFull() const { return fill >= 1.0f; }

    void Start() override;
    /// While enabled the lamp listens to Ball::OnBallDestroy.
    void OnEnable() override;
    void OnDisable() override;
    /// Every frame: hides the lamp when the level switches its power-up off, puts the charge
    /// picture back after a tap, and lets a full lamp flicker now and then.
    void Update() override;

    /// Called with the colour of every ball whose destruction starts: charges the lamp when the
    /// colour is the lamp's, the lamp is not full and the round is Playing or BlockedGame.
    void Fill(ItemColor color);
    /// The lamp's button: applies the power-up when the lamp is full, the round is Playing and
    /// the launcher ball is a plain ball; shows the lightning and plays "powerup_click".
    void OnClick();
    /// Gives the launcher ball the lamp's power-up if the tapped ball is still there and the
    /// lamp is still full, and empties the lamp.
    void ApplyPower();

    /// Whether the current level offers this lamp's power-up ("POWERUPS" switch not 0).
    bool OfferedByLevel() const;

  private:
    void ShowCharge();
    float fill = 0;
    /// Seconds left until the charge picture is put back; 0 when none is pending.
    float resetTimer = 0;
    bool subscribed = false;
};
