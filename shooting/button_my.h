#pragma once
// A button drawn in the world (not on a menu canvas): it fires when the pointer goes down on
// it, unless the pointer is over a menu element. The swap button "Change" is one.
#include "platform/component.h"

#include <functional>

class ButtonMy final : public ark::Component {
  public:
    /// The name of the swap button in the game scene.
    static constexpr const char* kChangeName = "Change";

    /// How far from the button's centre a press counts, in world units.
    float radius = 0.45f;
    /// Runs when the button is pressed.
    std::function<void()> onPress;

    /// Every frame: a press that begins on the button runs onPress.
    void Update() override;
    /// The swap button's action: swaps the launcher ball and the spare ball while the round is
    /// being played and no swap is running.
    static void PressChange();
};
