#pragma once
// A push button: fires onClick when pressed and released over it while interactable.
#include "platform/event.h"
#include "platform/ui_selectable.h"

namespace ark {

class Button final : public Selectable {
  public:
    /// Fires once per click, after the release.
    Event<> onClick;
    /// Fires on every click of any button, before its own onClick: the one place a scene
    /// gives all its buttons a sound.
    static inline Event<const Button&> anyClick;

    void OnPointerClick(const PointerEventData&) override;
    void OnDestroy() override { onClick.Clear(); }
};

}  // namespace ark
