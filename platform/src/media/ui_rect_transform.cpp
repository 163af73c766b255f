/*
 * Turns the few numbers an element stores (anchors, pivot, size delta, local position) into
 * offsets, rects and screen geometry, and back again. The setters change only those stored
 * numbers. The geometry queries ask media::NodeOf for a fresh layout on every call, so keep the
 * result when several answers are needed.
 */
#include "platform/ui_rect_transform.h"

#include "media/ui_layout.h"
#include "platform/game_object.h"

#include <algorithm>

namespace ark {

Vector2 RectTransform::anchoredPosition() const {
    return transform().localPosition();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // The depth is kept, since an anchored position covers only x and y.
    const Vector3 old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition +
// sizeDelta * (1 - pivot). Setting one keeps the other corner where it is.
Vector2 RectTransform::offsetMin() const {
    const Vector2 p = anchoredPosition();
    return {p.x - sizeDelta_.x * pivot_.x, p.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 p = anchoredPosition();
    return {p.x + sizeDelta_.x * (1 - pivot_.x), p.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Taken before the size changes, because offsetMin() depends on it. With pivot 0.5, size 100
    // and position 0, setting the minimum to -30 gives change 20, size 80 and position 10, so the
    // maximum stays at 50.
    const Vector2 change = v - offsetMin();
    sizeDelta_ -= change;
    SetAnchoredPosition(anchoredPosition() +
                        Vector2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    sizeDelta_ += change;
    SetAnchoredPosition(anchoredPosition() + Vector2{change.x * pivot_.x, change.y * pivot_.y});
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    // With one point for anchors and pivot, anchor {1, 1} makes offsetMax equal to the position.
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const {
    return media::NodeOf(gameObject()).rect;
}

Vector2 RectTransform::screenScale() const {
    const media::Affine2D m = media::NodeOf(gameObject()).toScreen;
    // Lengths of the mapped unit axes, so rotation does not matter and mirroring still gives
    // positive values.
    return {Vector2(m.a, m.b).magnitude(), Vector2(m.c, m.d).magnitude()};
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    const media::UiNode n = media::NodeOf(gameObject());
    const Rect& r = n.rect;
    // Bottom left, top left, top right, bottom right in the element's own space, before any
    // rotation.
    return {n.toScreen.Apply({r.x, r.y}), n.toScreen.Apply({r.x, r.y + r.height}),
            n.toScreen.Apply({r.x + r.width, r.y + r.height}),
            n.toScreen.Apply({r.x + r.width, r.y})};
}

Rect RectTransform::screenRect() const {
    return media::ScreenBounds(media::NodeOf(gameObject()));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // Tested in local space, so a rotated element is hit by its true shape and not its bounding
    // box.
    return ScreenToLocalPoint(screen, local) && rect().Contains(local);
}

bool RectTransform::ScreenToLocalPoint(Vector2 screen, Vector2& local) const {
    media::Affine2D inverse;
    if (!media::NodeOf(gameObject()).toScreen.Invert(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    return media::NodeOf(gameObject()).toScreen.Apply(local);
}

}  // namespace ark
