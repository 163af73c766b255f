#include "physics_world.h"

#include "guarded_call.h"
#include "physics_state.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "time_state.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace ark::physics_internal {
namespace {

constexpr Vector2 kDefaultGravity{0, -9.81f};
constexpr float kMinExtent = 1e-4f;  // Box2D needs shapes with some area
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMaxMoveTravel = 0.9f * b2_maxTranslation;

enum Phase { kEnter, kStay, kExit };

b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

uint64_t PairKey(const ColliderRec* x, const ColliderRec* y) {
    const uint32_t lo = std::min(x->serial, y->serial), hi = std::max(x->serial, y->serial);
    return (uint64_t{lo} << 32) | hi;
}

Vector2 VelocityOf(const ColliderRec* r) {
    if (!r || !r->attached || !r->attached->body) return {};
    return V(r->attached->body->GetLinearVelocity());
}

/// The contact manifold of two fixtures as they stand, with the normal pointing from a to b.
int CurrentManifold(const ColliderRec& a, const ColliderRec& b, b2WorldManifold& wm) {
    if (!a.fixture || !b.fixture) return 0;
    const b2Shape* sa = a.fixture->GetShape();
    const b2Shape* sb = b.fixture->GetShape();
    const b2Transform& xa = a.fixture->GetBody()->GetTransform();
    const b2Transform& xb = b.fixture->GetBody()->GetTransform();
    b2Manifold m;
    bool flip = false;
    const bool ca = sa->GetType() == b2Shape::e_circle, cb = sb->GetType() == b2Shape::e_circle;
    if (ca && cb) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa,
                         static_cast<const b2CircleShape*>(sb), xb);
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    } else if (!ca && cb) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb);
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    } else if (ca && !cb) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb,
                                  static_cast<const b2CircleShape*>(sa), xa);
        wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
        flip = true;
    } else {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                          static_cast<const b2PolygonShape*>(sb), xb);
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    }
    if (flip) wm.normal = -wm.normal;
    return m.pointCount;
}

/// Calls `f` on every enabled component of the object of `self` while `other` lives.
/// Components added by a callback wait for the next step.
template <class F>
void ForEachListener(Collider2D* self, const Handle<Collider2D>& other, const char* hook, F&& f) {
    const Handle<Collider2D> selfHandle(self);
    const auto& components = self->gameObject().components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        if (!selfHandle || !other) return;
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        detail::GuardedCall(c, hook, [&] { f(c); });
    }
}

}  // namespace

World& world() {
    // Never destroyed: components torn down at program exit still find a live world.
    static World* w = new World;
    return *w;
}

WorldPose PoseOf(const Transform& t) {
    const Vector3 p = t.position();
    const Vector3 s = t.lossyScale();
    return {{p.x, p.y}, t.eulerZ(), {s.x, s.y}};
}

World::World() {
    Reset();
}
World::~World() = default;

void World::Reset() {
    for (ColliderRec* r : colliders_) {
        if (!r) continue;
        r->owner->shapeData = nullptr;
        delete r;
    }
    for (BodyRec* b : bodies_) {
        if (!b) continue;
        b->owner->bodyData = nullptr;
        delete b;
    }
    colliders_.clear();
    bodies_.clear();
    colliderHoles_ = bodyHoles_ = 0;
    pairs_.clear();
    livePairs_.clear();
    world_ = std::make_unique<b2World>(B(kDefaultGravity));
    // Bodies moved only by SetTransform would fall asleep and stop reporting contacts.
    world_->SetAllowSleeping(false);
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    ResetLayerMatrix();
    Physics2D::queriesHitTriggers = true;
    dirty_ = true;
    syncedFrame_ = ~0ull;
    inStep_ = dispatching_ = false;
}

// Records --------------------------------------------------------------------------------------

void World::AddCollider(Collider2D* c) {
    if (c->shapeData) return;
    auto* r = new ColliderRec;
    r->owner = c;
    r->serial = nextSerial_++;
    r->index = colliders_.size();
    r->isCircle = dynamic_cast<CircleCollider2D*>(c) != nullptr;
    colliders_.push_back(r);
    c->shapeData = r;
    c->shapeDirty = true;
    dirty_ = true;
}

void World::RemoveCollider(Collider2D* c, bool sendExits) {
    auto* r = static_cast<ColliderRec*>(c->shapeData);
    if (!r) return;
    DetachPairs(r, !sendExits);
    DropFixture(*r);  // Box2D's own end-contact reports find the pairs already ended
    colliders_[r->index] = nullptr;
    ++colliderHoles_;
    delete r;
    c->shapeData = nullptr;
    dirty_ = true;
    if (sendExits) FlushExits();
}

void World::AddBody(Rigidbody2D* rb) {
    if (rb->bodyData) return;
    auto* b = new BodyRec;
    b->owner = rb;
    b->serial = nextSerial_++;
    b->index = bodies_.size();
    const Transform& t = rb->transform();
    const Vector3 p = t.position();
    b2BodyDef def;
    def.type = rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    def.position = B(p);
    def.angle = t.eulerZ() * kDeg2Rad;
    def.linearVelocity = B(rb->velocity());
    def.angularVelocity = rb->angularVelocity() * kDeg2Rad;
    def.gravityScale = rb->gravityScale();
    def.fixedRotation = rb->freezeRotation();
    // Shot balls move a good part of their size per step: sweep them so they never tunnel.
    def.bullet = !rb->isKinematic();
    def.allowSleep = false;
    if (ColliderRec* own = StaticColliderToAdopt(*rb)) {
        AdoptStaticBody(*own, *b, def);
    } else {
        b->body = world_->CreateBody(&def);
    }
    b->syncedPos = {p.x, p.y};
    b->syncedAngleDeg = t.eulerZ();
    bodies_.push_back(b);
    rb->bodyData = b;
    ForgetBodiesBelow(rb->transform());
    dirty_ = true;
}

ColliderRec* World::StaticColliderToAdopt(const Rigidbody2D& rb) const {
    // The oldest static collider on the body's own object: the one a rebuild would put on the
    // body first. Another body on the object would claim the colliders instead.
    ColliderRec* oldest = nullptr;
    for (const auto& c : rb.gameObject().components()) {
        if (const Rigidbody2D* other = AsRigidbody(c.get()); other && other->bodyData)
            return nullptr;
        const Collider2D* collider = AsCollider(c.get());
        auto* r = collider ? static_cast<ColliderRec*>(collider->shapeData) : nullptr;
        if (!r || !r->staticBody || !r->fixture) continue;
        if (!oldest || r->serial < oldest->serial) oldest = r;
    }
    return oldest;
}

void World::AdoptStaticBody(ColliderRec& r, BodyRec& b, const b2BodyDef& def) {
    // A grid ball starting to fall: its collider's own static body becomes the ball's body, so
    // the fixture and its broad-phase entry stay instead of being destroyed and made again.
    b2Body* body = r.staticBody;
    r.staticBody = nullptr;
    body->SetType(def.type);  // drops its contacts, as destroying it would
    const b2Vec2& at = body->GetPosition();
    if (at.x != def.position.x || at.y != def.position.y || body->GetAngle() != def.angle)
        body->SetTransform(def.position, def.angle);
    body->SetBullet(def.bullet);
    body->SetSleepingAllowed(def.allowSleep);
    body->SetGravityScale(def.gravityScale);
    body->SetFixedRotation(def.fixedRotation);
    body->SetLinearVelocity(def.linearVelocity);
    body->SetAngularVelocity(def.angularVelocity);
    b.body = body;
    // The shape sits at the body's origin now, as a fixture built on the body would.
    r.attached = &b;
    r.pos = {};
    r.angleDeg = 0;
    b.massDirty = true;
}

void World::RemoveBody(Rigidbody2D* rb, bool sendExits) {
    auto* b = static_cast<BodyRec*>(rb->bodyData);
    if (!b) return;
    // Its colliders become static (or join a body further up) at the next sync.
    for (ColliderRec* r : colliders_) {
        if (!r) continue;
        if (r->resolvedBody == b) r->chainLength = -1;
        if (r->attached != b) continue;
        DetachPairs(r, !sendExits, /*keepRecord=*/true);
        b->body->DestroyFixture(r->fixture);
        r->fixture = nullptr;
        r->attached = nullptr;
    }
    world_->DestroyBody(b->body);
    bodies_[b->index] = nullptr;
    ++bodyHoles_;
    delete b;
    rb->bodyData = nullptr;
    dirty_ = true;
    if (sendExits) FlushExits();
}

void World::ForgetBodiesBelow(const Transform& t) {
    // Only colliders in this subtree can belong to a body that appears here.
    for (const auto& c : t.gameObject().components())
        if (Collider2D* collider = AsCollider(c.get()); collider && collider->shapeData)
            static_cast<ColliderRec*>(collider->shapeData)->chainLength = -1;
    for (const Transform* child : t.children()) ForgetBodiesBelow(*child);
}

void World::BodyTypeChanged(BodyRec& b) {
    // Box2D has dropped the body's contacts; pairs that no Box2D contact stands for (ours,
    // between bodies that are not dynamic) end here too, and come back at the next step if
    // they still touch.
    for (ColliderRec* r : colliders_)
        if (r && r->attached == &b) DetachPairs(r, false, /*keepRecord=*/true);
    b.body->SetBullet(b.body->GetType() == b2_dynamicBody);
    ApplyMass(b);
    FlushExits();
}

void World::ApplyMass(BodyRec& b) {
    b.massDirty = false;
    b.massDeferred = false;
    b2Body* body = b.body;
    if (body->GetType() != b2_dynamicBody) return;
    // The shapes give the centre and the spread of the mass; its amount is the component's.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float mass = std::max(b.owner->mass(), 1e-6f);
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    body->SetMassData(&md);
}

void World::Compact() {
    if (colliderHoles_) {
        std::erase(colliders_, nullptr);
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index = i;
        colliderHoles_ = 0;
    }
    if (bodyHoles_) {
        std::erase(bodies_, nullptr);
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
        bodyHoles_ = 0;
    }
}

// Layer matrix ---------------------------------------------------------------------------------

void World::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        collisionMask_[a] |= 1u << b;
        collisionMask_[b] |= 1u << a;
    } else {
        collisionMask_[a] &= ~(1u << b);
        collisionMask_[b] &= ~(1u << a);
    }
    // Existing contacts are checked again at the next step.
    for (ColliderRec* r : colliders_)
        if (r && r->fixture) r->fixture->Refilter();
}

void World::ResetLayerMatrix() {
    collisionMask_.fill(~0u);
    for (ColliderRec* r : colliders_)
        if (r && r->fixture) r->fixture->Refilter();
}

bool World::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const ColliderRec* ra = RecOf(a);
    const ColliderRec* rb = RecOf(b);
    return !ra || !rb || LayersCollide(ra->layer, rb->layer);
}

// Sync -----------------------------------------------------------------------------------------

void World::SyncForQuery() {
    if (dirty_ || detail::timeState().frameStamp != syncedFrame_) SyncAll();
}

void World::SyncAll() {
    Compact();
    SyncBodies();
    for (ColliderRec* r : colliders_) SyncCollider(*r);
    for (BodyRec* b : bodies_)
        if (b->massDirty) ApplyMass(*b);
    dirty_ = false;
    syncedFrame_ = detail::timeState().frameStamp;
}

void World::SyncBodies() {
    for (BodyRec* b : bodies_) {
        const Transform& t = b->owner->transform();
        const Vector3 p = t.position();
        const float a = t.eulerZ();
        if (p.x == b->syncedPos.x && p.y == b->syncedPos.y && a == b->syncedAngleDeg) continue;
        // Game code moved the object (or a parent): teleport.
        b->body->SetTransform(B(p), a * kDeg2Rad);
        b->syncedPos = {p.x, p.y};
        b->syncedAngleDeg = a;
    }
}

BodyRec* World::ResolveBody(ColliderRec& r) {
    const Transform* own = &r.owner->transform();
    if (r.chainLength >= 0) {
        const Transform* t = own;
        int i = 0;
        for (; i < r.chainLength && t == r.chain[i]; ++i) t = t->parent();
        // Same ancestors up to the body (or up to the root when there is none).
        if (i == r.chainLength && (r.resolvedBody || !t)) return r.resolvedBody;
    }
    BodyRec* found = nullptr;
    int n = 0;
    for (const Transform* t = own; t && !found; t = t->parent(), ++n) {
        if (n < ColliderRec::kChainMax) r.chain[n] = t;
        for (const auto& c : t->gameObject().components())
            if (Rigidbody2D* rb = AsRigidbody(c.get()); rb && rb->bodyData) {
                found = static_cast<BodyRec*>(rb->bodyData);
                break;
            }
    }
    r.chainLength = n <= ColliderRec::kChainMax ? n : -1;
    r.resolvedBody = found;
    return found;
}

namespace {
/// The collider's pose in the frame of its body: the chain of local transforms between them,
/// without the body's own rotation and position (so the body's motion adds no rounding noise).
void PoseInBody(const Transform& own, const Transform& bodyT, Vector2& pos, float& angleDeg) {
    Vector2 p{};
    float a = 0;
    for (const Transform* t = &own; t && t != &bodyT; t = t->parent()) {
        const Vector3 s = t->localScale(), lp = t->localPosition();
        p = Rotate({p.x * s.x, p.y * s.y}, t->localEulerZ()) + Vector2{lp.x, lp.y};
        a += t->localEulerZ();
    }
    const Vector3 bs = bodyT.lossyScale();
    pos = {p.x * bs.x, p.y * bs.y};
    angleDeg = a;
}
}  // namespace

void World::FillShape(ColliderRec& r, b2Shape* shape) const {
    const Collider2D& c = *r.owner;
    const Vector2 base = r.attached ? r.pos : Vector2{};
    const float angle = r.attached ? r.angleDeg : 0;
    const Vector2 off = c.offset();
    const Vector2 center = base + Rotate({off.x * r.scale.x, off.y * r.scale.y}, angle);
    if (r.isCircle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        const float k = std::max(std::fabs(r.scale.x), std::fabs(r.scale.y));
        circle->m_p = B(center);
        circle->m_radius =
            std::max(static_cast<const CircleCollider2D&>(c).radius() * k, kMinExtent);
    } else {
        auto* box = static_cast<b2PolygonShape*>(shape);
        const Vector2 size = static_cast<const BoxCollider2D&>(c).size();
        const float hx = std::max(std::fabs(size.x * r.scale.x) * 0.5f, kMinExtent);
        const float hy = std::max(std::fabs(size.y * r.scale.y) * 0.5f, kMinExtent);
        box->SetAsBox(hx, hy, B(center), angle * kDeg2Rad);
        r.boxCenter = B(center);
        r.boxRotation.Set(angle * kDeg2Rad);
        r.boxHalf = {hx, hy};
    }
}

void World::BuildFixture(ColliderRec& r, BodyRec* body) {
    Collider2D& c = *r.owner;
    r.attached = body;
    r.layer = c.gameObject().layer();
    const WorldPose pose = PoseOf(c.transform());
    r.scale = pose.scale;
    b2Body* target;
    if (body) {
        PoseInBody(c.transform(), body->owner->transform(), r.pos, r.angleDeg);
        target = body->body;
        body->massDirty = true;
    } else {
        r.pos = pose.pos;
        r.angleDeg = pose.angleDeg;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B(pose.pos);
        def.angle = pose.angleDeg * kDeg2Rad;
        r.staticBody = world_->CreateBody(&def);
        target = r.staticBody;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape = r.isCircle ? static_cast<b2Shape*>(&circle) : &box;
    FillShape(r, shape);
    b2FixtureDef def;
    def.shape = shape;
    def.density = 1;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.fixture = target->CreateFixture(&def);
    c.shapeDirty = false;
}

void World::DropFixture(ColliderRec& r) {
    if (r.staticBody) {
        world_->DestroyBody(r.staticBody);
        r.staticBody = nullptr;
    } else if (r.fixture && r.attached) {
        r.attached->body->DestroyFixture(r.fixture);
        r.attached->massDirty = true;
    }
    r.fixture = nullptr;
    r.attached = nullptr;
}

void World::SyncCollider(ColliderRec& r) {
    Collider2D& c = *r.owner;
    BodyRec* body = ResolveBody(r);
    if (!r.fixture || body != r.attached) {
        DropFixture(r);
        BuildFixture(r, body);
        return;
    }
    const Transform& t = c.transform();
    if (const int layer = c.gameObject().layer(); layer != r.layer) {
        r.layer = layer;
        r.fixture->Refilter();
    }
    if (!body) {
        // Static: the pose goes to the collider's own body, the scale into the shape.
        const WorldPose pose = PoseOf(t);
        const bool moved =
            pose.pos.x != r.pos.x || pose.pos.y != r.pos.y || pose.angleDeg != r.angleDeg;
        const bool reshaped = c.shapeDirty || pose.scale != r.scale;
        if (reshaped) {
            r.scale = pose.scale;
            FillShape(r, r.fixture->GetShape());
        }
        if (moved || reshaped) {
            r.pos = pose.pos;
            r.angleDeg = pose.angleDeg;
            // Also refreshes the broad-phase box after a reshape.
            r.staticBody->SetTransform(B(pose.pos), pose.angleDeg * kDeg2Rad);
        }
    } else {
        Vector2 pos;
        float angle;
        PoseInBody(t, body->owner->transform(), pos, angle);
        const Vector3 s = t.lossyScale();
        const Vector2 scale{s.x, s.y};
        if (c.shapeDirty || pos != r.pos || angle != r.angleDeg || scale != r.scale) {
            r.pos = pos;
            r.angleDeg = angle;
            r.scale = scale;
            FillShape(r, r.fixture->GetShape());
            b2Body* b = body->body;
            b->SetTransform(b->GetPosition(), b->GetAngle());
            body->massDirty = true;
        }
    }
    c.shapeDirty = false;
}

// Step -----------------------------------------------------------------------------------------

void World::Step(float dt) {
    if (dt <= 0) return;
    ++stepCount_;
    SyncAll();
    for (BodyRec* b : bodies_) {
        if (!b->hasMoveTarget) continue;
        // MovePosition: travel there during this step, so contacts on the way are seen. Box2D
        // caps a step's travel, so a longer move is a teleport.
        Vector2 travel = b->moveTarget - V(b->body->GetPosition());
        if (travel.sqrMagnitude() > kMaxMoveTravel * kMaxMoveTravel) {
            b->body->SetTransform(B(b->moveTarget), b->body->GetAngle());
            travel = {};
        }
        b->velocityBeforeMove = b->body->GetLinearVelocity();
        b->body->SetLinearVelocity(B(travel / dt));
    }
    inStep_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Box2D tests its contacts before it moves the bodies, so a contact would be reported one
    // step after the shapes met. A step of no time tests them again where the bodies are now.
    world_->Step(0, kVelocityIterations, kPositionIterations);
    inStep_ = false;
    for (BodyRec* b : bodies_) {
        if (b->hasMoveTarget) {
            b->hasMoveTarget = false;
            b->body->SetLinearVelocity(b->velocityBeforeMove);
        }
        Transform& t = b->owner->transform();
        const b2Vec2& p = b->body->GetPosition();
        t.SetPosition({p.x, p.y, t.position().z});
        if (!b->owner->freezeRotation()) t.SetEulerZ(b->body->GetAngle() * kRad2Deg);
        // What the transform reads back (its parents may round), to notice later moves.
        const Vector3 now = t.position();
        b->syncedPos = {now.x, now.y};
        b->syncedAngleDeg = t.eulerZ();
    }
    TrackManualPairs();
    Dispatch(true);
}

void World::TrackManualPairs() {
    // Box2D makes contacts only when a dynamic body takes part. Kinematic bodies must still
    // report what they touch, so their overlaps with static and kinematic colliders are
    // tested here, after the step.
    struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } query;
    for (BodyRec* b : bodies_) {
        if (b->body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
            query.found.clear();
            world_->QueryAABB(&query, f->GetAABB(0));
            std::sort(query.found.begin(), query.found.end(), [](b2Fixture* x, b2Fixture* y) {
                return RecOf(x)->serial < RecOf(y)->serial;
            });
            ColliderRec* ra = RecOf(f);
            for (b2Fixture* g : query.found) {
                if (g->GetBody() == b->body || g->GetBody()->GetType() == b2_dynamicBody) continue;
                if (!ShouldCollide(f, g)) continue;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b->body->GetTransform(),
                                   g->GetBody()->GetTransform()))
                    continue;
                ColliderRec* rb = RecOf(g);
                if (auto it = livePairs_.find(PairKey(ra, rb)); it != livePairs_.end())
                    pairs_[it->second].seenStep = stepCount_;
                else
                    BeginPair(ra, rb, f->IsSensor() || g->IsSensor(), true, nullptr);
            }
        }
    }
    std::vector<uint64_t> gone;
    for (const auto& [key, index] : livePairs_)
        if (pairs_[index].manual && pairs_[index].seenStep != stepCount_) gone.push_back(key);
    for (uint64_t key : gone) EndPair(key);
}

// Contacts -------------------------------------------------------------------------------------

void World::BeginContact(b2Contact* contact) {
    ColliderRec* a = RecOf(contact->GetFixtureA());
    ColliderRec* b = RecOf(contact->GetFixtureB());
    if (!a || !b) return;
    BeginPair(a, b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(), false,
              contact);
}

void World::EndContact(b2Contact* contact) {
    const ColliderRec* a = RecOf(contact->GetFixtureA());
    const ColliderRec* b = RecOf(contact->GetFixtureB());
    if (a && b) EndPair(PairKey(a, b));
}

void World::BeginPair(ColliderRec* x, ColliderRec* y, bool trigger, bool manual,
                      const b2Contact* contact) {
    if (x->serial > y->serial) std::swap(x, y);
    const uint64_t key = PairKey(x, y);
    if (auto it = livePairs_.find(key); it != livePairs_.end()) {
        // Box2D took over a pair we were tracking (a body became dynamic).
        if (!manual) pairs_[it->second].manual = false;
        return;
    }
    Pair p;
    p.key = key;
    p.a = x;
    p.b = y;
    p.ha = x->owner;
    p.hb = y->owner;
    p.trigger = trigger;
    p.manual = manual;
    p.seenStep = stepCount_;
    if (!trigger) {
        b2WorldManifold wm;
        int count;
        if (contact) {
            contact->GetWorldManifold(&wm);
            count = contact->GetManifold()->pointCount;
            if (contact->GetFixtureA() != x->fixture) wm.normal = -wm.normal;
        } else {
            count = CurrentManifold(*x, *y, wm);
        }
        for (int i = 0; i < count; ++i) p.enterPoints.push_back({V(wm.points[i]), V(wm.normal)});
    }
    p.enterVelA = VelocityOf(x);
    p.enterVelB = VelocityOf(y);
    livePairs_[key] = pairs_.size();
    pairs_.push_back(std::move(p));
}

void World::EndPair(uint64_t key) {
    auto it = livePairs_.find(key);
    if (it == livePairs_.end()) return;
    pairs_[it->second].ended = true;
    livePairs_.erase(it);
}

void World::DetachPairs(ColliderRec* r, bool silently, bool keepRecord) {
    for (Pair& p : pairs_) {
        if (p.done || (p.a != r && p.b != r)) continue;
        if (!keepRecord) (p.a == r ? p.a : p.b) = nullptr;
        if (!p.ended) {
            p.ended = true;
            livePairs_.erase(p.key);
        }
        if (silently) p.done = true;
    }
}

void World::FlushExits() {
    if (!inStep_ && !dispatching_) Dispatch(false);
}

void World::Dispatch(bool staysToo) {
    dispatching_ = true;
    // Every pair gets at most one enter and one exit, so this ends. Callbacks can end pairs
    // already passed (by disabling a collider); the next round sends their exits.
    for (bool first = true;; first = false) {
        bool sent = false;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            if (pairs_[i].done) continue;
            if (!pairs_[i].enterSent) {
                pairs_[i].enterSent = true;
                Deliver(i, kEnter);
                sent = true;
            } else if (first && staysToo && !pairs_[i].ended) {
                Deliver(i, kStay);
            }
            if (pairs_[i].ended && !pairs_[i].done) {
                pairs_[i].done = true;
                Deliver(i, kExit);
                sent = true;
            }
        }
        if (!sent) break;
    }
    dispatching_ = false;
    CompactPairs();
}

void World::CompactPairs() {
    if (std::none_of(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.done; })) return;
    std::erase_if(pairs_, [](const Pair& p) { return p.done; });
    livePairs_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i)
        if (!pairs_[i].ended) livePairs_[pairs_[i].key] = i;
}

void World::Deliver(size_t index, int phase) {
    // Copy what the callbacks need: they may end this pair or others meanwhile.
    const Pair& p = pairs_[index];
    const Handle<Collider2D> ha = p.ha, hb = p.hb;
    Collider2D* a = ha.get();
    Collider2D* b = hb.get();
    if (!a || !b) return;
    if (p.trigger) {
        static constexpr const char* kNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D",
                                                 "OnTriggerExit2D"};
        auto send = [&](Collider2D* self, const Handle<Collider2D>& other) {
            ForEachListener(self, other, kNames[phase], [&](Component* c) {
                Collider2D* o = other.get();
                if (phase == kEnter)
                    c->OnTriggerEnter2D(o);
                else if (phase == kStay)
                    c->OnTriggerStay2D(o);
                else
                    c->OnTriggerExit2D(o);
            });
        };
        send(a, hb);
        if (Collider2D* bb = hb.get()) send(bb, ha);
        return;
    }
    // Contact points and velocities, normal from a to b.
    std::vector<ContactPoint2D> points;
    Vector2 va, vb;
    if (phase == kEnter) {
        points = p.enterPoints;
        va = p.enterVelA;
        vb = p.enterVelB;
    } else {
        va = VelocityOf(p.a);
        vb = VelocityOf(p.b);
        b2WorldManifold wm;
        if (phase == kStay && p.a && p.b) {
            const int count = CurrentManifold(*p.a, *p.b, wm);
            for (int i = 0; i < count; ++i) points.push_back({V(wm.points[i]), V(wm.normal)});
        }
    }
    static constexpr const char* kNames[] = {"OnCollisionEnter2D", "OnCollisionStay2D",
                                             "OnCollisionExit2D"};
    auto send = [&](const Handle<Collider2D>& self, const Handle<Collider2D>& other, bool isA) {
        Collider2D* s = self.get();
        Collider2D* o = other.get();
        if (!s || !o) return;
        Collision2D col;
        col.collider = o;
        col.otherCollider = s;
        col.rigidbody = o->attachedRigidbody();
        col.gameObject = &o->gameObject();
        col.relativeVelocity = isA ? vb - va : va - vb;
        col.contacts = points;
        if (isA)
            for (auto& cp : col.contacts) cp.normal = -cp.normal;  // toward a
        ForEachListener(s, other, kNames[phase], [&](Component* c) {
            if (phase == kEnter)
                c->OnCollisionEnter2D(col);
            else if (phase == kStay)
                c->OnCollisionStay2D(col);
            else
                c->OnCollisionExit2D(col);
        });
    };
    send(ha, hb, true);
    send(hb, ha, false);
}

}  // namespace ark::physics_internal

namespace ark::physics_internal {
void Step(float dt) {
    world().Step(dt);
}
void Reset() {
    world().Reset();
}
}  // namespace ark::physics_internal
