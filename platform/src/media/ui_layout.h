#pragma once
// Layout of user-interface elements, shared by drawing, hit tests and RectTransform queries.
// Screen space here is pixels with the origin at the bottom left, as Input reports them.
#include "platform/math.h"

#include <cmath>
#include <vector>

namespace ark {
class Canvas;
class GameObject;
}  // namespace ark

namespace ark::media {

/// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This after `o`: (this * o)(p) == this(o(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotate(float degrees) {
        const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    float determinant() const { return a * d - b * c; }
    /// False (and `out` untouched) when the map squashes everything onto a line or a point.
    bool Invert(Affine2D& out) const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out = {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

/// An element's own rect (origin at its pivot) and the map from that space to the screen.
struct UiNode {
    Affine2D toScreen;
    Rect rect;
};

/// The screen size layout works with (at least one pixel each way).
Vector2 LayoutScreenSize();
/// The layout of a root canvas: the whole screen, in canvas units.
UiNode RootCanvasNode(const Canvas& canvas);
/// A child element laid out in its parent's node.
UiNode ChildNode(const UiNode& parent, const GameObject& child);
/// Any object's node, worked out from its root canvas down (or from the screen in pixels when
/// it is under no canvas).
UiNode NodeOf(const GameObject& object);
/// The screen bounding box of a node's rect.
Rect ScreenBounds(const UiNode& node);
Rect Intersect(Rect a, Rect b);

/// One element of a canvas as it draws: the group alpha and raycast switch that reach it and
/// the clip of the masks above it (screen pixels).
struct UiItem {
    GameObject* object = nullptr;
    UiNode node;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

/// The elements of a canvas that draws on its own, in drawing order. Inactive subtrees,
/// subtrees under a disabled canvas and nested canvases that draw on their own are left out.
void CollectCanvas(const Canvas& canvas, std::vector<UiItem>& out);

}  // namespace ark::media
