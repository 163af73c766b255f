/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, the update
 * hooks, OnDisable and OnDestroy, one Step per frame. Building defers Awake until the outermost
 * Build ends, and Start waits for the next RunPendingStarts. Removal has two stages: objects are
 * marked and their hooks run first, and CompactLists frees the memory later, when no walk over the
 * lists is under way. Scene loads requested during a frame also wait for its end. Lists stay in
 * creation order, which sets the order of the hooks and lets tag lookups search by halving.
 */
#include "platform/engine.h"

#include "engine_hooks.h"
#include "guarded_call.h"
#include "physics_world.h"
#include "platform/log.h"
#include "platform/time.h"
#include "scheduler.h"
#include "time_state.h"

#include <algorithm>
#include <exception>

namespace ark {
namespace {

/// Counts a walk over the engine's lists for as long as it lasts.
class WalkScope {
  public:
    explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
    ~WalkScope() { --depth_; }
    // A copy would lower the count a second time.
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

  private:
    int& depth_;
};

// Lists a parent before its children, so the hooks of a removal reach the parent first.
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform().children()) CollectSubtree(&child->gameObject(), out);
}

}  // namespace

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

Engine::Engine() = default;

// Objects --------------------------------------------------------------------------------------

void Engine::Register(GameObject* object, std::unique_ptr<GameObject> owned) {
    // Objects and components draw from one counter, so appending keeps each list sorted by
    // creation.
    object->creationIndex_ = nextCreationIndex_++;
    owned_.push_back(std::move(owned));
    objectList_.push_back(object);
}

void Engine::ComponentAttached(Component* c) {
    c->creationIndex_ = nextCreationIndex_++;
    componentList_.push_back(c);
    if (c->gameObject().activeInHierarchy()) ActivateComponent(c);
}

// Runs Awake once in a component's life and OnEnable each time it becomes enabled on an active
// object. During a Build the component only queues, so its Awake sees the finished tree.
void Engine::ActivateComponent(Component* c) {
    if (c->removed_) return;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so that an Awake which leads back here does not run twice.
        c->awoken_ = true;
        detail::GuardedCall(c, "Awake", [c] { c->Awake(); });
    }
    // Checked again because Awake may have disabled, deactivated or removed the component, or
    // already have caused its OnEnable.
    if (c->enabled_ && !c->onEnableCalled_ && c->gameObject().activeInHierarchy() && !c->removed_) {
        c->onEnableCalled_ = true;
        detail::GuardedCall(c, "OnEnable", [c] { c->OnEnable(); });
        // Disabling and enabling before the first Start queues the component twice;
        // RunPendingStarts skips the second entry by started_.
        if (!c->started_) pendingStart_.push_back(c);
    }
}

// OnDisable runs only as the counterpart of an earlier OnEnable, so repeated calls during a
// removal do nothing.
void Engine::DeactivateComponent(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    detail::GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::ComponentEnabledChanged(Component* c) {
    if (c->enabled_) {
        if (c->gameObject().activeInHierarchy()) ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

// Expects the object to carry its new tag already; the old one is passed in to find the list it
// must leave.
void Engine::OnTagChanged(GameObject* object, const std::string& oldTag) {
    // Each list is in creation order, so the object is found by halving rather than by a walk
    // over the whole list (hundreds of balls change tag at once when a cluster falls).
    const auto older = [](const GameObject* a, const GameObject* b) {
        return a->creationIndex_ < b->creationIndex_;
    };
    for (auto& list : tags_) {
        if (list.tag != oldTag) continue;
        auto at = std::lower_bound(list.objects.begin(), list.objects.end(), object, older);
        if (at != list.objects.end() && *at == object) list.objects.erase(at);
    }
    // Untagged objects are in no list, so Tagged("Untagged") comes back empty.
    if (object->tag_ == "Untagged") return;
    auto it =
        std::find_if(tags_.begin(), tags_.end(), [&](auto& l) { return l.tag == object->tag_; });
    if (it == tags_.end()) {
        tags_.push_back({object->tag_, {}});
        it = tags_.end() - 1;
    }
    // Inserting by creation index keeps the order that the search above relies on: an object with
    // index 7 goes between 3 and 9.
    it->objects.insert(std::lower_bound(it->objects.begin(), it->objects.end(), object, older),
                       object);
}

// Returns the engine's own list, not a copy, so a caller that changes tags while walking it must
// copy it first.
const std::vector<GameObject*>& Engine::Tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    for (const auto& list : tags_)
        if (list.tag == tag) return list.objects;
    return none;
}

// Building -------------------------------------------------------------------------------------

void Engine::Build(const std::function<void()>& build) {
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        // Runs on an exception as well, so a failed build does not leave later components waiting
        // for Awake.
        ~Depth() { --d; }
    };
    {
        Depth depth(buildDepth_);
        build();
    }
    // Only the outermost Build wakes components; a template instantiated inside a scene builder
    // waits for the whole scene.
    if (buildDepth_ == 0) EndBuild();
}

// A Build called from an Awake in this loop ends in its own EndBuild, which walks the whole list
// again and clears it. The flags in ActivateComponent keep the hooks from running twice, and this
// loop then finds the list empty and stops.
void Engine::EndBuild() {
    // Awake of a component may build more; those join the end of this list.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        if (c && c->gameObject().activeInHierarchy()) ActivateComponent(c);
    }
    pendingAwake_.clear();
}

void Engine::RegisterTemplate(std::string path, TemplateBuilder builder) {
    for (auto& t : templates_)
        if (t.path == path) {
            t.builder = std::move(builder);
            return;
        }
    templates_.push_back({std::move(path), std::move(builder)});
}

bool Engine::HasTemplate(std::string_view path) const {
    return std::any_of(templates_.begin(), templates_.end(),
                       [&](auto& t) { return t.path == path; });
}

GameObject* Engine::Instantiate(std::string_view path, Vector3 position, float eulerZ,
                                Transform* parent) {
    auto it =
        std::find_if(templates_.begin(), templates_.end(), [&](auto& t) { return t.path == path; });
    if (it == templates_.end()) {
        log::Error("no template at path \"" + std::string(path) + "\"");
        return nullptr;
    }
    GameObject* root = nullptr;
    const TemplateBuilder builder = it->builder;  // a builder may register templates
    // The parent, position and angle are set inside the Build, so Awake already sees the object in
    // its place.
    Build([&] {
        root = builder();
        if (!root) return;
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPosition(position);
        root->transform().SetEulerZ(eulerZ);
    });
    if (!root) log::Error("template \"" + std::string(path) + "\" built nothing");
    return root;
}

// Removal --------------------------------------------------------------------------------------

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->removed_) return;
    if (delaySeconds <= 0) object->destroying_ = true;
    destroyQueue_.push_back(
        {Handle<Object>(object), detail::timeState().time + std::max(0.0f, delaySeconds), false});
}

void Engine::Destroy(Component* component, float delaySeconds) {
    if (!component || component->removed_) return;
    destroyQueue_.push_back(
        {Handle<Object>(component), detail::timeState().time + std::max(0.0f, delaySeconds), true});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because DoSceneLoad looks only at roots, so the whole tree
    // survives with it.
    object->transform().root()->gameObject().dontDestroyOnLoad_ = true;
}

// Works in passes over the whole tree: mark everything removed, run OnDisable everywhere, then
// OnDestroy. No component of the tree therefore gets its OnDestroy before the others have had
// OnDisable. The memory stays until CompactLists, so pointers held by a running walk remain valid.
void Engine::RemoveObjectTree(GameObject* root) {
    if (root->removed_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* o : tree) o->removed_ = true;
    for (GameObject* o : tree)
        for (auto& c : o->components_) DeactivateComponent(c.get());
    for (GameObject* o : tree) {
        o->activeInHierarchy_ = false;  // hides it from every find from now on
        for (auto& c : o->components_) RemoveComponent(c.get());
    }
    root->transform_.DetachFromParent();
    listsDirty_ = true;
}

void Engine::RemoveComponent(Component* c) {
    if (c->removed_) return;
    DeactivateComponent(c);
    // Set before OnDestroy, so a coroutine started from that hook is refused by StartCoroutine.
    c->removed_ = true;
    detail::Scheduler::Get().StopOwner(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) detail::GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    listsDirty_ = true;
}

void Engine::ProcessDestroyQueue(bool everything) {
    // Removal can queue more removals (OnDestroy destroying others); run until none is due.
    for (bool progressed = true; progressed;) {
        progressed = false;
        const double now = detail::timeState().time;
        std::vector<PendingDestroy> due;
        // Entries not yet due move to the front and due ones to the back, both in the order they
        // were queued. The small tolerance keeps rounding from delaying a removal by a frame.
        auto keep = std::stable_partition(
            destroyQueue_.begin(), destroyQueue_.end(),
            [&](const PendingDestroy& p) { return !everything && p.time > now + 1e-7; });
        std::move(keep, destroyQueue_.end(), std::back_inserter(due));
        destroyQueue_.erase(keep, destroyQueue_.end());
        for (auto& p : due) {
            Object* target = p.target.get();
            // The handle is empty when the target was freed earlier, for example with its parent.
            if (!target) continue;
            progressed = true;
            if (p.isComponent) {
                componentsRemovedAlone_ = true;
                RemoveComponent(static_cast<Component*>(target));
            } else {
                RemoveObjectTree(static_cast<GameObject*>(target));
            }
        }
    }
}

void Engine::CompactLists() {
    if (hookListsStale_ || listsDirty_) {
        // Before the components are deleted below.
        for (size_t k = 0; k < hookLists_.size(); ++k)
            std::erase_if(hookLists_[k], [bit = kHookEmptyBits[k]](const Component* c) {
                return c->removed_ || (c->emptyHooks_ & bit);
            });
        hookListsStale_ = false;
    }
    // When only a hook list was stale, nothing was removed and the rest can be skipped.
    if (!listsDirty_) return;
    listsDirty_ = false;
    std::erase_if(componentList_, [](Component* c) { return c->removed_; });
    std::erase_if(objectList_, [](GameObject* o) { return o->removed_; });
    for (auto& list : tags_) std::erase_if(list.objects, [](GameObject* o) { return o->removed_; });
    // Components go first, while their objects still exist for their destructors.
    for (auto& owned : owned_)
        if (owned->removed_) owned->components_.clear();
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return o->removed_; });
    // Components removed on their own (Destroy(component)) leave their object's list here.
    if (componentsRemovedAlone_)
        for (auto& owned : owned_)
            std::erase_if(owned->components_,
                          [](const std::unique_ptr<Component>& c) { return c->removed_; });
    componentsRemovedAlone_ = false;
}

// Scenes ---------------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back({std::move(name), std::move(builder)});
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == name; });
}

// Only notes the request; Step loads the scene at the end of the frame, and the last of several
// requests wins.
void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    sceneLoadRequested_ = true;
}

// Returns true also when the load is merely put off to the end of the frame; false means that the
// scene is unknown.
bool Engine::LoadSceneImmediately(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("no scene named \"" + name + "\"");
        return false;
    }
    if (walking()) {
        log::Error("LoadSceneImmediately(\"" + name +
                   "\") inside the frame; the scene is loaded at the end of the frame instead");
        LoadScene(name);
        return true;
    }
    const WalkScope walk(walkDepth_);  // the new scene's Awake hooks run inside the load
    DoSceneLoad(name);
    return true;
}

void Engine::DoSceneLoad(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == name; });
    if (it == scenes_.end()) {
        log::Error("no scene named \"" + name + "\"; staying in \"" + activeScene_ + "\"");
        return;
    }
    // Walks a copy because an OnDestroy hook may create objects and so grow the list. The pointers
    // stay valid, since nothing is freed before CompactLists.
    for (GameObject* o : std::vector<GameObject*>(objectList_))
        if (!o->removed_ && !o->transform_.parent() && !o->dontDestroyOnLoad_) RemoveObjectTree(o);
    CompactLists();
    const std::string previous = activeScene_;
    activeScene_ = name;
    // Copied because the builder may register scenes, which can move the entry it runs from.
    const SceneBuilder builder = it->builder;
    Build(builder);
    // Awake and OnEnable of the new scene have run by now, but Start has not. The events get
    // activeScene_ rather than name, which can refer to pendingScene_ and change if an Awake asks
    // for another scene.
    activeSceneChanged.Invoke(previous, activeScene_);
    sceneLoaded.Invoke(activeScene_);
}

// The frame ------------------------------------------------------------------------------------

void Engine::RunPendingStarts() {
    // Goes by index because a Start hook may add components to the end, which then start in the
    // same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // A component that is inactive now loses its place here, but ActivateComponent queues it
        // again at its next OnEnable because started_ is still false.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // Into the hook lists in creation order, as componentList_ holds them.
        for (auto& list : hookLists_)
            list.insert(std::upper_bound(list.begin(), list.end(), c->creationIndex_,
                                         [](uint64_t at, const Component* other) {
                                             return at < other->creationIndex_;
                                         }),
                        c);
        detail::GuardedCall(c, "Start", [c] { c->Start(); });
    }
    pendingStart_.clear();
}

void Engine::CallUpdates(void (Component::*hook)()) {
    // In the order of hookLists_.
    static constexpr const char* kNames[] = {"Update", "LateUpdate", "FixedUpdate"};
    const size_t k = hook == &Component::Update ? 0 : hook == &Component::LateUpdate ? 1 : 2;
    const char* name = kNames[k];
    const uint8_t empty = kHookEmptyBits[k];
    const std::vector<Component*>& list = hookLists_[k];
    // Components attached by a hook are not called before the next walk.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->emptyHooks_ & empty) {
            // Erasing here would shift the entries under this walk, so CompactLists drops the
            // component at the end of the frame.
            hookListsStale_ = true;
            continue;
        }
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        detail::GuardedCall(c, name, [c, hook] { (c->*hook)(); });
    }
}

void Engine::Step(float deltaSeconds) {
    const WalkScope walk(walkDepth_);
    auto& ts = detail::timeState();
    // A negative delta counts as zero and a long stall is cut to the maximum, which also limits
    // how many physics steps the frame must catch up on.
    const float dt = std::clamp(deltaSeconds, 0.0f, ts.maximumDeltaTime);
    ++ts.frameCount;
    ++ts.frameStamp;
    ts.unscaledDeltaTime = dt;
    // With a delta of 0.02 and a timeScale of 0.5, game time advances by 0.01 while unscaled and
    // real time advance by 0.02.
    ts.deltaTime = dt * ts.timeScale;
    ts.time += ts.deltaTime;
    ts.unscaledTime += dt;
    ts.realtime += dt;

    // 1. Input.
    detail::InputBeginFrame();
    if (inputHook) inputHook();
    // Components made since the last frame, or by the input hook, start before their first update.
    RunPendingStarts();

    // 2. Physics steps.
    fixedAccumulator_ += ts.deltaTime;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 to the next. The
    // tolerance lets a step run when rounding leaves the sum a hair short.
    while (fixedAccumulator_ + 1e-9 >= ts.fixedDeltaTime) {
        fixedAccumulator_ -= ts.fixedDeltaTime;
        ts.inFixedStep = true;
        ts.fixedTime += ts.fixedDeltaTime;
        CallUpdates(&Component::FixedUpdate);
        physics_internal::Step(ts.fixedDeltaTime);
        ++ts.fixedStepCount;
        detail::Scheduler::Get().Resume(detail::Phase::FixedStep);
        ts.inFixedStep = false;
        // Components created during this step start before the next step or Update.
        RunPendingStarts();
    }

    // 3. Frame updates, tweens, sequences, late updates.
    CallUpdates(&Component::Update);
    detail::TweensUpdate(ts.deltaTime, dt);
    detail::Scheduler::Get().Resume(detail::Phase::Frame);
    CallUpdates(&Component::LateUpdate);

    // 4. Rendering.
    if (renderHook) renderHook();

    // 5. End of frame.
    ++ts.endOfFrameStamp;
    detail::Scheduler::Get().Resume(detail::Phase::EndOfFrame);

    // 6. Removal and scene load.
    ProcessDestroyQueue(false);
    CompactLists();
    if (sceneLoadRequested_) {
        // Cleared before the load, so a LoadScene from the new scene's Awake is kept for the end
        // of the next frame.
        sceneLoadRequested_ = false;
        DoSceneLoad(pendingScene_);
    }
}

void Engine::RunFrames(int frames, float deltaSeconds) {
    // The quit request is checked between frames, so the frame that makes it still runs to its
    // end.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(deltaSeconds);
}

// App state ------------------------------------------------------------------------------------

namespace {
template <class F>
void ForEachActive(const std::vector<Component*>& list, int& walkDepth, const char* hook, F f) {
    const WalkScope walk(walkDepth);
    // Walks a copy because a hook may attach components and grow the list.
    for (Component* c : std::vector<Component*>(list))
        if (c->isActiveAndEnabled()) detail::GuardedCall(c, hook, [&] { f(c); });
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
    ForEachActive(componentList_, walkDepth_, "OnApplicationPause",
                  [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
    ForEachActive(componentList_, walkDepth_, "OnApplicationFocus",
                  [focused](Component* c) { c->OnApplicationFocus(focused); });
}
void Engine::SendApplicationQuit() {
    ForEachActive(componentList_, walkDepth_, "OnApplicationQuit",
                  [](Component* c) { c->OnApplicationQuit(); });
}

// Returns the engine to an empty world, including objects marked to survive scene loads.
// Registered templates and scenes stay.
void Engine::Reset() {
    if (walking()) {
        log::Error(
            "Engine::Reset() inside the frame is refused: the frame still walks the objects");
        return;
    }
    // The world goes first, so objects torn down here send no contact exits into components
    // that are themselves on their way out.
    physics_internal::Reset();
    for (GameObject* o : std::vector<GameObject*>(objectList_))
        if (!o->removed_ && !o->transform_.parent()) RemoveObjectTree(o);
    // Cleared after the teardown, whose OnDestroy hooks may have queued more removals.
    destroyQueue_.clear();
    CompactLists();
    pendingStart_.clear();
    pendingAwake_.clear();
    tags_.clear();
    detail::Scheduler::Get().Clear();
    detail::TweensClear();
    physics_internal::Reset();  // again: OnDestroy hooks above may have made bodies
    detail::InputReset();
    sceneLoaded.Clear();
    activeSceneChanged.Clear();
    inputHook = nullptr;
    renderHook = nullptr;
    activeScene_.clear();
    pendingScene_.clear();
    sceneLoadRequested_ = false;
    quitRequested_ = false;
    fixedAccumulator_ = 0;
    // The fixed step is a setting rather than progress, so it outlives the reset of the clock.
    const float fixedDt = detail::timeState().fixedDeltaTime;
    detail::timeState() = {};
    detail::timeState().fixedDeltaTime = fixedDt;
    ++resetCount_;
}

}  // namespace ark
