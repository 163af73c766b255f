/*
 * Sends a burst of coins across the screen. The spawner creates them one per frame under a common
 * parent and gives each its points in that parent's local space. Each coin then flies by itself:
 * out to a scattered start, a short pause, near the first and second points, and on to the target,
 * where it sets `arrived`.
 */
#include "screens/coins_animation.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "screens/itwana.h"

#include <cmath>

namespace {

ark::Vector3 LocalOf(ark::Transform& t) {
    return t.localPosition();
}

/// A leg of the flight ends when the whole parts of the heights meet.
bool SameHeight(const ark::Vector3& a, const ark::Vector3& b) {
    // The cut is towards zero, so 12.1 and 12.9 match, as do -0.5 and 0.5. Sideways distance is
    // not looked at.
    return static_cast<int>(a.y) == static_cast<int>(b.y);
}

}  // namespace

void Coins_animationScript::Start() {
    speed = static_cast<float>(ark::Random::Range(5, 10));
    speed2 = static_cast<float>(ark::Random::Range(1200, 1500));
    offset = {static_cast<float>(ark::Random::Range(-100, 100)),
              static_cast<float>(ark::Random::Range(-200, 101)), 0};
    StartCoroutine(Fly());
}

ark::Sequence Coins_animationScript::Fly() {
    ark::Transform& t = transform();
    co_await ark::WaitForFixedUpdate();
    // Ends once the coin is less than one unit away.
    while (static_cast<int>(ark::Vector3::Distance(LocalOf(t), startingPos)) != 0) {
        t.SetLocalPosition(ark::Vector3::MoveTowards(LocalOf(t), startingPos, speed));
        co_await ark::NextFrame();
    }

    co_await ark::WaitForSeconds(0.2f);
    // Scattered within 400 units and chosen once per coin, so the coins spread out but each keeps
    // a steady aim.
    const ark::Vector3 first = firstTarget + ark::Random::insideUnitSphere() * 400;
    while (!SameHeight(LocalOf(t), first)) {
        // A new step on each pass makes the pace uneven.
        const float step = static_cast<float>(ark::Random::Range(50, 100));
        t.SetLocalPosition(ark::Vector3::MoveTowards(LocalOf(t), first, step));
        co_await ark::WaitForFixedUpdate();
    }

    if (itwana* tween = GetComponent<itwana>()) tween->SetEnabled(true);
    const ark::Vector3 second = target2 + ark::Random::insideUnitSphere() * 50;
    while (!SameHeight(LocalOf(t), second)) {
        t.SetLocalPosition(ark::Vector3::MoveTowards(LocalOf(t), second, 50));
        co_await ark::WaitForFixedUpdate();
    }

    // The last leg has no scatter, so all coins with the same target draw together.
    while (!SameHeight(LocalOf(t), target)) {
        t.SetLocalPosition(ark::Vector3::MoveTowards(LocalOf(t), target, 50));
        co_await ark::WaitForFixedUpdate();
    }
    arrived = true;
}

void coinsAnimation::Awake() {
    instance = this;
}

void coinsAnimation::OnDestroy() {
    if (instance == this) instance.reset();
}

// Coins move by local position, so world points are converted to the parent's space. A missing
// object gives the zero point.
ark::Vector3 coinsAnimation::PointOf(const ark::Handle<ark::GameObject>& object) const {
    const ark::GameObject* point = object.get();
    if (!point) return {};
    const ark::GameObject* parent = currencyParent.get();
    const ark::Vector3 world = point->transform().position();
    return parent ? parent->transform().InverseTransformPoint(world) : world;
}

void coinsAnimation::AnimateCoins() {
    cananimate = true;
    StartCoroutine(Spawn());
}

ark::Sequence coinsAnimation::Spawn() {
    for (int i = 0; i < totalCoins; ++i) {
        ark::GameObject* parent = currencyParent.get();
        // Checked for every coin, because a frame passes between two coins and the parent may be
        // gone by then.
        if (!parent || !ark::Engine::Get().HasTemplate(Coins)) co_return;
        const ark::Vector3 start = PointOf(startposition);
        ark::GameObject* coin = ark::Instantiate(Coins, {}, 0, &parent->transform());
        if (!coin) co_return;
        coin->transform().SetLocalPosition(start);
        coin->transform().SetLocalScale({1, 1, 1});
        Coins_animationScript* flight = coin->GetComponent<Coins_animationScript>();
        if (!flight) flight = coin->AddComponent<Coins_animationScript>();
        flight->startingPos = start + ark::Random::insideUnitSphere() * radius;
        // The scatter is a sphere; dropping its depth keeps the start in the parent's plane.
        flight->startingPos.z = 0;
        flight->target = PointOf(TargetPosition);
        flight->target2 = PointOf(secondTarget);
        flight->firstTarget = PointOf(firstTarget);
        coinObj.emplace_back(coin);
        co_await ark::NextFrame();
    }
}
