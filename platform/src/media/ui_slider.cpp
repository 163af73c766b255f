/*
 * Keeps a number between two limits and shows it by moving the anchors of a fill and a handle.
 * Pointer input becomes a position from 0 to 1 along the track, then a value, and passes through
 * Set like values set from code. Set clamps, stores, updates the visuals and then notifies.
 */
#include "platform/ui_slider.h"

#include "platform/game_object.h"
#include "platform/ui_rect_transform.h"

#include <cmath>

namespace ark {

float Slider::Clamp(float v) const {
    // The limits may be given in either order, so they are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    // Clamped again on reading, because the limits may have changed since the value was stored.
    return Clamp(value_);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, value 8 gives -2
    // / -10 = 0.2.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::Set(float v, bool notify) {
    const float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    // Listeners run last and see the new value and visuals. Setting the same value again moves the
    // visuals but raises no event.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float t = normalizedValue();
    auto axisSet = [vertical](Vector2 v, float value) {
        (vertical ? v.y : v.x) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At t 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; anchors on the other axis
        // are kept.
        lo = axisSet(lo, reversed ? 1 - t : 0);
        hi = axisSet(hi, reversed ? 1 : t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1 - t : t;
        handle->SetAnchors(axisSet(handle->anchorMin(), at), axisSet(handle->anchorMax(), at));
    }
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A press moves the value at once, without waiting for a drag.
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    // The handle and the fill move inside their parents, so those define the track.
    const RectTransform* track = nullptr;
    // The handle's parent is preferred, then the fill's; a parent with no RectTransform is passed
    // over, and the slider's own rect is the last resort.
    for (const RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && !track && part->transform().parent())
            track = part->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!track->ScreenToLocalPoint(screen, local)) return;
    const Rect r = track->rect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0) return;
    // Local points count from the pivot, so the rect's near edge is subtracted: width 200, r.x
    // -100 and local.x 50 give 0.75, or 0.25 after reversal.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed ? 1 - t : t);
}

}  // namespace ark
