#pragma once
// The physics world behind Physics2D, Rigidbody2D and the colliders. Only the physics sources
// include this; Box2D stays out of the public headers.
#include "platform/physics.h"
#include "platform/transform.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ark::physics_internal {

struct BodyRec;

/// An enabled collider's side of the world: one fixture, either on its own static body or on
/// the body of the Rigidbody2D it belongs to.
struct ColliderRec {
    Collider2D* owner = nullptr;
    uint32_t serial = 0;  // creation order of enabled colliders: the tie-breaker everywhere
    size_t index = 0;     // slot in World::colliders
    bool isCircle = false;
    // A box's shape in its body's frame as last built, for exact overlap tests without GJK.
    b2Vec2 boxCenter{0, 0};
    b2Rot boxRotation{0};
    b2Vec2 boxHalf{0, 0};
    BodyRec* attached = nullptr;   // the body the fixture lives on, or nullptr for static
    b2Body* staticBody = nullptr;  // own body while static
    b2Fixture* fixture = nullptr;
    // The inputs of the fixture as last built: pose in world (static) or in the body's frame.
    Vector2 pos{};
    float angleDeg = 0;
    Vector2 scale{1, 1};
    int layer = 0;
    // Ancestors (own transform first, up to the body's) seen when `resolvedBody` was found, to
    // notice a re-parent without searching the hierarchy for bodies at every step. Bodies
    // appearing above or leaving clear it.
    static constexpr int kChainMax = 8;
    std::array<const Transform*, kChainMax> chain{};
    int chainLength = -1;  // -1: unknown or too deep, always search
    BodyRec* resolvedBody = nullptr;
};

/// An enabled Rigidbody2D's body.
struct BodyRec {
    Rigidbody2D* owner = nullptr;
    uint32_t serial = 0;
    size_t index = 0;
    b2Body* body = nullptr;
    // The transform's world pose as last written or read, to notice game code moving it.
    Vector2 syncedPos{};
    float syncedAngleDeg = 0;
    bool massDirty = true;
    // A change that would work the mass out at once left it to the sync (massDirty holds):
    // an impulse before then applies it first.
    bool massDeferred = false;
    bool hasMoveTarget = false;
    Vector2 moveTarget{};
    b2Vec2 velocityBeforeMove{0, 0};
};

/// One touching pair of colliders, from its first contact until its exit has been sent.
struct Pair {
    uint64_t key = 0;          // both serials, the older collider first
    ColliderRec* a = nullptr;  // nulled when that collider leaves the world
    ColliderRec* b = nullptr;
    Handle<Collider2D> ha, hb;
    bool trigger = false;
    bool manual = false;  // found by our own overlap test (no dynamic body involved)
    bool enterSent = false;
    bool ended = false;
    bool done = false;
    uint64_t seenStep = 0;
    // What the contact looked like when it began: points with the normal pointing from a to b.
    std::vector<ContactPoint2D> enterPoints;
    Vector2 enterVelA{}, enterVelB{};
};

class World final : public b2ContactListener, public b2ContactFilter {
  public:
    World();
    ~World() override;

    b2World& b2() { return *world_; }

    // Lifetime of records, called by the components.
    void AddCollider(Collider2D* c);
    /// `sendExits`: deliver OnCollisionExit2D / OnTriggerExit2D for its touching pairs now.
    void RemoveCollider(Collider2D* c, bool sendExits);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb, bool sendExits);
    /// A collider setting changed: rebuild its fixture at the next sync.
    void MarkDirty() { dirty_ = true; }
    /// The body's type changed; Box2D has dropped its contacts.
    void BodyTypeChanged(BodyRec& b);
    void ApplyMass(BodyRec& b);

    /// Brings every body and collider to its object's current transform.
    void SyncAll();
    /// SyncAll, unless nothing can have moved since the last one (same frame and step).
    void SyncForQuery();

    void Step(float dt);
    void Reset();

    /// Sends the exits of pairs that ended outside a step (a collider disabled in Update, say).
    void FlushExits();

    // Layer matrix.
    bool LayersCollide(int a, int b) const { return (collisionMask_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    void ResetLayerMatrix();

    const std::vector<ColliderRec*>& colliders() const { return colliders_; }

    // b2ContactListener / b2ContactFilter. Only record: Box2D forbids changes here.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    static ColliderRec* RecOf(const b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

  private:
    void SyncBodies();
    void SyncCollider(ColliderRec& r);
    BodyRec* ResolveBody(ColliderRec& r);
    void ForgetBodiesBelow(const Transform& t);
    ColliderRec* StaticColliderToAdopt(const Rigidbody2D& rb) const;
    void AdoptStaticBody(ColliderRec& r, BodyRec& b, const b2BodyDef& def);
    void BuildFixture(ColliderRec& r, BodyRec* body);
    void DropFixture(ColliderRec& r);
    void FillShape(ColliderRec& r, b2Shape* shape) const;
    void Compact();
    void TrackManualPairs();
    void BeginPair(ColliderRec* x, ColliderRec* y, bool trigger, bool manual, const b2Contact* c);
    void EndPair(uint64_t key);
    /// Ends every pair of `r`; `silently`: without exits. Unless `keepRecord`, the pairs forget
    /// `r` (it is about to be deleted).
    void DetachPairs(ColliderRec* r, bool silently, bool keepRecord = false);
    void Dispatch(bool staysToo);
    void Deliver(size_t pairIndex, int phase);
    void CompactPairs();

    std::unique_ptr<b2World> world_;
    std::vector<ColliderRec*> colliders_;  // creation order; nullptr holes until compaction
    std::vector<BodyRec*> bodies_;
    size_t colliderHoles_ = 0, bodyHoles_ = 0;
    uint32_t nextSerial_ = 1;
    bool dirty_ = true;
    uint64_t syncedFrame_ = ~0ull;
    bool inStep_ = false;
    bool dispatching_ = false;
    std::vector<Pair> pairs_;                         // in order of first contact
    std::unordered_map<uint64_t, size_t> livePairs_;  // key -> index of the pair not ended
    uint64_t stepCount_ = 0;
    std::array<uint32_t, 32> collisionMask_{};
};

World& world();

// The physics components by their kind bits: dynamic_cast on every component of an object is
// the dearest part of a body's arrival when hundreds of balls start falling at once.
inline Rigidbody2D* AsRigidbody(Component* c) {
    return c->kinds() & component_kind::kRigidbody2D ? static_cast<Rigidbody2D*>(c) : nullptr;
}
inline Collider2D* AsCollider(Component* c) {
    return c->kinds() & component_kind::kCollider2D ? static_cast<Collider2D*>(c) : nullptr;
}

/// An object's world position, z-rotation (degrees) and scale.
struct WorldPose {
    Vector2 pos;
    float angleDeg;
    Vector2 scale;
};
WorldPose PoseOf(const Transform& t);

}  // namespace ark::physics_internal
