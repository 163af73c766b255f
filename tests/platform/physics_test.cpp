// The physics behaviour the game's balls, grid cells and walls rely on.
#include "platform/physics.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ark {
namespace {

// Layer numbers, as SetLayer and IgnoreLayerCollision take them. Queries take a bit mask instead,
// so a layer must be shifted first: 1 << kBall.
constexpr int kBall = 9, kMesh = 10;

/// Writes every contact callback it gets as "<object>:<kind>:<other object>", to its own list
/// and to a journal shared by all.
class ContactLog final : public Component {
  public:
    // May stay null, in which case only heard is filled. The log does not own the vector, which
    // must outlive the component.
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> heard;
    std::vector<Collision2D> enters;  // copies of what OnCollisionEnter2D received
    // Called after the line is recorded, still inside the engine's contact callback, so a handler
    // that disables or destroys objects does it in the middle of the dispatch.
    std::function<void(const std::string& kind)> onEvent;

    void OnCollisionEnter2D(const Collision2D& c) override {
        // The collision arrives by reference, and the tests read it after the frames have run,
        // hence the copy.
        enters.push_back(c);
        Note("enter", c.collider);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("stay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c.collider); }
    void OnTriggerEnter2D(Collider2D* other) override { Note("trigger-enter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Note("trigger-stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("trigger-exit", other); }

    // The colons on both sides keep the kinds apart: ":enter:" is found in "ball:enter:floor" but
    // not in "ball:trigger-enter:box1", where a dash stands before "enter".
    int Count(const std::string& kind) const {
        const std::string tail = ":" + kind + ":";
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](auto& e) {
            return e.find(tail) != std::string::npos;
        }));
    }

  private:
    // The line is built and stored before onEvent runs, so a handler that destroys either object
    // cannot cost the log its entry or leave the names to be read too late.
    void Note(const char* kind, Collider2D* other) {
        const std::string line = name() + ":" + kind + ":" + other->gameObject().name();
        heard.push_back(line);
        if (journal) journal->push_back(line);
        if (onEvent) onEvent(kind);
    }
};

// Builds the small worlds the tests need and turns query results into names that can be compared.
// Tests that loop over cases call Engine::Get().Reset() for a fresh world and then build their
// objects anew, so no object pointer may be carried from one case to the next.
class PhysicsTest : public test::EngineFixture {
  protected:
    // Adds no body, so the box is a static collider until a test gives it a Rigidbody2D.
    GameObject* Box(const std::string& name, Vector2 pos, Vector2 size, int layer = 0,
                    Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    // The body is dynamic and falls under gravity from the first step unless the test changes its
    // type or its gravity scale.
    GameObject* Ball(const std::string& name, Vector2 pos, float radius = 0.5f, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        o->AddComponent<Rigidbody2D>();
        return o;
    }
    // Each call adds another log. An object with two logs writes each contact to the journal
    // twice, which some tests count on.
    ContactLog* Log(GameObject* o) {
        auto* l = o->AddComponent<ContactLog>();
        l->journal = &journal;
        return l;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (Collider2D* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
    // No collider gives an empty list, so a query that finds nothing compares equal to {}. The
    // RaycastHit2D overload below relies on this for a miss.
    static std::vector<std::string> Names(Collider2D* c) {
        return c ? std::vector<std::string>{c->gameObject().name()} : std::vector<std::string>{};
    }
    static std::vector<std::string> Names(const RaycastHit2D& h) { return Names(h.collider); }
    // Reads gameObject() without a check, so the list must hold real hits and no empty one.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }

    // Owned by the fixture: the objects are torn down after the test body, and their exit
    // callbacks still write here.
    std::vector<std::string> journal;
};

TEST_F(PhysicsTest, QueriesHonourLayerMasksTriggersAndSortByDistance) {
    // Boxes along +x, made out of distance order so that sorting shows.
    Box("b6", {6, 0}, {1, 1}, kMesh);
    Box("b2", {2, 0}, {1, 1});
    Box("b8", {8, 0}, {1, 1}, kBall);
    Box("b4", {4, 0}, {1, 1}, kBall);
    Box("trigger", {10, 0}, {1, 1})->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // A box turned 45 degrees: its bounding box reaches (3.7, 4.7), the shape does not.
    Box("diamond", {3, 4}, {1, 1})->transform().SetEulerZ(45);
    const int all = LayerMask::Everything, balls = 1 << kBall, mesh = 1 << kMesh;

    struct Case {
        const char* name;
        std::function<std::vector<std::string>()> run;
        std::vector<std::string> expected;
    };
    // Each query is a lambda so that it runs in the loop below, under its own trace name. Along
    // the x axis the boxes' near faces are at 1.5, 3.5, 5.5, 7.5 and 9.5.
    const Case cases[] = {
        {"ray: every hit, nearest first",
         [&] {
             return Names(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity, all));
         },
         {"b2", "b4", "b6", "b8", "trigger"}},
        {"ray: direction need not be normalised",
         [&] {
             // The length is in world units whatever the direction's size: 5 reaches b4 at 3.5 and
             // stops short of b6 at 5.5. Multiplied by the direction it would be 25 and take in
             // the whole row.
             return Names(Physics2D::RaycastAll({0, 0}, {5, 0}, 5, all));
         },
         {"b2", "b4"}},
        {"ray: only the masked layer",
         [&] {
             return Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, balls));
         },
         {"b4", "b8"}},
        {"ray: length stops it",
         [&] {
             return Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 3.6f, all));
         },
         {"b2", "b4"}},
        {"ray: first hit on a layer",
         [&] {
             return Names(Physics2D::Raycast({0, 0}, {1, 0}, 20, mesh));
         },
         {"b6"}},
        {"segment backwards: nearest to its start first",
         [&] {
             // The start at x = 9 lies in the gap between b8, which ends at 8.5, and the trigger,
             // which begins at 9.5, so the trigger is not among the hits.
             return Names(Physics2D::LinecastAll({9, 0}, {0, 0}, all));
         },
         {"b8", "b6", "b4", "b2"}},
        {"segment: masked",
         [&] {
             return Names(Physics2D::LinecastAll({9, 0}, {0, 0}, ~balls));
         },
         {"b6", "b2"}},
        {"circle: both neighbours",
         [&] {
             // The faces at 4.5 and 5.5 are both 0.5 from the centre, within the radius of 0.6.
             // Distance cannot order this tie, and the expected list has b6, which was made first,
             // ahead of b4.
             return Names(Physics2D::OverlapCircleAll({5, 0}, 0.6f, all));
         },
         {"b6", "b4"}},
        {"circle: masked",
         [&] {
             return Names(Physics2D::OverlapCircleAll({5, 0}, 0.6f, mesh));
         },
         {"b6"}},
        {"circle: a gap narrower than the bounding boxes' margins",
         [&] {
             // The faces of b2 and b4 are at 2.5 and 3.5, so a radius of 0.45 leaves 0.05 free on
             // each side.
             return Names(Physics2D::OverlapCircleAll({3, 0}, 0.45f, all));
         },
         {}},
        {"circle: inside the turned box's bounding box but off its shape",
         [&] {
             // The diamond covers the points whose x and y offsets from its centre add up to at
             // most 0.707. Here they add up to 1.2, which puts the circle's centre about 0.35 from
             // the edge, more than its radius of 0.1.
             return Names(Physics2D::OverlapCircleAll({3.6f, 4.6f}, 0.1f, all));
         },
         {}},
        {"circle: on the turned box's corner",
         [&] {
             // Straight above the diamond's centre the shape reaches up to 4.707, so this circle
             // meets it although it is as high as the one before.
             return Names(Physics2D::OverlapCircleAll({3, 4.6f}, 0.1f, all));
         },
         {"diamond"}},
        {"point",
         [&] {
             return Names(Physics2D::OverlapPoint({8.2f, 0.3f}, all));
         },
         {"b8"}},
        {"point: masked out",
         [&] {
             return Names(Physics2D::OverlapPoint({8.2f, 0.3f}, mesh));
         },
         {}},
        {"segment: first hit",
         [&] {
             return Names(Physics2D::Linecast({9, 0}, {0, 0}, mesh));
         },
         {"b6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }

    const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, all);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4f);
    // The fraction is the distance over the ray's length: 3.5 of 20 is 0.175.
    EXPECT_NEAR(hits[1].fraction, 3.5f / 20, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 3.5f, 1e-4f);
    EXPECT_EQ(hits[1].normal, Vector2(-1, 0));

    // A class-wide switch, so it is turned off only after the queries that expect to see the
    // trigger.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, all)),
              (std::vector<std::string>{"b2", "b4", "b6", "b8"}));
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
}

TEST_F(PhysicsTest, RayStartingInsideAColliderHitsItAtZero) {
    struct Case {
        const char* name;
        bool circle;
    };
    for (const Case c : {Case{"box", false}, Case{"circle", true}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        GameObject* inside = GameObject::Create("inside");
        inside->transform().SetPosition({1, 1});
        if (c.circle)
            inside->AddComponent<CircleCollider2D>()->SetRadius(1);
        else
            inside->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        Box("beyond", {5, 1.2f}, {1, 1});

        // Inside both shapes: the box spans 0 to 2 on each axis, and the point is about 0.36 from
        // the centre of the circle of radius 1. The near face of the box beyond is at 4.5, hence
        // the distance of 4.5 - 1.3 = 3.2 below.
        const Vector2 origin{1.3f, 1.2f};
        const auto all = Physics2D::RaycastAll(origin, {1, 0}, 10);
        ASSERT_EQ(Names(all), (std::vector<std::string>{"inside", "beyond"}));
        EXPECT_EQ(all[0].distance, 0);
        EXPECT_EQ(all[0].point, origin);
        EXPECT_NEAR(all[1].distance, 3.2f, 1e-4f);

        // Another direction, and no length given: a ray that starts inside reports zero distance
        // whichever way it points.
        const RaycastHit2D first = Physics2D::Raycast(origin, {0, -1});
        ASSERT_TRUE(first);
        EXPECT_EQ(first.gameObject()->name(), "inside");
        EXPECT_EQ(first.distance, 0);
        // The segment ends at the centre of the box beyond, past its near face, so it must find
        // the same two.
        EXPECT_EQ(Names(Physics2D::LinecastAll(origin, {5, 1.2f})), Names(all));
    }
}

TEST_F(PhysicsTest, RayTargetsFindExactlyWhatTheWorldsRaysFind) {
    // A field like the game's: rows of boxes, some turned, some on another layer, a trigger,
    // balls with bodies, and a parent that moved its children.
    GameObject* grid = GameObject::Create("grid");
    grid->transform().SetPosition({0.3f, -0.2f});
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col) {
            const std::string name = "cell" + std::to_string(row) + "_" + std::to_string(col);
            // Every fifth cell, counted row by row, is on the mesh layer and the others are on the
            // ball layer, so each mask below finds some cells and passes over others.
            GameObject* cell = Box(name, {col * 0.7f + (row % 2) * 0.35f, row * 0.6f},
                                   {0.65f, 0.65f}, (row * 8 + col) % 5 == 0 ? kMesh : kBall);
            cell->transform().SetParent(&grid->transform(), true);
            if (col % 3 == 1) cell->transform().SetEulerZ(15.0f * row);
        }
    Box("trigger", {2, 5}, {1, 0.3f}, kBall)->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Ball("ball", {1.2f, -1.5f}, 0.4f, kBall)->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Ball("other", {4, -1.5f}, 0.4f, kMesh)->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // No frame runs in this test, so this call is what brings the moved grid and the turned cells
    // into the physics world. It has to come before RayTargets is built and before the first
    // raycast.
    Physics2D::SyncTransforms();

    // Compares floats exactly and in order, with no tolerance: RayTargets has to give the very
    // numbers the world's raycast gives, not close ones. Single results are wrapped in one-element
    // lists below, so two misses must match in their fields as well.
    const auto same = [](const std::vector<RaycastHit2D>& a, const std::vector<RaycastHit2D>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].collider != b[i].collider || a[i].distance != b[i].distance ||
                a[i].point != b[i].point || a[i].normal != b[i].normal ||
                a[i].fraction != b[i].fraction)
                return false;
        return true;
    };
    // The fixed seed makes a failing ray come up again on the next run. The generator is shared by
    // the three masks, so each mask gets different rays.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-2, 7), y(-3, 6), turn(0, 6.2832f);
    int hit = 0;
    for (const int mask : {1 << kBall, 1 << kMesh, LayerMask::Everything}) {
        const RayTargets targets(mask);
        for (int i = 0; i < 400; ++i) {
            // Lengths: short, across the field, far, none, and infinite; every tenth ray
            // starts on a box's centre (inside it).
            const float lengths[] = {0.8f, 6, 10000, 0, Physics2D::kInfinity};
            // A ray with i % 10 == 3 also has i % 5 == 3, so the rays started at a cell are the
            // ones with length 0.
            const float length = lengths[i % 5];
            Vector2 origin{x(random), y(random)};
            // Cell 2_2 was placed at (1.4, 1.2); adding the grid's offset of (0.3, -0.2) gives
            // (1.7, 1.0).
            if (i % 10 == 3) origin = {2 * 0.7f + 0.3f, 2 * 0.6f - 0.2f};
            const float a = turn(random);
            // Three units long on purpose, so that both sides have to cope with a direction that
            // is not normalised.
            const Vector2 dir{std::cos(a) * 3, std::sin(a) * 3};
            SCOPED_TRACE(testing::Message() << "mask " << mask << ", ray " << i);
            const auto all = Physics2D::RaycastAll(origin, dir, length, mask);
            EXPECT_TRUE(same(targets.RaycastAll(origin, dir, length), all));
            const RaycastHit2D first = Physics2D::Raycast(origin, dir, length, mask);
            EXPECT_TRUE(same({targets.Raycast(origin, dir, length)}, {first}));
            hit += first ? 1 : 0;
        }
    }
    // Guards against a run that compares little but misses: there are 3 * 400 = 1200 rays, and
    // more than a quarter of them must hit something.
    EXPECT_GT(hit, 300) << "most rays cross the field";
}

TEST_F(PhysicsTest, MovingCircleTriggersEachBoxOfARowOnceEach) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float speed;
    };
    for (const Case c : {Case{"kinematic", RigidbodyType2D::Kinematic, 6},
                         Case{"dynamic shot", RigidbodyType2D::Dynamic, 18}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        // Cleared after the Reset, because taking down the previous case's objects can still write
        // exits to the journal.
        journal.clear();
        std::vector<ContactLog*> boxes;
        for (int i = 1; i <= 5; ++i)
            boxes.push_back(Log(Box("box" + std::to_string(i), {2.0f * i, 0}, {1, 1})));
        GameObject* ball = Ball("ball", {0, 0}, 0.3f);
        ball->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetBodyType(c.type);
        rb->SetGravityScale(0);
        rb->SetVelocity({c.speed, 0});
        ContactLog* ballLog = Log(ball);

        // Enough frames for about 13 units at either speed. At 18 units a second that is 43 frames
        // of 0.3 units, or 12.9. The ball is clear of the last box once its centre passes 10 + 0.5
        // + 0.3 = 10.8.
        Frames(static_cast<int>(13.0f / c.speed * 60));
        ASSERT_GT(ball->transform().position().x, 11);

        std::vector<std::string> passes;
        // rfind with position 0 matches only at the start of the line, so this keeps the ball's
        // own enters and exits and drops the stays and the lines of the boxes.
        for (const auto& e : journal)
            if (e.rfind("ball:trigger-enter", 0) == 0 || e.rfind("ball:trigger-exit", 0) == 0)
                passes.push_back(e);
        // Enter and exit alternate strictly because the gap between two boxes is 1 unit and the
        // ball is only 0.6 across: it leaves one box before it meets the next.
        const std::vector<std::string> expected = {
            "ball:trigger-enter:box1", "ball:trigger-exit:box1",  "ball:trigger-enter:box2",
            "ball:trigger-exit:box2",  "ball:trigger-enter:box3", "ball:trigger-exit:box3",
            "ball:trigger-enter:box4", "ball:trigger-exit:box4",  "ball:trigger-enter:box5",
            "ball:trigger-exit:box5"};
        EXPECT_EQ(passes, expected);
        for (ContactLog* box : boxes) {
            SCOPED_TRACE(box->name());
            EXPECT_EQ(box->Count("trigger-enter"), 1);
            EXPECT_EQ(box->Count("trigger-exit"), 1);
            EXPECT_GE(box->Count("trigger-stay"), 1);
        }
        EXPECT_EQ(ballLog->Count("enter"), 0) << "a trigger makes no collisions";
    }
}

TEST_F(PhysicsTest, ATriggerContactBeginsInTheStepTheShapesFirstMeet) {
    // A box trigger flying at a box: the enter comes with the first step that leaves them
    // overlapping, for the shapes where that step left them.
    ContactLog* wall = Log(Box("wall", {3, 0}, {1, 1}));
    GameObject* shot = Box("shot", {0, 0}, {0.65f, 0.65f});
    shot->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* rb = shot->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({18, 0});
    const Collider2D& target = *wall->GetComponent<BoxCollider2D>();
    // Stops at the first enter. The shot covers 18 / 60 = 0.3 units a step, so 20 steps are 6
    // units, twice the distance to the wall's centre.
    for (int step = 0; step < 20 && wall->Count("trigger-enter") == 0; ++step) {
        const Vector2 before = shot->transform().position();
        Frames(1);
        const Vector2 after = shot->transform().position();
        const bool meets = Physics2D::BoxTouches(after, {0.65f, 0.65f}, target);
        SCOPED_TRACE(testing::Message() << "step " << step << " at " << after.x);
        // Checked after each step, so an enter that comes a step early fails just as one that
        // comes a step late.
        EXPECT_EQ(wall->Count("trigger-enter"), meets ? 1 : 0);
        if (!meets) continue;
        // The first touch lies on this step's way, where the boxes' faces (and Box2D's skin
        // of 0.01 around each) meet.
        const float f = Physics2D::BoxFirstTouch(before, after, {0.65f, 0.65f}, target);
        // The fraction is measured along this step's way. The faces meet at x = 3 - 0.5 - 0.325 -
        // 0.02 = 2.155; on the step from 2.1 to 2.4 that is (2.155 - 2.1) / 0.3, about 0.18. Zero
        // would mean the boxes already touched before the step.
        ASSERT_GT(f, 0);
        EXPECT_NEAR(before.x + (after.x - before.x) * f, 3 - 0.5f - 0.325f - 0.02f, 1e-3f);
    }
    EXPECT_EQ(wall->Count("trigger-enter"), 1);
    // This sweep passes five units above the wall's centre and never touches it, which is reported
    // as -1, outside the range of a fraction.
    EXPECT_EQ(Physics2D::BoxFirstTouch({0, 5}, {6, 5}, {0.65f, 0.65f}, target), -1);
}

TEST_F(PhysicsTest, StaticCollidersFollowAScrolledAndTurnedParent) {
    // A long thin cell to the right of its grid's origin.
    struct Case {
        const char* name;
        Vector2 gridPos;
        float gridTurn;
        Vector2 inside;  // on the cell's long axis at its new place
        Vector2 notInside;
    };
    // The cell spans x from 1 to 3 in its grid. Turned by 90 degrees about the grid's origin, its
    // centre goes from (2, 0) to (0, 2) and it spans y from 1 to 3, so (0, 2.9) is inside. The
    // point (0.9, 2) would be inside only if the cell had moved there without turning. The third
    // row is the same turn shifted by (1, 1).
    const Case moves[] = {
        {"scrolled", {0, 3}, 0, {2.9f, 3}, {2, 0}},
        {"turned", {0, 0}, 90, {0, 2.9f}, {0.9f, 2}},  // turned about the grid, not about itself
        {"scrolled and turned", {1, 1}, 90, {1, 3.9f}, {1.9f, 3}},
    };
    struct Mode {
        const char* name;
        std::function<void()> afterMove;
    };
    // The ways a moved parent can reach the physics world. A frame of 0.001 seconds is far shorter
    // than the 1/60 step, so the second mode shows that queries do not have to wait for a step.
    const Mode modes[] = {
        {"after a physics step", [&] { Frames(1); }},
        {"in a frame without a physics step", [] { Engine::Get().Step(0.001f); }},
        {"in the same frame after SyncTransforms", [] { Physics2D::SyncTransforms(); }},
    };
    for (const Mode& mode : modes) {
        for (const Case& c : moves) {
            SCOPED_TRACE(std::string(mode.name) + ", " + c.name);
            Engine::Get().Reset();
            GameObject* grid = GameObject::Create("grid");
            Box("cell", {2, 0}, {2, 0.2f}, 0, &grid->transform());
            // Puts the cell into the world at its old place first. Without this frame the move
            // would come before the collider had ever been placed, and nothing would have to
            // follow.
            Frames(1);
            ASSERT_NE(Physics2D::OverlapPoint({2.9f, 0}), nullptr);

            grid->transform().SetPosition(c.gridPos);
            grid->transform().SetEulerZ(c.gridTurn);
            mode.afterMove();
            EXPECT_NE(Physics2D::OverlapPoint(c.inside), nullptr);
            EXPECT_EQ(Physics2D::OverlapPoint(c.notInside), nullptr);
            EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), nullptr) << "the old place";
            // Runs along the row where the cell used to be. In all three moves the cell ends up at
            // least one unit above it, so a hit here is something left behind.
            EXPECT_EQ(Physics2D::RaycastAll({-10, 0}, {1, 0}, 20).size(), 0u);
        }
    }
}

TEST_F(PhysicsTest, StaticCollidersMeetBodiesWhereTheirParentHasMovedThem) {
    GameObject* grid = GameObject::Create("grid");
    // Only the cell has a log, so each contact gives a single journal line. The probe is kinematic
    // and has no velocity, which leaves the grid as the one thing that moves.
    Log(Box("cell", {2, 0}, {1, 1}, 0, &grid->transform()));
    GameObject* probe = Ball("probe", {2, 3}, 0.2f);
    probe->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    probe->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Frames(2);
    EXPECT_TRUE(journal.empty());

    grid->transform().SetPosition({0, 3});  // the cell scrolls onto the resting probe
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cell:trigger-enter:probe"}));

    // The turn is about the grid's origin at (0, 3), which carries the cell from (2, 3) to (0, 5),
    // well away from the probe at (2, 3).
    grid->transform().SetEulerZ(90);  // and turns away from it
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cell:trigger-exit:probe"}));
}

TEST_F(PhysicsTest, LayerMatrixStopsContactsAndTriggers) {
    // A ball on layer Ball drops onto a floor; Ball and Mesh may be set to ignore each other.
    struct Case {
        const char* name;
        bool ignore;
        bool floorIsTrigger;
        int floorLayer;
        // One frame leaves the ball still in the air: it has 1 unit to fall, which takes about 27
        // steps. After 40 frames it lies on the floor.
        int actAfterFrames;
        std::function<void(GameObject* floor)> act;
        int enters;
        bool restsOnFloor;
    };
    auto toMesh = [](GameObject* floor) { floor->SetLayer(kMesh); };
    // Names the layers in the opposite order to the call that set the pair, since a pair has no
    // order.
    auto lift = [](GameObject*) { Physics2D::IgnoreLayerCollision(kMesh, kBall, false); };
    const Case cases[] = {
        {"pairs collide by default", false, false, kMesh, 1, nullptr, 1, true},
        {"ignored pair passes through", true, false, kMesh, 1, nullptr, 0, false},
        {"a trigger fires by default", false, true, kMesh, 1, nullptr, 1, false},
        {"ignored pair does not trigger", true, true, kMesh, 1, nullptr, 0, false},
        {"floor moved onto the ignored layer", true, false, 0, 1, toMesh, 0, false},
        {"floor moved onto the ignored layer under the resting ball", true, false, 0, 40, toMesh, 1,
         false},
        {"ignoring lifted", true, false, kMesh, 1, lift, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        // The ignored pairs are shared state, so without the Reset one case would decide the
        // outcome of the next.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kBall, kMesh)) << "Reset restores it";
        if (c.ignore) Physics2D::IgnoreLayerCollision(kBall, kMesh);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(kMesh, kBall), c.ignore);
        GameObject* floor = Box("floor", {0, 0}, {10, 1}, c.floorLayer);
        floor->GetComponent<BoxCollider2D>()->SetIsTrigger(c.floorIsTrigger);
        GameObject* ball = Ball("ball", {0, 2}, 0.5f, kBall);
        ContactLog* log = Log(ball);
        Frames(c.actAfterFrames);
        if (c.act) c.act(floor);
        Frames(60);
        EXPECT_EQ(log->Count(c.floorIsTrigger ? "trigger-enter" : "enter"), c.enters);
        // A ball that rests on the floor is still touching it, so there is no exit yet. Otherwise
        // every enter must have been matched by an exit, including when the floor changes layer
        // under the resting ball.
        EXPECT_EQ(log->Count(c.floorIsTrigger ? "trigger-exit" : "exit"),
                  c.restsOnFloor ? 0 : c.enters);
        // At rest the centre is at 0.5 + 0.5 = 1; a ball that went through is far below 0.9 by
        // now.
        EXPECT_EQ(ball->transform().position().y > 0.9f, c.restsOnFloor)
            << ball->transform().position().y;
    }
}

TEST_F(PhysicsTest, ContactCallbacksReachEveryEnabledComponentOfBothObjects) {
    GameObject* floor = Box("floor", {0, 0}, {10, 1});
    ContactLog* floorA = Log(floor);
    ContactLog* floorB = Log(floor);
    ContactLog* floorOff = Log(floor);
    floorOff->SetEnabled(false);
    GameObject* ball = Ball("ball", {0, 2});
    ContactLog* ballLog = Log(ball);
    auto* ballCollider = ball->GetComponent<CircleCollider2D>();
    auto* floorCollider = floor->GetComponent<BoxCollider2D>();

    Frames(60);
    ASSERT_EQ(ballLog->enters.size(), 1u);
    // Seen from the ball: collider is the other side and otherCollider its own. The floor has no
    // body, so rigidbody is null.
    const Collision2D& atBall = ballLog->enters[0];
    EXPECT_EQ(atBall.collider, floorCollider);
    EXPECT_EQ(atBall.otherCollider, ballCollider);
    EXPECT_EQ(atBall.gameObject, floor);
    EXPECT_EQ(atBall.rigidbody, nullptr);
    // The other side's velocity minus the ball's own. After a fall of 1 unit the ball moves at
    // about -4.4, so it sees +4.4 and the floor sees -4.4.
    EXPECT_GT(atBall.relativeVelocity.y, 3) << "the floor rises toward the falling ball";
    ASSERT_FALSE(atBall.contacts.empty());
    EXPECT_NEAR(atBall.contacts[0].normal.y, 1, 1e-4f) << "from the floor toward the ball";
    EXPECT_NEAR(atBall.contacts[0].point.y, 0.5f, 0.05f);

    // The same contact from the floor's side: the colliders change places, and the velocity and
    // the normal change sign.
    for (ContactLog* at : {floorA, floorB}) {
        ASSERT_EQ(at->enters.size(), 1u);
        const Collision2D& c = at->enters[0];
        EXPECT_EQ(c.collider, ballCollider);
        EXPECT_EQ(c.otherCollider, floorCollider);
        EXPECT_EQ(c.gameObject, ball);
        EXPECT_EQ(c.rigidbody, ball->GetComponent<Rigidbody2D>());
        EXPECT_LT(c.relativeVelocity.y, -3);
        ASSERT_FALSE(c.contacts.empty());
        EXPECT_NEAR(c.contacts[0].normal.y, -1, 1e-4f);
        // The fall takes about 27 of the 60 frames, which leaves some 30 steps of resting contact.
        EXPECT_GT(at->Count("stay"), 10) << "stays every step while resting";
    }
    EXPECT_TRUE(floorOff->enters.empty());
    EXPECT_EQ(floorOff->Count("stay"), 0);
    // Both objects hear of it within the same step, the older object's components first.
    EXPECT_EQ(
        std::vector<std::string>(journal.begin(), journal.begin() + 3),
        (std::vector<std::string>{"floor:enter:ball", "floor:enter:ball", "ball:enter:floor"}));

    ball->transform().SetPosition({0, 5});  // teleported away
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"floor:exit:ball", "floor:exit:ball", "ball:exit:floor"}));
}

TEST_F(PhysicsTest, ColliderLeavingTheWorldWhileTouchingSendsOneExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject* ball, GameObject* floor, ContactLog* floorLog)> act;
    };
    const Case cases[] = {
        {"ball collider disabled",
         [](GameObject* ball, GameObject*, ContactLog*) {
             ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
         }},
        {"ball deactivated",
         [](GameObject* ball, GameObject*, ContactLog*) { ball->SetActive(false); }},
        {"ball destroyed", [](GameObject* ball, GameObject*, ContactLog*) { Destroy(ball); }},
        {"ball collider destroyed",
         [](GameObject* ball, GameObject*, ContactLog*) {
             Destroy(ball->GetComponent<CircleCollider2D>());
         }},
        {"ball body removed (the collider turns static)",
         [](GameObject* ball, GameObject*, ContactLog*) {
             // With its body gone the ball is as static as the floor. Two static colliders do not
             // touch each other, so this too has to end the contact.
             Destroy(ball->GetComponent<Rigidbody2D>());
         }},
        {"floor collider disabled",
         [](GameObject*, GameObject* floor, ContactLog*) {
             floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
         }},
        {"ball collider disabled by a stay callback",
         [](GameObject* ball, GameObject*, ContactLog* floorLog) {
             // The callback keeps a handle and tests it, because it stays installed while the
             // frames run and would otherwise hold a bare pointer to an object that may be gone.
             Handle<GameObject> h(ball);
             floorLog->onEvent = [h](const std::string& kind) {
                 if (kind == "stay" && h) h->GetComponent<CircleCollider2D>()->SetEnabled(false);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        journal.clear();
        GameObject* floor = Box("floor", {0, 0}, {10, 1});
        ContactLog* floorLog = Log(floor);
        GameObject* ball = Ball("ball", {0, 1.2f});
        Frames(60);
        ASSERT_GT(floorLog->Count("stay"), 0) << "resting on the floor";

        // Clears only the shared journal. The log's own list is kept, so the single exit counted
        // below is also the only one since the ball was dropped.
        journal.clear();
        c.act(ball, floor, floorLog);
        Frames(5);
        EXPECT_EQ(floorLog->Count("exit"), 1);
        // Stays before the exit are allowed, since the last case needs one to set it off; the
        // count starts at the exit for that reason.
        const auto exit = std::find(journal.begin(), journal.end(), "floor:exit:ball");
        ASSERT_NE(exit, journal.end());
        EXPECT_EQ(std::count(exit, journal.end(), "floor:stay:ball"), 0)
            << "nothing after the exit";
        // A new enter would mean that the change was handled by putting a fresh shape into the
        // world that touches the floor again.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "floor:enter:ball"), 0);
    }
}

TEST_F(PhysicsTest, DestroyingObjectsInsideCallbacksIsSafe) {
    GameObject* floor = Box("floor", {0, 0}, {10, 1});
    GameObject* ball = Ball("ball", {0, 3});
    // The zone fills y from 0.5 to 1.5, right on top of the floor, so the ball is inside it when
    // it lands and the zone must hear of its destruction as an exit.
    GameObject* zone = Box("zone", {0, 1}, {2, 1});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    ContactLog* zoneLog = Log(zone);
    // Each side destroys both objects when they meet; later listeners still hear of it.
    const Handle<GameObject> hFloor(floor), hBall(ball);
    auto destroyBoth = [hFloor, hBall](const std::string& kind) {
        // The ball's logs hear "trigger-enter" from the zone first. Only the plain "enter" counts,
        // otherwise both objects would be gone before they met.
        if (kind != "enter") return;
        // The handler is installed on both sides and may run a second time, so each handle is
        // tested before its object is destroyed.
        if (hBall) Destroy(hBall.get());
        if (hFloor) Destroy(hFloor.get());
    };
    // On each object the destroying log comes first and a plain one second, so the second line
    // from each side shows that the dispatch goes on after the destruction.
    Log(floor)->onEvent = destroyBoth;
    Log(ball)->onEvent = destroyBoth;
    Log(ball);
    Log(floor);

    // The ball lands after about 38 steps; the loop ends as soon as its handle goes empty.
    for (int i = 0; i < 60 && hBall; ++i) Frames(1);
    EXPECT_FALSE(hBall);
    EXPECT_FALSE(hFloor);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ball:enter:floor"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "floor:enter:ball"), 2);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1) << "the ball left by being destroyed";
    Frames(3);
    // The floor's centre, which the zone does not cover, so an empty answer shows that the floor's
    // shape has left the world.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 1}, 2).size(), 1u) << "only the zone is left";
}

TEST_F(PhysicsTest, ForcesAndImpulsesChangeVelocityByMass) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        ForceMode2D mode;
        Vector2 push;
        Vector2 velocityAfterTwoSteps;
    };
    // With a mass of 2, the impulse of 4 gives a speed of 4 / 2 = 2. The force of 120 gives 120 /
    // 2 / 60 = 1 in the first step and must add nothing in the second.
    const Case cases[] = {
        {"impulse: velocity change times mass",
         RigidbodyType2D::Dynamic,
         ForceMode2D::Impulse,
         {4, 0},
         {2, 0}},
        {"force: over one step only",
         RigidbodyType2D::Dynamic,
         ForceMode2D::Force,
         {120, 0},
         {1, 0}},
        {"kinematic ignores impulses",
         RigidbodyType2D::Kinematic,
         ForceMode2D::Impulse,
         {4, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        auto* rb = Ball("ball", {0, 0})->GetComponent<Rigidbody2D>();
        rb->SetBodyType(c.type);
        rb->SetGravityScale(0);
        rb->SetMass(2);
        Frames(1);
        rb->AddForce(c.push, c.mode);
        Frames(2);
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterTwoSteps.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.velocityAfterTwoSteps.y, 1e-4f);
    }
}

TEST_F(PhysicsTest, AnImpulseRightAfterANewBodyFreezesItsRotationDividesByItsMass) {
    // The box's own mass (density 1, a quarter unit) is not the body's (1): the mass freezing
    // the rotation leaves to the next sync is applied before the impulse.
    GameObject* ball = Box("ball", {0, 4}, {0.5f, 0.5f});
    // Lets the box stand in the world as a static collider before it gets a body.
    Frames(1);
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    Frames(1);
    // Divided by the box's own 0.25 the same impulse would have given 16.
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4f);
}

TEST_F(PhysicsTest, BodiesWriteTheirPoseBackAndFollowTransformMoves) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* ball = Ball("ball", {0, 0});
    ball->transform().SetParent(&holder->transform());
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Frames(60);
    // Box2D integrates velocity first: y = -g dt^2 (1 + 2 + ... + 60).
    EXPECT_NEAR(ball->transform().position().y, -9.81f / 3600 * 1830, 1e-3f);
    // Compared exactly: after a frame the body and the transform hold the same value, not two
    // results of separate sums.
    EXPECT_EQ(rb->position().y, ball->transform().position().y);
    const float speed = rb->velocity().y;

    // Placing the transform moves the body but keeps its velocity. The next step adds gravity to
    // the old speed and then moves the ball by the result, which is what the expected y spells
    // out.
    ball->transform().SetPosition({5, 5});
    Frames(1);
    EXPECT_EQ(ball->transform().position().x, 5);
    EXPECT_NEAR(ball->transform().position().y, 5 + (speed - 9.81f / 60) / 60, 1e-4f);

    holder->transform().SetPosition({10, 0});  // moving a parent carries the body too
    Frames(1);
    EXPECT_NEAR(ball->transform().position().x, 15, 1e-4f);

    // Stops the fall so that only the spin is left: 90 degrees a second for 60 steps is a quarter
    // turn.
    rb->SetGravityScale(0);
    rb->SetVelocity({});
    rb->SetAngularVelocity(90);
    Frames(60);
    EXPECT_NEAR(ball->transform().eulerZ(), 90, 0.01f);
    rb->SetFreezeRotation(true);
    // Asks for the same spin again with the rotation frozen; half a second of it would otherwise
    // take the angle to 135.
    rb->SetAngularVelocity(90);
    Frames(30);
    EXPECT_NEAR(ball->transform().eulerZ(), 90, 0.01f) << "a frozen rotation stays";
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStep) {
    struct Case {
        const char* name;
        Vector2 target;
    };
    // Box2D moves a body at most two units a step; a longer move is a teleport.
    for (const Case c : {Case{"short move", {0.5f, 0.25f}}, Case{"long move", {3, 2}}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        auto* rb = Ball("ball", {0, 0})->GetComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        // A velocity of its own, so the test can tell whether the move replaces it or adds to it.
        rb->SetVelocity({1, 0});
        Frames(1);
        rb->MovePosition(c.target);
        Frames(1);
        // Exactly the target, without the extra 1/60 the body's own velocity would have added.
        // That velocity counts again only from the following step, as the last check shows.
        EXPECT_NEAR(rb->position().x, c.target.x, 1e-4f);
        EXPECT_NEAR(rb->position().y, c.target.y, 1e-4f);
        EXPECT_EQ(rb->velocity(), Vector2(1, 0)) << "its own velocity comes back";
        Frames(1);
        EXPECT_NEAR(rb->position().x, c.target.x + 1.0f / 60, 1e-4f);
    }
}

TEST_F(PhysicsTest, ColliderUnderABodyMovesWithIt) {
    // A ship body with its hull collider one unit below it, however the two came together.
    struct Case {
        const char* name;
        bool bodyFirst;
        bool hullParentedLater;
    };
    const Case cases[] = {
        {"body made first", true, false},
        {"body added above an existing static collider", false, false},
        {"static collider moved under the body", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        GameObject* floor = Box("floor", {0, 0}, {10, 1});
        ContactLog* floorLog = Log(floor);
        GameObject* ship = GameObject::Create("ship");
        ship->transform().SetPosition({0, 3});
        // Null when the body comes later; the body is then added after a frame in which the hull
        // has stood as a static collider.
        Rigidbody2D* rb = c.bodyFirst ? ship->AddComponent<Rigidbody2D>() : nullptr;
        GameObject* hull =
            GameObject::Create("hull", c.hullParentedLater ? nullptr : &ship->transform());
        hull->transform().SetPosition({0, 2});
        auto* hullCollider = hull->AddComponent<CircleCollider2D>();
        Frames(1);
        if (!rb) rb = ship->AddComponent<Rigidbody2D>();
        // The body has already fallen for one frame here, 9.81 / 3600 = 0.0027 units, so the hull
        // hangs slightly less than a unit below it. The 0.02 allowed below covers that.
        if (c.hullParentedLater) hull->transform().SetParent(&ship->transform());
        // Answered at once, before another frame has run.
        EXPECT_EQ(hullCollider->attachedRigidbody(), rb);

        Frames(90);
        // Resting on the hull: the floor's top is at 0.5, the hull's centre a unit below the ship.
        EXPECT_NEAR(ship->transform().position().y, 2.0f, 0.02f);
        ASSERT_EQ(floorLog->enters.size(), 1u);
        EXPECT_EQ(floorLog->enters[0].collider, hullCollider);
        // The contact names the object that carries the collider, while rigidbody is the ship's
        // body above it: the two belong to different objects.
        EXPECT_EQ(floorLog->enters[0].gameObject, hull);
        EXPECT_EQ(floorLog->enters[0].rigidbody, rb);
    }
}

TEST_F(PhysicsTest, BodyAddedBesideAStaticColliderTakesItAlong) {
    // How a grid ball starts to fall: its box has stood as a static collider, then the ball
    // gets a body, a circle and a mass, and must fall, land and weigh as a fresh body would.
    struct Case {
        const char* name;
        Vector2 movedTo;  // where the object is put just before the body arrives
    };
    for (const Case c : {Case{"in place", {0, 4}}, Case{"moved first", {2, 6}}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        GameObject* floor = Box("floor", {0, 0}, {20, 1});
        ContactLog* floorLog = Log(floor);
        GameObject* ball = Box("ball", {0, 4}, {0.5f, 0.5f});
        Frames(1);
        ASSERT_EQ(Names(Physics2D::OverlapPoint({0, 4})), std::vector<std::string>{"ball"});

        // No frame runs between the move and the new body, so the body must take the box from
        // where the transform is now, not from where the static collider last stood.
        ball->transform().SetPosition(c.movedTo);
        auto* rb = ball->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        rb->SetMass(2);
        auto* circle = ball->AddComponent<CircleCollider2D>();
        circle->SetRadius(1);
        // Changes no velocity, but it arrives before any frame has passed since the body, its mass
        // and the circle were set up. The checks below then show that the mass and the fall came
        // out right all the same.
        rb->AddForce({0, 0}, ForceMode2D::Impulse);
        EXPECT_EQ(ball->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
        Frames(1);
        rb->AddForce({6, 0}, ForceMode2D::Impulse);
        Frames(1);
        // 6 / 2 = 3. By now two steps have run since the body was added, hence the two steps of
        // gravity in the next check.
        EXPECT_NEAR(rb->velocity().x, 3, 1e-4f) << "the impulse divides by the body's mass";
        EXPECT_NEAR(rb->velocity().y, -2 * 9.81f / 60, 1e-4f) << "it falls from rest";
        // Takes the sideways speed away again and keeps the fall, so that the ball drops straight
        // down.
        rb->SetVelocity({0, rb->velocity().y});

        Frames(120);
        // Resting on the circle, which reaches further down than the box: the floor's top is
        // at 0.5.
        EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
        // Only the circle, with its radius of 1, gets down to the floor; the box ends 0.25 below
        // the centre and stays clear of it.
        ASSERT_EQ(floorLog->enters.size(), 1u);
        EXPECT_EQ(floorLog->enters[0].collider, circle);
        EXPECT_EQ(floorLog->enters[0].rigidbody, rb);
        EXPECT_TRUE(Names(Physics2D::OverlapPoint(c.movedTo)).empty()) << "nothing stays behind";

        // Without its body the box is static again, where the ball came to rest.
        circle->SetEnabled(false);
        // With the circle off, the box's underside is at about 1.25, well above the floor at 0.5.
        // If a body were still at work, the box would visibly fall during the 30 frames below.
        Destroy(rb);
        Frames(1);
        const Vector2 rest{ball->transform().position().x, ball->transform().position().y};
        Frames(30);
        EXPECT_NEAR(ball->transform().position().y, rest.y, 1e-4f);
        EXPECT_EQ(Names(Physics2D::OverlapPoint(rest)), std::vector<std::string>{"ball"});
    }
}

TEST_F(PhysicsTest, FastBallDoesNotPassThroughAThinWall) {
    struct Case {
        const char* name;
        bool wallMoves;  // a dynamic wall needs the ball swept as a bullet
    };
    for (const Case c : {Case{"static wall", false}, Case{"dynamic wall", true}}) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        // At 70 / 60 = 1.17 units a step the ball would stand at 2.33 and then at 3.5. With a
        // radius of 0.3 it touches the wall, 0.05 thick at x = 3, at neither place, so only a
        // check along the way can stop it.
        GameObject* wall = Box("wall", {3, 0}, {0.05f, 4});
        if (c.wallMoves) {
            auto* wrb = wall->AddComponent<Rigidbody2D>();
            wrb->SetGravityScale(0);
            // Heavy enough that the hit hardly moves it; the check still compares with where the
            // wall is at the end.
            wrb->SetMass(1000);
        }
        GameObject* ball = Ball("ball", {0, 0}, 0.3f);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({70, 0});  // over a unit per step
        // Unhindered, the ball would have gone about 23 units by then.
        Frames(20);
        EXPECT_LT(ball->transform().position().x, wall->transform().position().x);
    }
}

}  // namespace
}  // namespace ark
