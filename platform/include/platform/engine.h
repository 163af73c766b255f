#pragma once
// The engine: owns every scene object, runs the frame loop, loads scenes and instantiates
// templates.
//
// One frame (Step):
//   1. input is read;
//   2. zero or more physics steps, each: every enabled component's FixedUpdate; then the
//      simulation with its contact callbacks; then the sequences waiting for the physics step;
//   3. every enabled component's Update; tweens; the sequences waiting for a frame, seconds or
//      a condition; then every LateUpdate;
//   4. rendering;
//   5. the sequences waiting for the end of the frame;
//   6. destroyed objects are removed; a requested scene load happens.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

class Engine {
  public:
    static Engine& Get();

    /// Removes every object (kept-across-loads ones too), sequences, tweens, scenes' state and
    /// time, so tests start from nothing. Registered scenes and templates stay.
    /// @warning Refused (with an error) while the frame walks its objects: from a hook, a
    /// sequence or a physics callback it would free what the walk still holds.
    void Reset();
    /// How many times Reset ran: with the frame count it names one frame across resets.
    uint64_t resetCount() const { return resetCount_; }

    /// Runs one frame with the given frame time (the fixed clock passes exactly 1/60 s).
    void Step(float deltaSeconds = 1.0f / 60.0f);
    void RunFrames(int frames, float deltaSeconds = 1.0f / 60.0f);

    // Scenes ---------------------------------------------------------------------------------
    using SceneBuilder = std::function<void()>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the running scene at the end of this frame.
    void LoadScene(std::string name);
    /// Replaces the running scene now (start-up and tests). From inside a hook, a sequence or a
    /// physics callback it logs an error and becomes LoadScene: the frame would go on walking
    /// the objects the load frees.
    bool LoadSceneImmediately(const std::string& name);
    /// The frame (or a hook call of the app state) is walking the objects' lists.
    bool walking() const { return walkDepth_ > 0; }
    const std::string& activeSceneName() const { return activeScene_; }
    Event<const std::string&> sceneLoaded;
    /// (previous scene, new scene)
    Event<const std::string&, const std::string&> activeSceneChanged;

    // Templates ------------------------------------------------------------------------------
    /// A builder makes the root of a new object tree and returns it.
    using TemplateBuilder = std::function<GameObject*()>;
    void RegisterTemplate(std::string path, TemplateBuilder builder);
    bool HasTemplate(std::string_view path) const;
    /// Builds a copy of a template at a world position and z-rotation, under `parent` if given.
    /// A missing template logs an error naming the path and returns nullptr.
    GameObject* Instantiate(std::string_view path, Vector3 position = {}, float eulerZ = 0,
                            Transform* parent = nullptr);

    /// Runs `build` as one construction: Awake and OnEnable of everything it creates run when it
    /// returns, so they see the fields the builder set.
    void Build(const std::function<void()>& build);

    // Removal --------------------------------------------------------------------------------
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    void DontDestroyOnLoad(GameObject* object);

    // Queries --------------------------------------------------------------------------------
    /// Every object in creation order (including inactive ones).
    const std::vector<GameObject*>& objects() const { return objectList_; }
    /// Every live component in creation order.
    const std::vector<Component*>& components() const { return componentList_; }
    size_t objectCount() const { return objectList_.size(); }

    // App state ------------------------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Hooks for the layers above the core ----------------------------------------------------
    /// Called at step 1 of the frame (reads window events into Input).
    std::function<void()> inputHook;
    /// Called at step 4 of the frame.
    std::function<void()> renderHook;

    // Internal: used by GameObject and Component.
    void Register(GameObject* object, std::unique_ptr<GameObject> owned);
    void ComponentAttached(Component* c);
    void ComponentEnabledChanged(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void OnTagChanged(GameObject* object, const std::string& oldTag);
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;
    bool building() const { return buildDepth_ > 0; }

  private:
    Engine();
    uint64_t resetCount_ = 0;
    struct PendingDestroy {
        Handle<Object> target;
        double time;
        bool isComponent;
    };
    void RunPendingStarts();
    void CallUpdates(void (Component::*hook)());
    void ProcessDestroyQueue(bool everything);
    void RemoveObjectTree(GameObject* object);
    void RemoveComponent(Component* c);
    void CompactLists();
    void DoSceneLoad(const std::string& name);
    void EndBuild();

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectList_;
    std::vector<Component*> componentList_;
    // For each per-frame hook (Update, LateUpdate, FixedUpdate), the started components, in
    // componentList_'s order, not yet found without an override of it: the frame walks these
    // instead of every component (most of a field's cells never start) three times over.
    // Pruned when the lists are compacted.
    std::array<std::vector<Component*>, 3> hookLists_;
    // The bit a component sets when it has no override of each list's hook.
    static constexpr std::array<uint8_t, 3> kHookEmptyBits{
        Component::kEmptyUpdate, Component::kEmptyLateUpdate, Component::kEmptyFixedUpdate};
    bool hookListsStale_ = false;  // a component was found without an override
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<Component>> pendingAwake_;
    std::vector<PendingDestroy> destroyQueue_;
    struct TagList {
        std::string tag;
        std::vector<GameObject*> objects;
    };
    std::vector<TagList> tags_;
    bool listsDirty_ = false;
    bool componentsRemovedAlone_ = false;  // by Destroy(component), since the last compaction

    struct NamedScene {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<NamedScene> scenes_;
    struct NamedTemplate {
        std::string path;
        TemplateBuilder builder;
    };
    std::vector<NamedTemplate> templates_;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneLoadRequested_ = false;
    int buildDepth_ = 0;
    int walkDepth_ = 0;  // > 0 while the frame or an app-state call walks the lists
    uint64_t nextCreationIndex_ = 1;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

// Short forms, as the game's code reads them.
inline void Destroy(GameObject* o, float delay = 0) {
    Engine::Get().Destroy(o, delay);
}
inline void Destroy(Component* c, float delay = 0) {
    Engine::Get().Destroy(c, delay);
}
inline void DontDestroyOnLoad(GameObject* o) {
    Engine::Get().DontDestroyOnLoad(o);
}
inline GameObject* Instantiate(std::string_view path, Vector3 position = {}, float eulerZ = 0,
                               Transform* parent = nullptr) {
    return Engine::Get().Instantiate(path, position, eulerZ, parent);
}

/// The first live component of type T on an active object, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : Engine::Get().components())
        if (auto* t = detail::ComponentAs<T>(c); t && !c->isRemoved())
            if (includeInactive || c->gameObject().activeInHierarchy()) return t;
    return nullptr;
}
/// Every live component of type T on active objects, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : Engine::Get().components())
        if (auto* t = detail::ComponentAs<T>(c); t && !c->isRemoved())
            if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(t);
    return out;
}

}  // namespace ark
