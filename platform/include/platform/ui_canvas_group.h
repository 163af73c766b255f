#pragma once
// Settings shared by a whole subtree of the user interface: a fade and two input switches.
#include "platform/component.h"

namespace ark {

/// Multiplies the alpha of every graphic in its subtree (nested groups multiply again). With
/// interactable off, the buttons and sliders below ignore input; with blocksRaycasts off, the
/// subtree lets the pointer through as if it were not there. A group at alpha 0 draws nothing
/// but still catches the pointer unless blocksRaycasts is off.
class CanvasGroup final : public Component {
  public:
    CanvasGroup() : Component(component_kind::kCanvasGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Clips the drawing and the pointer hits of its subtree to its own rectangle (its bounding box
/// on screen). Nested masks clip to the overlap.
class UiRectMask final : public Component {
  public:
    UiRectMask() : Component(component_kind::kRectMask) {}
};

}  // namespace ark
