/*
 * Moves a star along two cubic curves, one for x and one for y, both sampled with the same curve
 * time so that they stay in step. Start hangs the star's copy on the grid, then either begins the
 * flight coroutine or only counts the star. Each branch leads to one AddTargetCount(1), so a star
 * is not counted twice.
 */
#include "grid/smooth_move.h"

#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/game_event.h"

#include <algorithm>

float SmoothCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The early returns leave a time strictly between the first and last key, so upper_bound finds
    // a later key that has one before it, and both hi - 1 and hi are valid. This needs keys in
    // ascending time order. span is above zero because a.time <= time < b.time.
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(hi - 1);
    const Key& b = *hi;
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Slopes are per unit of curve time while u runs from 0 to 1, hence the factor span on both
    // slope terms.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.slope +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.slope;
}

SmoothCurve SmoothMove::PathX(ark::Vector3 from, ark::Vector3 to) {
    return SmoothCurve({{0, from.x, 0}, {kArrival, to.x, 0}});
}

SmoothCurve SmoothMove::PathY(ark::Vector3 from, ark::Vector3 to) {
    // The middle key's slope runs through its neighbours, so the dip turns smoothly upwards.
    const float through = (to.y - from.y) / kArrival;
    return SmoothCurve({{0, from.y, 0}, {kDipTime, from.y - kDip, through}, {kArrival, to.y, 0}});
}

void SmoothMove::Start() {
    ark::Transform* root = transform().parent();
    copyRoot_ = root ? &root->gameObject() : &gameObject();
    if (root)
        if (ark::GameObject* meshes = ark::GameObject::Find(creatorBall::kMeshesName))
            root->SetParent(&meshes->transform(), true);
    if (GameEvent::Current() == GameState::Playing)
        StartCoroutine(StartMove());
    else
        LevelData::AddTargetCount(1);
}

ark::Sequence SmoothMove::StartMove() {
    const ark::Vector3 from = transform().position();
    if (auto* sprite = GetComponent<ark::SpriteRenderer>())
        sprite->SetSortingLayerName(kFlightSortingLayer);
    LevelData::AddTargetCount(1);
    const SmoothCurve curveX = PathX(from, targetPos);
    const SmoothCurve curveY = PathY(from, targetPos);
    const float startTime = ark::Time::time();
    const float speed = ark::Random::Range(0.4f, 0.6f);
    for (;;) {
        // At speed 0.5 the star arrives after 1 second (curve time 0.5) and is destroyed after
        // about 2, because the curves hold their end value from kArrival until the loop ends at 1.
        const float distCovered = (ark::Time::time() - startTime) * speed;
        transform().SetPosition({curveX.Evaluate(distCovered), curveY.Evaluate(distCovered), 0});
        co_await ark::WaitForEndOfFrame();
        if (distCovered >= 1) break;
    }
    // The whole copy goes: its root would otherwise stay behind, empty, on the grid.
    ark::GameObject* root = copyRoot_.get();
    ark::Destroy(root ? root : &gameObject());
}
