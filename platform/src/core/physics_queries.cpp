// Physics2D: ray, segment, circle and point queries, the layer matrix and gravity.
#include "physics_state.h"
#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace ark {
namespace {
using physics_internal::ColliderRec;
using physics_internal::World;
using physics_internal::world;

b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

bool Accepts(const ColliderRec* r, int layerMask) {
    if (!r) return false;
    const Collider2D& c = *r->owner;
    if (!((static_cast<unsigned>(layerMask) >> (c.gameObject().layer() & 31)) & 1u)) return false;
    return Physics2D::queriesHitTriggers || !c.isTrigger();
}

/// Every fixture whose broad-phase box meets `box`. The list is reused by the next call.
const std::vector<b2Fixture*>& Candidates(const b2AABB& box) {
    struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };
    static Collect query;  // queries never run inside one another
    query.found.clear();
    world().b2().QueryAABB(&query, box);
    return query.found;
}

/// Whether a circle overlaps the collider's shape (Box2D's skin around boxes left out); merely
/// touching edges do not count.
bool CircleMeets(const ColliderRec& r, const b2Fixture* f, b2Vec2 center, float radius) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (r.isCircle) {
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        const float reach = radius + circle->m_radius;
        return b2DistanceSquared(center, b2Mul(xf, circle->m_p)) < reach * reach;
    }
    // The centre in the box's own frame, then its distance to the box.
    const b2Vec2 local = b2MulT(b2Mul(xf.q, r.boxRotation), center - b2Mul(xf, r.boxCenter));
    const float dx = std::max(std::fabs(local.x) - r.boxHalf.x, 0.0f);
    const float dy = std::max(std::fabs(local.y) - r.boxHalf.y, 0.0f);
    const float d2 = dx * dx + dy * dy;
    return d2 < radius * radius || d2 == 0;
}

bool OlderFirst(const ColliderRec* a, const ColliderRec* b) {
    return a->serial < b->serial;
}

struct Hit {
    const ColliderRec* rec;
    Vector2 point, normal;
    float distance;
};

/// The hits of a cast as its caller sees them: nearest first, each collider once.
std::vector<RaycastHit2D> Ordered(std::vector<Hit>& hits, float distance, bool firstOnly) {
    std::vector<RaycastHit2D> out;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : OlderFirst(a.rec, b.rec);
    });
    // An origin on a circle's edge is both contained and hit at 0: keep one.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const Hit& a, const Hit& b) { return a.rec == b.rec; }),
               hits.end());
    if (firstOnly && hits.size() > 1) hits.resize(1);
    const bool finite = std::isfinite(distance) && distance > 0;
    for (const Hit& h : hits) {
        RaycastHit2D r;
        r.collider = h.rec->owner;
        r.point = h.point;
        r.normal = h.normal;
        r.distance = h.distance;
        r.fraction = finite ? h.distance / distance : 0;
        out.push_back(r);
    }
    return out;
}

/// Every hit along origin + dir * [0, length] (dir normalised), nearest first; with
/// `firstOnly` just the nearest.
std::vector<RaycastHit2D> CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                  bool firstOnly) {
    const Vector2 dir = direction.normalized();
    if (dir == Vector2{} || !(distance >= 0)) return {};
    const float length = std::min(distance, Physics2D::kFarDistance);
    world().SyncForQuery();

    std::vector<Hit> hits;
    // A shape that contains the origin is not reported by Box2D's ray cast; it is hit at once.
    b2AABB atOrigin;
    atOrigin.lowerBound = atOrigin.upperBound = B(origin);
    for (b2Fixture* f : Candidates(atOrigin)) {
        const ColliderRec* r = World::RecOf(f);
        if (Accepts(r, layerMask) && f->TestPoint(B(origin))) hits.push_back({r, origin, -dir, 0});
    }
    if (length > 0) {
        struct Ray final : b2RayCastCallback {
            std::vector<Hit>* hits;
            int mask;
            float length;
            bool firstOnly;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                const ColliderRec* r = World::RecOf(f);
                if (!Accepts(r, mask)) return -1;  // ignore it, go on unclipped
                hits->push_back({r, V(point), V(normal), fraction * length});
                return firstOnly ? fraction : 1;
            }
        } ray;
        ray.hits = &hits;
        ray.mask = layerMask;
        ray.length = length;
        ray.firstOnly = firstOnly;
        world().b2().RayCast(&ray, B(origin), B(origin + dir * length));
    }
    return Ordered(hits, distance, firstOnly);
}

/// The margin of RayTargets' first test, far above rounding, so that it never drops a hit.
constexpr float kTargetMargin = 0.01f;

}  // namespace

namespace physics_internal {
/// One of RayTargets' colliders: its broad-phase box (grown by the margin) as gathered.
struct RayTarget {
    b2AABB box;
    const b2Fixture* fixture;
    const ColliderRec* rec;
};
}  // namespace physics_internal

RayTargets::RayTargets(int layerMask) {
    world().SyncForQuery();
    for (const ColliderRec* r : world().colliders()) {
        if (!r || !r->fixture || !r->fixture->GetBody()->IsEnabled() || !Accepts(r, layerMask))
            continue;
        b2AABB box = r->fixture->GetAABB(0);
        box.lowerBound -= b2Vec2(kTargetMargin, kTargetMargin);
        box.upperBound += b2Vec2(kTargetMargin, kTargetMargin);
        targets_.push_back({box, r->fixture, r});
    }
}

RayTargets::~RayTargets() = default;
RayTargets::RayTargets(RayTargets&&) noexcept = default;
RayTargets& RayTargets::operator=(RayTargets&&) noexcept = default;

RaycastHit2D RayTargets::Raycast(Vector2 origin, Vector2 direction, float distance) const {
    auto hits = Cast(origin, direction, distance, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RayTargets::RaycastAll(Vector2 origin, Vector2 direction,
                                                 float distance) const {
    return Cast(origin, direction, distance, false);
}

std::vector<RaycastHit2D> RayTargets::Cast(Vector2 origin, Vector2 direction, float distance,
                                           bool firstOnly) const {
    // CastRay's inputs, and the shape tests Box2D's tree would run on these fixtures. Without
    // the tree's clipping every hit is found; the nearest is the same, and firstOnly keeps it.
    const Vector2 dir = direction.normalized();
    if (dir == Vector2{} || !(distance >= 0)) return {};
    const float length = std::min(distance, Physics2D::kFarDistance);
    b2RayCastInput input;
    input.p1 = B(origin);
    input.p2 = B(origin + dir * length);
    input.maxFraction = 1;
    const b2Vec2 p1 = input.p1, p2 = length > 0 ? input.p2 : input.p1;
    const b2Vec2 low = b2Min(p1, p2), high = b2Max(p1, p2);
    std::vector<Hit> hits;
    for (const physics_internal::RayTarget& t : targets_) {
        // First the segment's bounding box, then the box's distance across the segment's line.
        if (high.x < t.box.lowerBound.x || low.x > t.box.upperBound.x ||
            high.y < t.box.lowerBound.y || low.y > t.box.upperBound.y)
            continue;
        const b2Vec2 c = 0.5f * (t.box.lowerBound + t.box.upperBound);
        const b2Vec2 h = 0.5f * (t.box.upperBound - t.box.lowerBound);
        if (std::fabs(dir.x * (p1.y - c.y) - dir.y * (p1.x - c.x)) >
            std::fabs(dir.x) * h.y + std::fabs(dir.y) * h.x)
            continue;
        if (t.fixture->TestPoint(p1)) hits.push_back({t.rec, origin, -dir, 0});
        b2RayCastOutput hit;
        if (length > 0 && t.fixture->RayCast(&hit, input, 0)) {
            const b2Vec2 point = (1.0f - hit.fraction) * input.p1 + hit.fraction * input.p2;
            hits.push_back({t.rec, V(point), V(hit.normal), hit.fraction * length});
        }
    }
    return Ordered(hits, distance, firstOnly);
}

bool Physics2D::queriesHitTriggers = true;

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = CastRay(origin, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    return CastRay(origin, direction, distance, layerMask, false);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    const Vector2 d = end - start;
    auto hits = CastRay(start, d == Vector2{} ? Vector2{1, 0} : d, d.magnitude(), layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    const Vector2 d = end - start;
    return CastRay(start, d == Vector2{} ? Vector2{1, 0} : d, d.magnitude(), layerMask, false);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    if (!(radius >= 0)) return out;
    world().SyncForQuery();
    b2AABB box;
    box.lowerBound = B(center - Vector2{radius, radius});
    box.upperBound = B(center + Vector2{radius, radius});
    static std::vector<const ColliderRec*> found;
    found.clear();
    for (b2Fixture* f : Candidates(box)) {
        const ColliderRec* r = World::RecOf(f);
        if (Accepts(r, layerMask) && CircleMeets(*r, f, B(center), radius)) found.push_back(r);
    }
    std::sort(found.begin(), found.end(), OlderFirst);
    out.reserve(found.size());
    for (const ColliderRec* r : found) out.push_back(r->owner);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    world().SyncForQuery();
    b2AABB box;
    box.lowerBound = box.upperBound = B(point);
    const ColliderRec* best = nullptr;
    for (b2Fixture* f : Candidates(box)) {
        const ColliderRec* r = World::RecOf(f);
        if (!Accepts(r, layerMask) || !f->TestPoint(B(point))) continue;
        if (!best || OlderFirst(r, best)) best = r;
    }
    return best ? best->owner : nullptr;
}

namespace {
/// The test b2Contact::Update runs for a pair with a sensor: the same shapes, the same skin.
bool BoxMeets(b2Vec2 center, b2Vec2 half, const b2Fixture& other) {
    // Far apart is told by the broad-phase boxes, which are wider than the shapes and skins.
    const b2AABB& around = other.GetAABB(0);
    if (center.x + half.x + b2_polygonRadius < around.lowerBound.x ||
        center.x - half.x - b2_polygonRadius > around.upperBound.x ||
        center.y + half.y + b2_polygonRadius < around.lowerBound.y ||
        center.y - half.y - b2_polygonRadius > around.upperBound.y)
        return false;
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2Transform at;
    at.Set(center, 0);
    return b2TestOverlap(&box, 0, other.GetShape(), 0, at, other.GetBody()->GetTransform());
}

const b2Fixture* FixtureOf(const Collider2D& other) {
    if (!other.enabled() || !other.gameObject().activeInHierarchy()) return nullptr;
    world().SyncForQuery();
    const auto* r = static_cast<const ColliderRec*>(other.shapeData);
    return r ? r->fixture : nullptr;
}
}  // namespace

bool Physics2D::BoxTouches(Vector2 center, Vector2 size, const Collider2D& other) {
    const b2Fixture* f = FixtureOf(other);
    return f && BoxMeets(B(center), B(size * 0.5f), *f);
}

float Physics2D::BoxFirstTouch(Vector2 from, Vector2 to, Vector2 size, const Collider2D& other) {
    const b2Fixture* f = FixtureOf(other);
    if (!f) return -1;
    const b2Vec2 half = B(size * 0.5f);
    const auto at = [&](float t) { return B(from + (to - from) * t); };
    if (BoxMeets(at(0), half, *f)) return 0;
    if (!BoxMeets(at(1), half, *f)) return -1;
    // The shapes are convex and the box moves in a straight line, so the touching stretch of
    // the way is one interval: halving finds its start.
    float lo = 0, hi = 1;
    for (int i = 0; i < 20; ++i) {
        const float mid = (lo + hi) / 2;
        (BoxMeets(at(mid), half, *f) ? hi : lo) = mid;
    }
    return hi;
}

void Physics2D::SyncTransforms() {
    world().SyncAll();
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    world().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !world().LayersCollide(layerA, layerB);
}

void Physics2D::ResetLayerCollisions() {
    world().ResetLayerMatrix();
}

Vector2 Physics2D::gravity() {
    return V(world().b2().GetGravity());
}
void Physics2D::SetGravity(Vector2 g) {
    world().b2().SetGravity(B(g));
}

}  // namespace ark
