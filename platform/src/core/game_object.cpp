/*
 * Creates game objects, hands their ownership to the engine and keeps their tag, layer and active
 * state. An object is active in the hierarchy when its own flag and those of its ancestors are on;
 * a change runs down the transform tree and has the engine activate or deactivate the components
 * on its way. Lookups go through the engine's lists and return active objects only.
 */
#include "platform/game_object.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace ark {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    // Ownership moves into the engine here, so the caller gets a plain pointer that it must not
    // delete.
    Engine::Get().Register(raw, std::move(owned));
    if (parent) raw->transform_.SetParent(parent, false);
    return raw;
}

void GameObject::SetTag(std::string t) {
    if (t == tag_) return;
    // The new tag is in place before the engine hears of the change, so the old one is kept aside
    // and passed along.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    Engine::Get().OnTagChanged(this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Error("layer " + std::to_string(layer) + " is outside 0..31 on '" + name_ + "'");
        return;
    }
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer is set before the engine is told, so that code reached from there can
    // already ask the component for its object.
    raw->gameObject_ = this;
    kinds_ |= raw->kinds_;
    components_.push_back(std::move(c));
    Engine::Get().ComponentAttached(raw);
}

bool GameObject::IsRemoved(const Component* c) {
    return c->removed_;
}

bool GameObject::IsDontDestroyOnLoad() const {
    // Only the flag of the topmost ancestor counts; one set on a child has no effect while it has
    // a parent.
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().dontDestroyOnLoad_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    const Transform* p = transform_.parent();
    RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        Engine& e = Engine::Get();
        // Copy: hooks may add components to this object.
        std::vector<Component*> list;
        list.reserve(components_.size());
        for (auto& c : components_) list.push_back(c.get());
        for (Component* c : list) {
            if (now)
                e.ActivateComponent(c);
            else
                e.DeactivateComponent(c);
        }
    }
    for (Transform* child : std::vector<Transform*>(transform_.children()))
        child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : Engine::Get().objects())
        if (o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : Engine::Get().Tagged(tag))
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::Get().Tagged(tag))
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

}  // namespace ark
