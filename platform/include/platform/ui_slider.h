#pragma once
// A value between minValue and maxValue shown by a fill and a handle, dragged by the pointer.
//
// The fill's anchors cover the part of its parent up to the value; the handle's anchors sit at
// the value along its parent. Pressing anywhere on the slider jumps the value to the pointer,
// dragging follows it.
#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui_selectable.h"

namespace ark {

class RectTransform;

class Slider final : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// Fires with the new value whenever SetValue or the pointer changes it.
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnDestroy() override { onValueChanged.Clear(); }
    /// Places the fill and the handle for the current value.
    void UpdateVisuals();

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    float value_ = 0;
};

}  // namespace ark
