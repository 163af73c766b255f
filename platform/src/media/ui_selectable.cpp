/*
 * Works out which state a control is in and shows it on a target graphic by tint or sprite. The
 * state is not stored: it is derived on demand from the hover and press flags, the control's own
 * switch and the canvas groups above it. LateUpdate applies it afresh, so a change in any of these
 * shows without a notification.
 */
#include "platform/ui_selectable.h"

#include "platform/game_object.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"

namespace ark {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    bool blocked = false;
    // Starts at the control's own object and climbs to the root; one enabled group that is not
    // interactable is enough to block, whatever the others say.
    for (const Transform* t = &transform(); t && !blocked; t = t->parent())
        if (t->gameObject().MayHave(component_kind::kCanvasGroup))
            t->gameObject().ForEachComponent<const CanvasGroup>([&blocked](const CanvasGroup* g) {
                blocked = blocked || (g->enabled() && !g->interactable);
            });
    return !blocked;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    // A press counts only while the pointer is still over the control; dragging off it shows
    // Normal, and coming back shows Pressed again.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    // By the kind bit: every button asks every frame, and a dynamic_cast costs far more.
    for (const auto& c : gameObject().components())
        if ((c->kinds() & component_kind::kGraphic) && !c->isRemoved())
            return static_cast<Graphic*>(c.get());
    return nullptr;
}

void Selectable::OnDisable() {
    // Cleared so that the control does not come back highlighted or pressed when it is enabled
    // again.
    hovered_ = pressed_ = false;
    if (Graphic* g = target()) {
        // White is the neutral tint, as tints multiply the graphic's colour.
        g->SetStateTint(Color::White());
        if (auto* image = dynamic_cast<UiImage*>(g); image && transition == Transition::SpriteSwap)
            image->overrideSprite.clear();
    }
}

void Selectable::LateUpdate() {
    Graphic* g = target();
    if (!g) return;
    const State s = state();
    if (transition == Transition::ColorTint) {
        switch (s) {
            case State::Normal:
                g->SetStateTint(colors.normal);
                break;
            case State::Highlighted:
                g->SetStateTint(colors.highlighted);
                break;
            case State::Pressed:
                g->SetStateTint(colors.pressed);
                break;
            case State::Disabled:
                g->SetStateTint(colors.disabled);
                break;
        }
    } else if (transition == Transition::SpriteSwap) {
        // Only images can swap sprites; another kind of graphic is left as it is.
        if (auto* image = dynamic_cast<UiImage*>(g)) {
            switch (s) {
                case State::Normal:
                    image->overrideSprite.clear();
                    break;
                case State::Highlighted:
                    image->overrideSprite = highlightedSprite;
                    break;
                case State::Pressed:
                    image->overrideSprite = pressedSprite;
                    break;
                case State::Disabled:
                    image->overrideSprite = disabledSprite;
                    break;
            }
        }
    }
}

}  // namespace ark
