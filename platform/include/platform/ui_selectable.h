#pragma once
// The base of the interactive widgets: an interactable switch and the look of each state.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui_events.h"

#include <string>

namespace ark {

class Graphic;

/// Tints multiplied into the target graphic in each state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public UiPointerHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// SpriteSwap: texture names shown instead of the image's own sprite; empty keeps it.
    std::string highlightedSprite, pressedSprite, disabledSprite;
    /// The graphic that shows the state; the first Graphic on this object when unset.
    Handle<Graphic> targetGraphic;

    /// Its own switch and every CanvasGroup above it allow input.
    bool IsInteractable() const;
    State state() const;

    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override;
    /// Shows the current state on the target graphic.
    void LateUpdate() override;

  protected:
    Graphic* target() const;

  private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace ark
