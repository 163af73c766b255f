#pragma once
// 2D physics on Box2D: bodies, circle and box colliders, contacts and triggers, and queries.
// Box2D types never appear here.
//
// A collider on an object without a Rigidbody2D (on itself or a parent) is static and follows
// its object's world transform at every physics step, so a grid that scrolls or turns carries
// its colliders along. A body's simulated position is written back to its transform after
// every step; moving the transform of a body's object teleports the body at the next step.
// A collider under an object with a Rigidbody2D moves with that body.
//
// Contacts: callbacks run after each step (see Component), for the shapes where the step left
// them, so a contact begins in the step in which the shapes first meet. Kinematic bodies touch
// static colliders and each other too; two static colliders never touch. A collider that is
// disabled or destroyed while touching sends the exit callbacks at once.
//
// Queries see static colliders where their objects are at the first query of a frame (or the
// last physics step); call Physics2D::SyncTransforms after moving colliders and before querying
// again in the same frame.
#include "platform/component.h"
#include "platform/math.h"

#include <limits>
#include <vector>

namespace ark {

class Rigidbody2D;

enum class RigidbodyType2D { Dynamic, Kinematic };
enum class ForceMode2D { Force, Impulse };
enum class RigidbodyInterpolation2D { None, Interpolate };

class Collider2D : public Component {
  public:
    Collider2D() : Component(component_kind::kCollider2D) {}
    ~Collider2D() override;
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    /// The body this collider moves with (on its object or a parent), or nullptr if static.
    Rigidbody2D* attachedRigidbody() const;
    /// Whether a world point lies inside the collider (at its object's current transform).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    /// Surface friction (0 slides freely) and bounciness (1 keeps the full speed on impact).
    /// A contact uses the larger bounciness and the geometric mean of the frictions.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the physics world's data for this collider.
    void* shapeData = nullptr;
    bool shapeDirty = true;

  protected:
    bool isTrigger_ = false;
    Vector2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
};

class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    bool OverlapPoint(Vector2 worldPoint) const override;

  private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
  public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    bool OverlapPoint(Vector2 worldPoint) const override;

  private:
    Vector2 size_{1, 1};
};

class Rigidbody2D final : public Component {
  public:
    Rigidbody2D() : Component(component_kind::kRigidbody2D) {}
    ~Rigidbody2D() override;
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) {
        SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);
    /// Kept for whoever draws the body; the simulation itself writes the pose at each step.
    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation2D i) { interpolation_ = i; }
    float mass() const { return mass_; }
    void SetMass(float m);
    /// A one-off force (applied over the next step) or an impulse (velocity change * mass).
    /// Kinematic bodies ignore both.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    Vector2 position() const;
    /// Moves the body to `p` during the next step, touching what lies on the way; the body's
    /// own velocity is restored afterwards. A move longer than the simulation allows in one
    /// step (about two units) is a teleport.
    void MovePosition(Vector2 p);

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the physics world's data for this body.
    void* bodyData = nullptr;

  private:
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    float mass_ = 1;
    // Kept while no body exists (disabled), handed to the body when it is made.
    Vector2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
};

struct ContactPoint2D {
    Vector2 point;
    /// Unit surface normal pointing from the other collider toward this one.
    Vector2 normal;
};

/// What a collision callback receives: `collider` is the other object's collider,
/// `otherCollider` this object's; `rigidbody` and `gameObject` belong to the other side.
/// `relativeVelocity` is the other body's velocity minus this one's (static: zero), taken when
/// the contact began for Enter and at the step for Stay and Exit. `contacts` is empty on Exit.
/// The pointers are valid for the duration of the callback.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
};

/// A ray or segment hit. A collider containing the start is hit at distance 0, at the start,
/// with the normal facing back along the ray.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    /// distance / the length of the ray (0 for an infinite ray).
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

class Physics2D {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Queries report enabled colliders on the layers in `layerMask` (bit per layer); they
    /// ignore the layer collision matrix. Equal distances are ordered oldest collider first.
    /// An infinite ray reaches kFarDistance.
    static constexpr float kFarDistance = 1e6f;

    /// The first hit along a ray (direction need not be normalised).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = ~0);
    /// Every hit along a ray of the given length, nearest first. A collider that contains the
    /// origin is reported at distance 0.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = kInfinity, int layerMask = ~0);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = ~0);
    /// Every hit along a segment, nearest first.
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = ~0);
    /// Every enabled collider overlapping a circle, in no guaranteed order but deterministic.
    /// Touching the circle's edge does not count as overlapping.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     int layerMask = ~0);
    /// The oldest of OverlapCircleAll, or nullptr.
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = ~0);
    /// The oldest collider containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = ~0);

    /// Whether an axis-aligned box of `size` centred on `center` touches `other` by the test a
    /// contact between them begins with (Box2D's skin around boxes included). False when
    /// `other` is disabled.
    static bool BoxTouches(Vector2 center, Vector2 size, const Collider2D& other);
    /// How far along the way from `from` to `to` (0 … 1) such a box first touches `other`:
    /// 0 when it touches at `from` already, -1 when it touches nowhere on the way. Exact to a
    /// millionth of the way, so a ball can be put back where a contact would have begun.
    static float BoxFirstTouch(Vector2 from, Vector2 to, Vector2 size, const Collider2D& other);

    /// The layer collision matrix: colliders on ignored layer pairs neither collide nor
    /// trigger. All pairs collide by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ResetLayerCollisions();

    /// Default (0, -9.81). Engine::Reset restores it, the layer matrix and queriesHitTriggers.
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    /// Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers;

    /// Moves static colliders and bodies to their objects' transforms now, so that queries
    /// later in the same frame see objects moved since the frame's first query.
    static void SyncTransforms();
};

namespace physics_internal {
struct RayTarget;
}

/// The colliders one layer mask selects, gathered once for many rays through a world that
/// stays as it is meanwhile (no step, and no collider enabled, disabled, changed or moved): a
/// search over many aims. Each cast finds the same hits at the same distances as the same
/// Physics2D cast with that mask, without walking the whole world's tree for every ray.
class RayTargets {
  public:
    explicit RayTargets(int layerMask);
    ~RayTargets();
    RayTargets(RayTargets&&) noexcept;
    RayTargets& operator=(RayTargets&&) noexcept;
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance) const;
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance) const;

  private:
    std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance,
                                   bool firstOnly) const;
    std::vector<physics_internal::RayTarget> targets_;
};

}  // namespace ark
