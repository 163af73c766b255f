/*
 * Passes a pointer click on to anyClick first and then onClick, provided the button is
 * interactable.
 */
#include "platform/ui_button.h"

namespace ark {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    anyClick.Invoke(*this);
    onClick.Invoke();
}

}  // namespace ark
