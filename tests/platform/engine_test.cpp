// The engine semantics the game's components rely on.
#include "platform/engine.h"

#include "platform/event.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ark {
namespace {

// Steps the engine frame by frame and checks the order of hooks and sequences, deferred
// destruction, handles, lookups, scenes, transforms, events, random numbers, tweens and pointer
// input. Small components report what happens to them through Note, which appends to the vector
// that journal points at and drops the text while it is null. The EngineTest fixture points
// journal at its own log for the length of a test, and tests clear that log to leave out set-up
// calls before comparing the rest. Tests declared with plain TEST do without the fixture and reset
// the engine themselves where they use it.
std::vector<std::string>* journal = nullptr;
void Note(std::string s) {
    if (journal) journal->push_back(std::move(s));
}

// Writes one line per lifecycle hook. The label is read at the moment of each call, so on an
// active object a label set after AddComponent comes too late for Awake and OnEnable, which are
// noted under "r".
class Recorder final : public Component {
  public:
    std::string label = "r";
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void FixedUpdate() override { Note(label + ".FixedUpdate"); }
    void Update() override { Note(label + ".Update"); }
    void LateUpdate() override { Note(label + ".LateUpdate"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

class Waiter final : public Component {
  public:
    // One pass spans two frames: the fixed step of one frame, then after Update and after
    // rendering in the next. The loop has no end of its own; it stops when its owner goes.
    Sequence Each() {
        for (;;) {
            co_await WaitForFixedUpdate();
            Note("seq.fixed");
            co_await NextFrame();
            Note("seq.frame");
            co_await WaitForEndOfFrame();
            Note("seq.endOfFrame");
        }
    }
};

class EngineTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set after the base set-up, so that anything noted during it stays out of the test's log.
        journal = &log;
    }
    void TearDown() override {
        // The base goes first: hooks that run while it takes the world down may still call Note,
        // and the log they write to is still alive.
        EngineFixture::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    o->AddComponent<Waiter>();
    // Stands in for drawing, so the place of rendering among the other phases shows in the log.
    engine().renderHook = [] { Note("render"); };
    Frames(1);  // Start, then the sequence begins waiting
    // A started sequence runs at once to its first wait, so it is already waiting for the physics
    // step when the next frame begins.
    o->GetComponent<Waiter>()->StartCoroutine(o->GetComponent<Waiter>()->Each());
    log.clear();
    Frames(3);
    const std::vector<std::string> expected = {
        // frame 1: the physics step releases the sequence, which then waits for a frame
        "r.FixedUpdate", "seq.fixed", "r.Update", "r.LateUpdate", "render",
        // frame 2: next frame comes after Update, the end of frame after rendering
        "r.FixedUpdate", "r.Update", "seq.frame", "r.LateUpdate", "render", "seq.endOfFrame",
        // frame 3
        "r.FixedUpdate", "seq.fixed", "r.Update", "r.LateUpdate", "render"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, LifecycleOfAComponent) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object, while Start is held back
    // until the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    Frames(1);
    // Looks at the first entry alone because the same frame goes on to the FixedUpdate, Update and
    // LateUpdate hooks.
    EXPECT_EQ(log[0], "r.Start");
    log.clear();
    o->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));  // no frame calls while inactive
    log.clear();
    o->SetActive(true);
    // The destroy takes effect at the end of the frame, so the frame hooks still land between
    // OnEnable and the closing OnDisable and OnDestroy. That is why the log is checked at its two
    // ends.
    Destroy(o);
    Frames(1);
    EXPECT_EQ(log.front(), "r.OnEnable");
    EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(EngineTest, FrameHooksRunInCreationOrderWhateverOrderTheComponentsStartedIn) {
    // "a" is made first but starts a frame after "b"; "c" never starts.
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>()->label = "a";
    a->SetActive(false);
    GameObject::Create("b")->AddComponent<Recorder>()->label = "b";
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Recorder>()->label = "c";
    c->SetActive(false);
    Frames(1);
    a->SetActive(true);
    // Cleared after the activation, which leaves a.OnEnable out of the expected list.
    log.clear();
    Frames(2);
    const std::vector<std::string> expected = {
        "a.Start",      "a.FixedUpdate", "b.FixedUpdate", "a.Update",      "b.Update",
        "a.LateUpdate", "b.LateUpdate",  "a.FixedUpdate", "b.FixedUpdate", "a.Update",
        "b.Update",     "a.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(log, expected);
    // Switched off after starting, a component misses the frame hooks until it is back on.
    log.clear();
    a->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "b.FixedUpdate", "b.Update",
                                             "b.LateUpdate"}));
    log.clear();
    // Coming back on gives OnEnable but no second Start; Start belongs to a component's first
    // active frame.
    a->SetActive(true);
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.OnEnable", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                        "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(EngineTest, AwakeOfATemplateSeesTheFieldsItsBuilderSet) {
    std::string seenInAwake;
    // While a template is being built, Awake waits until the builder has returned. The label is
    // set after AddComponent, yet Awake is noted as "configured" and not as "r".
    engine().RegisterTemplate("Prefabs/Thing", [] {
        GameObject* root = GameObject::Create("thing");
        root->AddComponent<Recorder>()->label = "configured";
        return root;
    });
    GameObject* copy = Instantiate("Prefabs/Thing", {1, 2}, 90);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
    EXPECT_FLOAT_EQ(copy->transform().position().x, 1);
    EXPECT_FLOAT_EQ(copy->transform().eulerZ(), 90);
    // A name with no registered template gives null instead of an object.
    EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("doomed");
    o->AddComponent<Recorder>();
    Handle<GameObject> handle = o;
    Frames(1);
    log.clear();
    // The hook runs in the render phase, after the frame's updates. The first frame has already
    // passed without it, so the destroy happens in frame 2.
    engine().renderHook = [&] {
        // Destroyed during the frame, still there until the frame ends.
        if (Time::frameCount() == 2) {
            Destroy(handle.get());
            EXPECT_TRUE(handle);
            EXPECT_TRUE(handle->IsDestroying());
        }
    };
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(EngineTest, AComponentDestroyedOnItsOwnLeavesItsObjectWhichGoesOn) {
    GameObject* o = GameObject::Create("o");
    auto* gone = o->AddComponent<Recorder>();
    gone->label = "gone";
    o->AddComponent<Recorder>()->label = "kept";
    Frames(1);
    // Takes the component and not its object, so the sibling Recorder and the object itself must
    // stay.
    Destroy(gone);
    log.clear();
    Frames(2);
    // It goes at the end of the frame.
    const std::vector<std::string> expected = {
        "gone.FixedUpdate", "kept.FixedUpdate", "gone.Update",    "kept.Update",
        "gone.LateUpdate",  "kept.LateUpdate",  "gone.OnDisable", "gone.OnDestroy",
        "kept.FixedUpdate", "kept.Update",      "kept.LateUpdate"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(o->components().size(), 1u);
    EXPECT_EQ(o->GetComponent<Recorder>()->label, "kept");
}

TEST_F(EngineTest, DelayedDestroyWaitsForItsTime) {
    Handle<GameObject> o = GameObject::Create("later");
    Destroy(o.get(), 0.5f);
    // At 60 frames a second 0.5 s is 30 frames: the object is there after 29 and gone after the
    // 30th.
    Frames(29);
    EXPECT_TRUE(o);
    Frames(1);
    EXPECT_FALSE(o);
}

TEST_F(EngineTest, HandlesReadNoneAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject* a = GameObject::Create("a");
    Handle<GameObject> stale = a;
    Handle<Recorder> staleComponent = a->AddComponent<Recorder>();
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(stale);
    EXPECT_FALSE(staleComponent);
    // New objects take the freed slots; the old handles must not see them.
    GameObject* b = GameObject::Create("b");
    // Fills a component slot as well, so both kinds of handle are tried against a reused slot. A
    // handle that compared the slot alone would now read the new object.
    b->AddComponent<Recorder>();
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_FALSE(staleComponent);
    EXPECT_TRUE(Handle<GameObject>(b));
}

TEST_F(EngineTest, DestroyingAParentRemovesItsSubtree) {
    GameObject* parent = GameObject::Create("parent");
    Handle<GameObject> child = GameObject::Create("child", &parent->transform());
    Destroy(parent);
    Frames(1);
    EXPECT_FALSE(child);
}

TEST_F(EngineTest, FindsReturnCreationOrderAndSkipInactiveObjects) {
    std::vector<GameObject*> made;
    for (const char* n : {"x", "y", "x", "z"}) {
        made.push_back(GameObject::Create(n));
        made.back()->SetTag("Ball");
        made.back()->AddComponent<Recorder>();
    }
    // Leaves the tag's list and joins it again, which would put the object last if the list were
    // kept in order of tagging.
    made[2]->SetTag("Untagged");
    made[2]->SetTag("Ball");  // re-tagging keeps creation order
    EXPECT_EQ(GameObject::Find("x"), made[0]);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ball"), made);
    made[0]->SetActive(false);
    EXPECT_EQ(GameObject::Find("x"), made[2]);
    EXPECT_EQ(GameObject::FindWithTag("Ball"), made[1]);
    const auto recorders = FindObjectsOfType<Recorder>();
    // Four components were made, and the one on the inactive made[0] is skipped; passing true
    // below counts it again.
    ASSERT_EQ(recorders.size(), 3u);
    EXPECT_EQ(&recorders[0]->gameObject(), made[1]);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 4u);
}

TEST_F(EngineTest, RetaggingManyInAnyOrderKeepsEveryListInCreationOrder) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 9; ++i) {
        made.push_back(GameObject::Create("o" + std::to_string(i)));
        made.back()->SetTag("Ball");
    }
    // Neither rising nor falling, so a list that merely appends or prepends ends up in the wrong
    // order. Objects 1, 3, 4 and 6 keep the old tag.
    for (int i : {7, 2, 5, 0, 8}) made[i]->SetTag("Destroy");
    made[5]->SetTag("Destroy");  // the same tag again changes nothing
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ball"),
              (std::vector<GameObject*>{made[1], made[3], made[4], made[6]}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Destroy"),
              (std::vector<GameObject*>{made[0], made[2], made[5], made[7], made[8]}));
    // Returns to the middle of the list, between 1 and 3, not to its end.
    made[2]->SetTag("Ball");
    made[8]->SetTag("Untagged");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ball"),
              (std::vector<GameObject*>{made[1], made[2], made[3], made[4], made[6]}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Destroy"),
              (std::vector<GameObject*>{made[0], made[5], made[7]}));
}

class Counter final : public Component {
  public:
    int ticks = 0;
    // Adds one per frame from the first frame after the start; the part before the first wait
    // counts nothing.
    Sequence Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Sequence WaitThenNote(float seconds) {
        co_await WaitForSeconds(seconds);
        Note("waited");
    }
};

TEST_F(EngineTest, SequenceEndsWithItsOwnerAndNeverResumesOnIt) {
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<Counter>();
    Coroutine co = c->StartCoroutine(c->Tick());
    // Each frame resumes the sequence once, so three frames give three ticks.
    Frames(3);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(co.running());
    Destroy(o);
    Frames(5);  // would touch freed memory under the sanitizer if resumed
    // The component is freed by now, so c must not be read; the Coroutine value can still be
    // asked.
    EXPECT_FALSE(co.running());
}

TEST_F(EngineTest, WaitForSecondsResumesOnTheFrameItsTimeIsReached) {
    auto* c = GameObject::Create("o")->AddComponent<Counter>();
    c->StartCoroutine(c->WaitThenNote(0.5f));
    Frames(29);
    // Tests for an empty log first, because back() on an empty vector is undefined.
    EXPECT_TRUE(log.empty() || log.back() != "waited");
    Frames(1);
    EXPECT_EQ(log.back(), "waited");
}

class Chain final : public Component {
  public:
    int finished = 0;
    static Sequence Immediate() { co_return; }
    // Every level adds one, level 0 included, so Deep(20000) adds 20001.
    Sequence Deep(int depth) {
        if (depth > 0) co_await Deep(depth - 1);
        ++finished;
    }
    // Awaits n sequences that finish without suspending, one after another, and adds one at the
    // end.
    Sequence Many(int n) {
        for (int i = 0; i < n; ++i) co_await Immediate();
        ++finished;
    }
    Sequence Failing() {
        // Waits first, so the exception comes out when the engine resumes the sequence in a frame,
        // not out of the StartCoroutine call.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

TEST_F(EngineTest, LongChainsOfFinishedSequencesDoNotGrowTheStack) {
    auto* c = GameObject::Create("o")->AddComponent<Chain>();
    // Nothing here waits for a frame, so both chains finish inside StartCoroutine. A finished
    // child has to hand control back without leaving a stack frame behind, or this many would
    // overflow the stack.
    c->StartCoroutine(c->Many(200000));
    c->StartCoroutine(c->Deep(20000));
    EXPECT_EQ(c->finished, 1 + 20001);
}

TEST_F(EngineTest, AFailingSequenceEndsAndPlayGoesOn) {
    auto* c = GameObject::Create("o")->AddComponent<Chain>();
    Coroutine co = c->StartCoroutine(c->Failing());
    // The first frame resumes the sequence and it throws; the second shows that the engine still
    // steps afterwards.
    Frames(2);
    EXPECT_FALSE(co.running());
}

TEST_F(EngineTest, ConditionWaitsAndStoppedSequences) {
    auto* c = GameObject::Create("o")->AddComponent<Counter>();
    bool open = false;
    int passed = 0;
    // A coroutine lambda reads its captures from the lambda object, not from the coroutine's own
    // frame. It is therefore kept in a named local that outlives the sequence, not called as a
    // temporary.
    auto gate = [&]() -> Sequence {
        co_await WaitUntil([&] { return open; });
        ++passed;
        co_await WaitWhile([&] { return open; });
        ++passed;
    };
    c->StartCoroutine(gate());
    Frames(3);
    EXPECT_EQ(passed, 0);
    open = true;
    Frames(1);
    EXPECT_EQ(passed, 1);
    open = false;
    Frames(1);
    EXPECT_EQ(passed, 2);

    Coroutine ticking = c->StartCoroutine(c->Tick());
    Frames(2);
    // The two ticks counted so far must be the last, though the owner lives on and two more frames
    // pass.
    c->StopCoroutine(ticking);
    Frames(2);
    EXPECT_EQ(c->ticks, 2);
}

TEST_F(EngineTest, ScenesReplaceObjectsButKeepThoseMarkedToSurvive) {
    std::vector<std::string> events;
    engine().RegisterScene("one", [] { GameObject::Create("fromOne"); });
    engine().RegisterScene("two", [] { GameObject::Create("fromTwo"); });
    engine().activeSceneChanged.Subscribe([&](const std::string& a, const std::string& b) {
        events.push_back("changed " + a + "->" + b);
    });
    engine().sceneLoaded.Subscribe([&](const std::string& s) { events.push_back("loaded " + s); });
    ASSERT_TRUE(Load("one"));
    GameObject* keeper = GameObject::Create("keeper");
    // The keeper is made while scene one is active and would go with it; this mark carries it into
    // scene two.
    DontDestroyOnLoad(keeper);
    engine().LoadScene("two");
    EXPECT_NE(Find("fromOne"), nullptr);  // the load waits for the end of the frame
    Frames(1);
    EXPECT_EQ(Find("fromOne"), nullptr);
    EXPECT_NE(Find("fromTwo"), nullptr);
    EXPECT_NE(Find("keeper"), nullptr);
    EXPECT_EQ(engine().activeSceneName(), "two");
    // For each load the change of scene is announced before the scene is reported loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"changed ->one", "loaded one", "changed one->two",
                                                "loaded two"}));
    EXPECT_FALSE(Load("nowhere"));
}

/// Calls `act` from one place inside the frame: a hook, a sequence or a removal.
class InsideTheFrame final : public Component {
  public:
    enum class Where { FixedUpdate, Update, Sequence, OnDestroy };
    Where where = Where::Update;
    std::function<void()> act;
    // Starts the sequence only when it is the chosen place, since the other places are reached
    // through the engine's own hooks.
    void Start() override {
        if (where == Where::Sequence) StartCoroutine(Later());
    }
    void FixedUpdate() override { Run(Where::FixedUpdate); }
    void Update() override { Run(Where::Update); }
    void OnDestroy() override { Run(Where::OnDestroy); }

  private:
    Sequence Later() {
        co_await NextFrame();
        Run(Where::Sequence);
    }
    void Run(Where at) {
        // Empties act before calling it, so a hook that comes round every frame fires it once. The
        // function taken out lives until the call ends, even if the call affects this component.
        if (at == where && act) std::exchange(act, nullptr)();
    }
};

TEST_F(EngineTest, ASceneLoadOrResetFromInsideTheFrameIsDeferredOrRefused) {
    engine().RegisterScene("one", [] { GameObject::Create("fromOne")->AddComponent<Recorder>(); });
    engine().RegisterScene("two", [] { GameObject::Create("fromTwo"); });
    std::vector<std::string> errors;
    // In front of :: only namespaces and types are looked up, so this is the log namespace and not
    // the fixture's vector of the same name. The sink keeps error lines alone, as each case must
    // report exactly one.
    log::SetSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error) errors.emplace_back(line);
    });
    using Where = InsideTheFrame::Where;
    for (const Where where :
         {Where::FixedUpdate, Where::Update, Where::Sequence, Where::OnDestroy}) {
        SCOPED_TRACE(static_cast<int>(where));
        for (const bool reset : {false, true}) {
            // Loading the scene afresh gives each of the eight cases the same starting point.
            ASSERT_TRUE(Load("one"));
            errors.clear();
            GameObject* host = GameObject::Create("host");
            auto* inside = host->AddComponent<InsideTheFrame>();
            inside->where = where;
            inside->act = [this, reset] {
                if (reset)
                    engine().Reset();
                else
                    EXPECT_TRUE(engine().LoadSceneImmediately("two"));
                // The walk goes on over objects that must still be there.
                EXPECT_NE(Find("fromOne"), nullptr);
            };
            // Queued before the first frame, so OnDestroy runs during the removals at the end of
            // that frame.
            if (where == Where::OnDestroy) Destroy(host);
            Frames(3);
            ASSERT_EQ(errors.size(), 1u) << "reset " << reset;
            EXPECT_NE(errors[0].find(reset ? "Reset" : "LoadSceneImmediately"), std::string::npos);
            // A reset is refused and scene one stays, while an immediate load is put off until the
            // walk is over and then goes ahead. Both log an error naming the call.
            EXPECT_EQ(engine().activeSceneName(), reset ? "one" : "two");
            EXPECT_EQ(Find("fromOne") != nullptr, reset);
        }
    }
    // The sink refers to the local errors vector, so it is taken out before that vector goes.
    log::SetSink({});
    EXPECT_FALSE(engine().walking());
    engine().Reset();
    EXPECT_EQ(engine().objectCount(), 0u) << "outside the frame a reset goes ahead";
}

#ifndef NDEBUG
TEST(HandleDeathTest, DereferencingAHandleThatReadsNoneStops) {
    // The threadsafe style runs the test binary anew for the dying statement instead of going on
    // from a plain fork, which matters when the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::Get().Reset();
    Handle<GameObject> gone = GameObject::Create("gone");
    Destroy(gone.get());
    Engine::Get().Step();
    ASSERT_FALSE(gone);
    EXPECT_DEATH((void)gone->name(), "a handle that reads none");
    Engine::Get().Reset();
}
#endif

TEST(Transform, WorldPlaceFollowsAMovedAndTurnedParent) {
    Engine::Get().Reset();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    parent->transform().SetPosition({0, 2});
    parent->transform().SetEulerZ(90);
    // The child's (1, 0) turned by 90 degrees is (0, 1), and the parent's (0, 2) added gives (0,
    // 3).
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(child->transform().eulerZ(), 90, 1e-5);
    // Re-parenting keeps the world place by default.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 3, 1e-5);
    EXPECT_NEAR(child->transform().localEulerZ(), 90, 1e-5);
    Engine::Get().Reset();
}

TEST_F(EngineTest, MakeRootsLeavesEachWorldPlaceAsSetParentDoes) {
    // Two copies of one hierarchy: a turned, scaled parent under a moved grandparent, its
    // children, and a grandchild. One copy is taken apart by SetParent, the other at once.
    struct Copy {
        GameObject *top, *parent, *a, *b, *c, *grandchild;
    };
    const auto build = [] {
        Copy k;
        k.top = GameObject::Create("top");
        k.top->transform().SetPosition({0.25f, -3.5f, 1});
        k.top->transform().SetEulerZ(-17);
        k.parent = GameObject::Create("parent", &k.top->transform());
        k.parent->transform().SetLocalPosition({1.1f, 2.3f, 0});
        k.parent->transform().SetLocalEulerZ(33);
        k.parent->transform().SetLocalScale({0.7f, 1.3f, 1});
        k.a = GameObject::Create("a", &k.parent->transform());
        k.b = GameObject::Create("b", &k.parent->transform());
        k.c = GameObject::Create("c", &k.parent->transform());
        k.grandchild = GameObject::Create("g", &k.c->transform());
        float i = 1;
        // Each object gets its own place, turn and scale, so a mix-up between them shows. For a, i
        // is 1: (0.3, -0.45), 11 degrees, scale 1.1; for the grandchild, i is 4: (1.2, -1.8), 44
        // degrees, scale 1.4.
        for (GameObject* o : {k.a, k.b, k.c, k.grandchild}) {
            o->transform().SetLocalPosition({0.3f * i, -0.45f * i, 0});
            o->transform().SetLocalEulerZ(11 * i);
            o->transform().SetLocalScale({1 + 0.1f * i, 1, 1});
            i += 1;
        }
        return k;
    };
    const Copy one = build(), all = build();
    // The child c before its own child, a duplicate and an object already a root.
    for (GameObject* o : {one.c, one.grandchild, one.a}) o->transform().SetParent(nullptr);
    std::vector<Transform*> list;
    for (GameObject* o : {all.c, all.grandchild, all.a, all.c, all.top})
        list.push_back(&o->transform());
    Transform::MakeRoots(list);
    // b is detached in neither copy and shows that the objects left out of the list keep their
    // parent and local values.
    for (auto [x, y] : {std::pair{one.a, all.a},
                        {one.c, all.c},
                        {one.grandchild, all.grandchild},
                        {one.b, all.b}}) {
        SCOPED_TRACE(x->name());
        EXPECT_EQ(x->transform().parent() == nullptr, y->transform().parent() == nullptr);
        // Compared exactly, not within a tolerance: the batch call must give the same floats as
        // SetParent called one by one.
        EXPECT_EQ(x->transform().localPosition(), y->transform().localPosition());
        EXPECT_EQ(x->transform().localEulerZ(), y->transform().localEulerZ());
        EXPECT_EQ(x->transform().localScale(), y->transform().localScale());
    }
    EXPECT_EQ(all.parent->transform().children(), std::vector<Transform*>{&all.b->transform()});
    EXPECT_TRUE(all.c->transform().children().empty());
    EXPECT_EQ(all.top->transform().children(), std::vector<Transform*>{&all.parent->transform()});

    // An object under an inactive parent wakes as a root.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* sleeper = GameObject::Create("sleeper", &hidden->transform());
    // Under an inactive parent Awake has not run yet, so the label is in place before the first
    // note.
    sleeper->AddComponent<Recorder>()->label = "s";
    log.clear();
    Transform* roots[] = {&sleeper->transform()};
    Transform::MakeRoots(roots);
    EXPECT_TRUE(sleeper->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST(EventTest, UnsubscribingWhileRaisingIsSafe) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler so that it can capture the token by reference; the value
    // is filled in further down, before the event is raised.
    Event<int>::Token second = 0;
    e.Subscribe([&](int) {
        calls.push_back("first");
        e.Unsubscribe(second);  // removed before its turn: not called
        e.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    Event<int>::Token self = 0;
    self = e.Subscribe([&](int) {
        calls.push_back("self");
        e.Unsubscribe(self);
    });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    // The "late" handler added by the first raise now runs, and the one added during this raise
    // waits for the next. Unsubscribing the second token again does nothing.
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(RandomTest, RangesAndRepeatability) {
    Random::InitState(7);
    std::vector<int> first;
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        // Whole numbers leave out the upper bound, so this gives 3, 4 or 5; the float range below
        // may reach both of its ends.
        const int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives its lower bound back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    for (int v : first) {
        EXPECT_EQ(Random::Range(3, 6), v);
        // The result is dropped, but the draw is needed: the first run took a float after each
        // whole number, and without it the two streams would fall out of step.
        Random::Range(-1.0f, 1.0f);
    }
}

TEST_F(EngineTest, TweenMovesAndCallsBackOnceButNotForAGoneObject) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int doneA = 0, doneB = 0;
    Tween::MoveTo(a, {3, 0},
                  {.time = 0.5f, .ease = EaseType::linear, .onComplete = [&] { ++doneA; }});
    Tween::MoveBy(b, {0, 1}, {.time = 0.5f, .onComplete = [&] { ++doneB; }});
    // Fifteen frames are 0.25 s, half of the linear tween, which puts a at half of 3.
    Frames(15);
    EXPECT_NEAR(a->transform().position().x, 1.5f, 1e-3);
    Destroy(b);
    // Runs well past the 30 frames both tweens take, so a second callback for a, or one for the
    // destroyed b, would be counted.
    Frames(30);
    EXPECT_NEAR(a->transform().position().x, 3, 1e-5);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 0);
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    // Walks the curves by number up to easeInOutElastic, so a curve declared after it would need
    // this bound moved.
    for (int i = 0; i <= static_cast<int>(EaseType::easeInOutElastic); ++i) {
        if (static_cast<EaseType>(i) == EaseType::spring) continue;  // overshoots by design
        EXPECT_NEAR(Ease(static_cast<EaseType>(i), 0), 0, 1e-3) << i;
        EXPECT_NEAR(Ease(static_cast<EaseType>(i), 1), 1, 1e-3) << i;
    }
    EXPECT_EQ(EaseFromName("easeOutBack"), EaseType::easeOutBack);
}

TEST_F(EngineTest, ScriptedPointerShowsDownHeldAndUpInSeparateFrames) {
    std::vector<std::string> seen;
    engine().renderHook = [&] {
        seen.push_back(std::string(Input::GetMouseButtonDown() ? "down" : "") +
                       (Input::GetMouseButton() ? "held" : "") +
                       (Input::GetMouseButtonUp() ? "up" : ""));
    };
    // Both edges are fed before any frame runs. The press shows in the first frame, the release is
    // held over to the second, and the third shows neither.
    Input::FeedPointer({10, 20}, true);
    Input::FeedPointer({10, 20}, false);  // a click within one frame still shows both edges
    Frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"downheld", "up", ""}));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 20);
}

}  // namespace
}  // namespace ark
