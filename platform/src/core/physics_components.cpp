// Collider2D, its shapes and Rigidbody2D: settings live on the component and are handed to the
// physics world's records while the component is enabled.
#include "physics_state.h"
#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace ark {
namespace {
using physics_internal::BodyRec;
using physics_internal::ColliderRec;
using physics_internal::world;

// Null when the collider has no record or its record has no fixture yet; the setters then only
// store the value.
b2Fixture* FixtureOf(const Collider2D* c) {
    auto* r = static_cast<ColliderRec*>(c->shapeData);
    return r ? r->fixture : nullptr;
}
BodyRec* RecOf(const Rigidbody2D* rb) {
    return static_cast<BodyRec*>(rb->bodyData);
}
b2Body* BodyOf(const Rigidbody2D* rb) {
    BodyRec* b = RecOf(rb);
    return b ? b->body : nullptr;
}

// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The collider's shape centre in world space for the given pose.
Vector2 WorldCenter(const physics_internal::WorldPose& pose, Vector2 offset) {
    // Scale comes before rotation, or a non-uniform scale would stretch the wrong axis. Offset (1,
    // 0), scale (2, 1), angle 90 and position (5, 5) give (2, 0), then (0, 2), then (5, 7).
    return pose.pos + Rotate({offset.x * pose.scale.x, offset.y * pose.scale.y}, pose.angleDeg);
}
}  // namespace

// Collider2D -----------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Normally OnDisable has already left the world; this covers removal without it.
    if (shapeData) world().RemoveCollider(this, false);
}

void Collider2D::OnEnable() {
    world().AddCollider(this);
}
void Collider2D::OnDisable() {
    // True delivers the exit callbacks for touching pairs now; the destructor passes false because
    // its owner is already going away.
    world().RemoveCollider(this, true);
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (b2Fixture* f = FixtureOf(this)) f->SetSensor(trigger);
}

// Two flags are needed: shapeDirty marks this collider, MarkDirty tells the world that a sync has
// work to do. Until that sync the fixture keeps its old shape, while OverlapPoint already uses the
// new offset.
void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    shapeDirty = true;
    world().MarkDirty();
}

void Collider2D::SetFriction(float f) {
    friction_ = std::max(f, 0.0f);
    if (b2Fixture* fx = FixtureOf(this)) fx->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = std::max(b, 0.0f);
    if (b2Fixture* fx = FixtureOf(this)) fx->SetRestitution(bounciness_);
}

// Searches the hierarchy from the collider's own object upwards. A Rigidbody2D without a body is
// passed over, so one further up can still be the answer.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (Rigidbody2D* rb = physics_internal::AsRigidbody(c.get()); rb && rb->bodyData)
                return rb;
    return nullptr;
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    shapeDirty = true;
    world().MarkDirty();
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    const auto pose = physics_internal::PoseOf(transform());
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with scale
    // (2, -3) gives 1.5.
    const float r = radius_ * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
    return (p - WorldCenter(pose, offset_)).sqrMagnitude() <= r * r;
}

void BoxCollider2D::SetSize(Vector2 s) {
    size_ = {std::max(s.x, 0.0f), std::max(s.y, 0.0f)};
    shapeDirty = true;
    world().MarkDirty();
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    const auto pose = physics_internal::PoseOf(transform());
    // Turning the point back by the box's angle lets the test compare plain half extents. Their
    // absolute value allows mirrored scales: size 2 at scale -3 reaches 3 each way, edges
    // included.
    const Vector2 local = Rotate(p - WorldCenter(pose, offset_), -pose.angleDeg);
    return std::fabs(local.x) <= std::fabs(size_.x * pose.scale.x) * 0.5f &&
           std::fabs(local.y) <= std::fabs(size_.y * pose.scale.y) * 0.5f;
}

// Rigidbody2D ----------------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
    if (bodyData) world().RemoveBody(this, false);
}

void Rigidbody2D::OnEnable() {
    world().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    // The velocities must be read before RemoveBody, because the getters fall back to the pending
    // values once the body is gone.
    if (!bodyData) return;
    // Keep the motion for when the body comes back.
    pendingVelocity_ = velocity();
    pendingAngularVelocity_ = angularVelocity();
    world().RemoveBody(this, true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    // An unchanged type must not reach BodyTypeChanged, which is there for contacts that Box2D
    // drops on a real change.
    if (t == bodyType_) return;
    bodyType_ = t;
    if (BodyRec* b = RecOf(this)) {
        b->body->SetType(t == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody);
        world().BodyTypeChanged(*b);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    pendingVelocity_ = v;
    if (b2Body* b = BodyOf(this)) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(this)) return b->GetAngularVelocity() * kRad2Deg;
    return pendingAngularVelocity_;
}

// While rotation is frozen the value is only stored, so angularVelocity() keeps reporting the
// body's own.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    // Box2D would still turn a body with fixed rotation at a velocity set from outside.
    if (b2Body* b = BodyOf(this); b && !freezeRotation_)
        b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (b2Body* b = BodyOf(this)) b->SetGravityScale(s);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (BodyRec* b = RecOf(this)) {
        b->body->SetFixedRotation(f);  // resets the mass data
        // A body just made (every ball that starts to fall) has its mass worked out at the
        // next sync anyway, before any step.
        if (b->massDirty)
            b->massDeferred = true;
        else
            world().ApplyMass(*b);
    }
}

void Rigidbody2D::SetMass(float m) {
    // Zero and negative masses become 1e-6, which keeps the division in AddForce's impulse finite.
    mass_ = std::max(m, 1e-6f);
    if (BodyRec* b = RecOf(this)) world().ApplyMass(*b);
}

// Without a dynamic body the call is dropped, not saved for later.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = BodyOf(this);
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Force) {
        b->ApplyForceToCenter({force.x, force.y}, true);
        return;
    }
    // The impulse divides by the mass now.
    if (BodyRec* rec = RecOf(this); rec->massDeferred) world().ApplyMass(*rec);
    // Changes the velocity at once: impulse 4 on mass 2 adds 2. Passing true wakes a sleeping
    // body.
    b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(this)) return {b->GetPosition().x, b->GetPosition().y};
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

// With a body this only records the target, so position() is unchanged right after the call and a
// later call replaces an unused target.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (BodyRec* b = RecOf(this)) {
        b->hasMoveTarget = true;
        b->moveTarget = p;
        return;
    }
    // No body exists to carry the move, so the transform jumps now and keeps its z.
    transform().SetPosition({p.x, p.y, transform().position().z});
}

}  // namespace ark
