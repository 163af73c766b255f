#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.
// Create objects with GameObject::Create or by instantiating a template; remove them with
// ark::Destroy. The engine owns every object; code keeps Handle<GameObject>, never owning
// pointers.
#include "platform/object.h"
#include "platform/transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ark {

class Component;

namespace detail {
/// `c` as a T, or nullptr. A final T is told by the exact type, which costs far less than a
/// dynamic_cast searching the class tree (the lookups of a frame make hundreds of thousands).
template <class T, class C>
T* ComponentAs(C* c) {
    if constexpr (std::is_final_v<T> && requires { static_cast<T*>(c); }) {
        const C& component = *c;  // named: typeid of a dereference reads as a side effect
        return typeid(component) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class GameObject final : public Object {
  public:
    /// Makes a new active object in the running scene, as a child of `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Layer 0..31 (9 "Ball", 10 "Mesh", ... see Layers).
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable / OnDisable (and a first Awake) across the subtree as its state changes.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Adds a component. Outside a template or scene build its Awake and OnEnable run at once;
    /// inside one they run when the build is complete.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsRemoved(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&out](T* t) { out.push_back(t); });
        return out;
    }
    /// Calls `f(T*)` for each component GetComponents would return, without making a list;
    /// `f` must not add or remove components of this object.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsRemoved(c.get())) f(t);
    }
    /// This object first, then its subtree depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Whether a component of one of these component_kind bits was ever added: false means
    /// GetComponent of that kind finds none.
    bool MayHave(uint32_t kinds) const { return kinds_ & kinds; }

    /// Destroy() has been called and its delay has run out: removal happens at the end of the
    /// frame. The object still works until then.
    bool IsDestroying() const { return destroying_; }
    bool IsDontDestroyOnLoad() const;
    uint64_t creationIndex() const { return creationIndex_; }

    /// The first active object with this name, in creation order.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag, in creation order.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with this tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    static bool IsRemoved(const Component* c);
    void RefreshActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    bool removed_ = false;  // taken out of the scene; deleted when the lists are compacted
    uint64_t creationIndex_ = 0;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t kinds_ = 0;  // the component_kind bits of every component ever added
};

}  // namespace ark
