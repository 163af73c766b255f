#pragma once
// Position, z-rotation and scale of a scene object, relative to its parent. World values are
// derived on demand, so moving or turning a parent moves its whole subtree.
#include "platform/math.h"

#include <span>
#include <string_view>
#include <vector>

namespace ark {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    /// Rotation about z in degrees, relative to the parent.
    float localEulerZ() const { return localEulerZ_; }
    void SetLocalEulerZ(float degrees) { localEulerZ_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// World rotation about z in degrees.
    float eulerZ() const;
    void SetEulerZ(float degrees);
    /// World scale, ignoring the skew a turned non-uniform parent would add.
    Vector3 lossyScale() const;

    /// Moves by an offset in world space.
    void Translate(Vector3 offset) { SetPosition(position() + offset); }
    /// Turns by degrees about z.
    void Rotate(float degrees) { localEulerZ_ += degrees; }
    /// Turns about a world point by degrees (around z).
    void RotateAround(Vector3 point, float degrees);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Direction from local to world: rotation only.
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    Transform* parent() const { return parent_; }
    Transform* root();
    /// Re-parents; with worldPositionStays the object keeps its world position, rotation and
    /// scale. Passing nullptr makes it a root. Parenting into one's own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// SetParent(nullptr) on each, keeping world position, rotation and scale, with one pass
    /// over each parent's child list instead of one per transform. Hooks run by an object that
    /// becomes active as a root see every transform of the list detached already.
    static void MakeRoots(std::span<Transform* const> transforms);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    bool leaving_ = false;  // marked for removal from its parent's list by MakeRoots
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localEulerZ_ = 0;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace ark
