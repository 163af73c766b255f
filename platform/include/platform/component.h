#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle, in order:
//   Awake      once, when the object is first active in the hierarchy (for objects built by a
//              template or a scene: after the whole tree is built and its fields are set);
//   OnEnable   each time the component becomes enabled and its object active;
//   Start      once, before the component's first Update or FixedUpdate;
//   FixedUpdate every physics step, before the simulation;
//   Update     every frame; LateUpdate after every Update of the frame;
//   OnDisable  when disabled, deactivated, or before destruction;
//   OnDestroy  once, when the object or component is removed at the end of the frame.
// A disabled component, or one on an inactive object, gets no frame or physics-step calls.
// Destroy() called inside any hook is deferred to the end of the frame.
#include "platform/object.h"
#include "platform/sequence.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ark {

class GameObject;
class Transform;

/// Kinds of engine component that lookups on hot paths (the interface's layout and hit tests,
/// every frame) ask for: an object remembers which kinds it was ever given, so a search for a
/// kind it never had is skipped.
namespace component_kind {
inline constexpr uint32_t kCanvas = 1u << 0, kCanvasGroup = 1u << 1, kRectMask = 1u << 2,
                          kRectTransform = 1u << 3, kGraphic = 1u << 4, kCollider2D = 1u << 5,
                          kRigidbody2D = 1u << 6;
}
class Collider2D;
struct Collision2D;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;
    /// The component_kind bits of this component.
    uint32_t kinds() const { return kinds_; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    template <class T>
    T* GetComponent() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    /// Taken out of the scene (its object or itself was destroyed); never true inside a hook
    /// except OnDisable and OnDestroy.
    bool isRemoved() const { return removed_; }

    /// Starts a timed sequence owned by this component and runs it up to its first wait.
    /// It ends when it finishes, is stopped, or this component is removed.
    Coroutine StartCoroutine(Sequence sequence);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Hooks. Empty by default; override what you need.
    /// Once per component, when its object is first active (see the lifecycle above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update or FixedUpdate of this component.
    virtual void Start() {}
    /// Every frame, in creation order of the components. The empty defaults note that they
    /// are not overridden, so the engine stops calling them on this component.
    virtual void Update() { emptyHooks_ |= kEmptyUpdate; }
    virtual void LateUpdate() { emptyHooks_ |= kEmptyLateUpdate; }
    /// Every physics step, before the simulation of that step.
    virtual void FixedUpdate() { emptyHooks_ |= kEmptyFixedUpdate; }
    virtual void OnDisable() {}
    /// Once, when the component is removed; its sequences are already gone.
    virtual void OnDestroy() {}

    /// Contact callbacks run right after the simulation of a physics step, on every enabled
    /// component of both objects. Creating or destroying objects here is fine: destruction
    /// is deferred to the end of the frame; changes to bodies apply at the next step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    /// The app goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

  protected:
    explicit Component(uint32_t kinds) : kinds_(kinds) {}

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint32_t kinds_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool removed_ = false;         // queued for removal at the end of the frame
    uint64_t creationIndex_ = 0;
    static constexpr uint8_t kEmptyUpdate = 1, kEmptyLateUpdate = 2, kEmptyFixedUpdate = 4;
    uint8_t emptyHooks_ = 0;  // the per-frame hooks found not overridden
};

}  // namespace ark

#include "platform/game_object.h"

template <class T>
T* ark::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
