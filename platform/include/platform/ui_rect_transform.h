#pragma once
// Where a user-interface element sits inside its parent's rectangle.
//
// A UI element is a child object of a canvas object (directly or through other elements). Its
// rectangle is worked out from the parent's: the anchors mark two points of the parent rect
// (0..1 of its width and height); the element's size is the distance between them plus
// sizeDelta; its pivot (0..1 of its own size) sits at the anchor reference point plus
// anchoredPosition. Units are canvas units (see Canvas: the reference resolution).
//
// anchoredPosition is the object's Transform localPosition (x, y), so moving or tweening the
// object in local space moves the element. The Transform's localScale and localEulerZ scale and
// turn the element about its pivot; its children follow.
#include "platform/component.h"
#include "platform/math.h"

#include <array>

namespace ark {

class RectTransform final : public Component {
  public:
    RectTransform() : Component(component_kind::kRectTransform) {}
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    /// The lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// The upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// Anchors, pivot and position in one go: anchors and pivot at `anchor` (0..1 of the
    /// parent), the pivot `position` away from it, `size` in canvas units.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    /// Covers the parent rect exactly (anchors 0..1, no offsets), keeping the pivot.
    void StretchToParent();

    /// The rectangle in the element's own space (canvas units, origin at the pivot).
    Rect rect() const;
    /// Screen pixels (origin bottom left) per canvas unit along x and y, scale included.
    Vector2 screenScale() const;
    /// The corners on screen in pixels (origin bottom left): bottom left, top left, top right,
    /// bottom right.
    std::array<Vector2, 4> screenCorners() const;
    /// The bounding box of screenCorners().
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    /// A screen point in the element's own space (the space of rect()). False when the element
    /// has no area on screen.
    bool ScreenToLocalPoint(Vector2 screen, Vector2& local) const;
    Vector2 LocalToScreenPoint(Vector2 local) const;

  private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace ark
