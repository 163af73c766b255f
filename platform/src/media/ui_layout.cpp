/*
 * Works out where UI elements lie on the screen and lists them in drawing order. A root canvas
 * gets a rect centred on the screen, and every other node is derived from its parent's rect and
 * map, with its own pivot as origin. CollectCanvas walks the tree depth first, handing alpha,
 * raycast blocking and clip down to the children; UiEvents::Raycast reads the resulting list
 * backwards. Nothing is cached, so NodeOf climbs the parents again on each call.
 */
#include "media/ui_layout.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_rect_transform.h"

#include <algorithm>

namespace ark::media {

Vector2 LayoutScreenSize() {
    // At least one pixel each way, because Canvas::scaleFactor takes the logarithm of this size.
    return {float(std::max(1, Screen::width())), float(std::max(1, Screen::height()))};
}

UiNode RootCanvasNode(const Canvas& canvas) {
    const Vector2 screen = LayoutScreenSize();
    const float s = canvas.scaleFactor();
    // A 1920 by 1080 screen at scale 2 is 960 by 540 units, so x runs from -480 to 480.
    const Vector2 size = screen / s;
    UiNode node;
    node.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    // Read from right to left: units are scaled to pixels, then the canvas origin moves to the
    // screen centre.
    node.toScreen = Affine2D::Translate(screen / 2) * Affine2D::Scale({s, s});
    return node;
}

UiNode ChildNode(const UiNode& parent, const GameObject& child) {
    // An object without a RectTransform covers its parent, like a stretched element.
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    const RectTransform* rt = child.MayHave(component_kind::kRectTransform)
                                  ? child.GetComponent<RectTransform>()
                                  : nullptr;
    if (rt) {
        anchorMin = rt->anchorMin();
        anchorMax = rt->anchorMax();
        pivot = rt->pivot();
        sizeDelta = rt->sizeDelta();
    }
    const Transform& t = child.transform();
    const Vector2 position = t.localPosition();
    const Rect& pr = parent.rect;
    // Anchors are fractions of the parent's rect; a0 and a1 are the corners of the area they span.
    const Vector2 a0{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    const Vector2 a1{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    const Vector2 span = a1 - a0;
    // With anchors 0 and 1 in a parent 400 wide, a sizeDelta of -20 gives 380. With both anchors
    // at one point the span is zero and sizeDelta is the size itself.
    const Vector2 size = span + sizeDelta;
    // The local position is an offset from the pivot's place between the anchors, not from the
    // parent's origin.
    const Vector2 pivotAt{a0.x + span.x * pivot.x + position.x,
                          a0.y + span.y * pivot.y + position.y};
    const Vector3 scale = t.localScale();
    UiNode node;
    // The pivot lies at (0, 0) of the element's space, so the rotation and scale below turn and
    // grow around it.
    node.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    node.toScreen = parent.toScreen * Affine2D::Translate(pivotAt) *
                    Affine2D::Rotate(t.localEulerZ()) * Affine2D::Scale({scale.x, scale.y});
    return node;
}

UiNode NodeOf(const GameObject& object) {
    if (const Canvas* c =
            object.MayHave(component_kind::kCanvas) ? object.GetComponent<Canvas>() : nullptr;
        c && c->isRootCanvas())
        return RootCanvasNode(*c);
    // The recursion ends at a root canvas or at an object without a parent.
    if (const Transform* p = object.transform().parent())
        return ChildNode(NodeOf(p->gameObject()), object);
    // Under no canvas: lay it out on the screen itself, one unit per pixel.
    const Vector2 screen = LayoutScreenSize();
    UiNode screenNode;
    // The origin is the screen's corner here, unlike the centred rect of a root canvas.
    screenNode.rect = {0, 0, screen.x, screen.y};
    return ChildNode(screenNode, object);
}

Rect ScreenBounds(const UiNode& node) {
    const Rect& r = node.rect;
    const Vector2 corners[4] = {node.toScreen.Apply({r.x, r.y}),
                                node.toScreen.Apply({r.x, r.y + r.height}),
                                node.toScreen.Apply({r.x + r.width, r.y + r.height}),
                                node.toScreen.Apply({r.x + r.width, r.y})};
    // All four corners count, since rotation or a negative scale can make any of them the extreme
    // one. A square of 100 turned by 45 degrees gets a box about 141 wide.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that do not meet give a size of zero, never a negative one: 0 to 10 and 20 to 30 would
    // otherwise be -10 wide.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {

void ApplyGroups(const GameObject& object, UiItem& item) {
    if (!object.MayHave(component_kind::kCanvasGroup)) return;
    object.ForEachComponent<const CanvasGroup>([&item](const CanvasGroup* g) {
        if (!g->enabled()) return;
        // Nested groups multiply, so 0.5 inside 0.5 leaves 0.25, and a single group that does not
        // block raycasts switches them off for everything below it.
        item.alpha *= Mathf::Clamp01(g->alpha);
        item.blocksRaycasts = item.blocksRaycasts && g->blocksRaycasts;
    });
}

bool HasEnabledMask(const GameObject& object) {
    if (!object.MayHave(component_kind::kRectMask)) return false;
    const UiRectMask* m = object.GetComponent<UiRectMask>();
    return m && m->enabled();
}

void Collect(GameObject& object, const UiItem& inherited, bool isStart, std::vector<UiItem>& out) {
    if (!object.activeInHierarchy()) return;
    // A disabled nested canvas hides its whole subtree, and one that overrides sorting is left to
    // its own CollectCanvas call. The starting canvas is exempt, or that call would collect
    // nothing.
    if (!isStart && object.MayHave(component_kind::kCanvas)) {
        if (const Canvas* c = object.GetComponent<Canvas>())
            if (!c->enabled() || c->overrideSorting()) return;
    }
    UiItem item = inherited;
    item.object = &object;
    ApplyGroups(object, item);
    out.push_back(item);

    // A mask clips only what is below it; the masked object itself keeps the clip it inherited.
    UiItem forChildren = item;
    if (HasEnabledMask(object)) {
        // The clip is an upright box on the screen, so a rotated mask clips to its bounds.
        const Rect bounds = ScreenBounds(item.node);
        forChildren.clip = item.clipped ? Intersect(item.clip, bounds) : bounds;
        forChildren.clipped = true;
    }
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy()) continue;  // before its layout, which would go unused
        // Only the node differs between siblings; it is computed from this object's node, not from
        // the previous sibling's.
        forChildren.node = ChildNode(item.node, c);
        Collect(c, forChildren, false, out);
    }
}

}  // namespace

// Appends to `out` without clearing it, which is up to the caller.
void CollectCanvas(const Canvas& canvas, std::vector<UiItem>& out) {
    GameObject& object = canvas.gameObject();
    if (!object.activeInHierarchy() || !canvas.enabled()) return;
    UiItem start;
    start.node = NodeOf(object);
    // A nested canvas drawing on its own still fades and clips with the groups and masks above.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        // This climbs while Collect descends, but products and intersections come out the same in
        // either order.
        ApplyGroups(above, start);
        if (HasEnabledMask(above)) {
            const Rect bounds = ScreenBounds(NodeOf(above));
            start.clip = start.clipped ? Intersect(start.clip, bounds) : bounds;
            start.clipped = true;
        }
    }
    // Collect applies the canvas's own groups and mask, which is why the loop above starts at its
    // parent; otherwise its alpha would count twice.
    Collect(object, start, true, out);
}

}  // namespace ark::media
