/*
 * Maintains a tree of transforms with position, scale and a rotation about Z, each stored relative
 * to the parent. World values are not cached: each query climbs the parent chain, and the world
 * setters convert back to local values. A link lives in two places, the child's parent_ and the
 * parent's children_, which must change together. SetParent and MakeRoots do so, then have the
 * game object refresh its active state.
 */
#include "platform/transform.h"

#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

namespace ark {
namespace {
Vector3 RotateZ(Vector3 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 Unscale(Vector3 a, Vector3 b) {
    // An axis scaled to 0 can't be undone, so it yields 0 instead of infinity.
    auto div = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// Scales, rotates, then moves, and passes the result up to the parent. With scale 2, rotation 90
// and position (1, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = RotateZ(Scale(local, localScale_), localEulerZ_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then position, rotation and
// scale of this one.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Unscale(RotateZ(p - localPosition_, -localEulerZ_), localScale_);
}

// Applies the world rotation only; position and scale have no effect, so the length is kept.
Vector3 Transform::TransformDirection(Vector3 local) const {
    return RotateZ(local, eulerZ());
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::eulerZ() const {
    return parent_ ? parent_->eulerZ() + localEulerZ_ : localEulerZ_;
}

void Transform::SetEulerZ(float degrees) {
    localEulerZ_ = parent_ ? degrees - parent_->eulerZ() : degrees;
}

// Multiplies the scales axis by axis up the chain, without regard to rotations in between.
Vector3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::RotateAround(Vector3 point, float degrees) {
    SetPosition(RotateZ(position() - point, degrees) + point);
    SetEulerZ(eulerZ() + degrees);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which lets SetParent reject itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Leaves the local values as they are, so a caller that wants to keep the world pose must read it
// first.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    const Vector3 worldPos = position();
    const float worldRot = eulerZ();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Otherwise the local values stay and the object moves along with its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerZ(worldRot);
        localScale_ = parent_ ? Unscale(worldScale, parent_->lossyScale()) : worldScale;
    }
    gameObject_->RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy()
                                                  : true);
}

void Transform::MakeRoots(std::span<Transform* const> transforms) {
    // In order, as SetParent would: a transform whose ancestor came earlier in the list reads
    // its world pose through that ancestor already made a root. The transforms leave their
    // parents' lists afterwards, all in one pass per parent.
    std::vector<Transform*> roots, parents;
    roots.reserve(transforms.size());
    for (Transform* t : transforms) {
        // Also skips a transform listed twice, as its parent_ is already null the second time.
        if (!t || !t->parent_) continue;
        if (std::find(parents.begin(), parents.end(), t->parent_) == parents.end())
            parents.push_back(t->parent_);
        const Vector3 worldPos = t->position();
        const float worldRot = t->eulerZ();
        const Vector3 worldScale = t->lossyScale();
        // Marks the child so that each parent's list can be purged in one pass. The marks are
        // cleared only after all the lists are done.
        t->leaving_ = true;
        t->parent_ = nullptr;
        t->localPosition_ = worldPos;
        t->localEulerZ_ = worldRot;
        t->localScale_ = worldScale;
        roots.push_back(t);
    }
    for (Transform* parent : parents)
        std::erase_if(parent->children_, [](const Transform* c) { return c->leaving_; });
    for (Transform* t : roots) t->leaving_ = false;
    // Refreshed last, when both sides of the links agree again.
    for (Transform* t : roots) t->gameObject_->RefreshActiveInHierarchy(true);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// Matches one path part per level, among direct children only. For "arm/hand", if the first child
// named arm has no hand, the search goes on to the next arm.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Taken out first, so the index counts the remaining siblings: moving a to 1 in a, b, c gives
    // b, a, c. The clamp then allows any index, which SetAsLastSibling relies on.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace ark
