#pragma once
// A push button: fires onClick when pressed and released over it while interactable.
#include "platform/event.h"
#include "platform/ui_selectable.h"

namespace ark {

class Button final : public Selectable {
  public:
    /// Fires once per click, after the release.
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
    void OnDestroy() override { onClick.Clear(); }
};

}  // namespace ark
