/*
 * Tracks which resting balls touch the centre ball and destroys it once none is left. Contacts
 * arrive by two ways, the centre's own collider callbacks and the trigger child made in OnEnable,
 * and both end in Enter and Exit, which alone change the list. The entries are handles, so a ball
 * destroyed elsewhere shows up as an empty entry.
 */
#include "grid/center_ball.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "scenes/layers.h"

#include <algorithm>

void CenterBall::OnEnable() {
    // Switching the component off and on again finds the child from the first time, so a second
    // trigger is not stacked on it.
    if (transform().Find(kTriggerName)) return;
    ark::GameObject* child = ark::GameObject::Create(kTriggerName, &transform());
    child->SetLayer(GameLayers::Default);
    child->transform().SetLocalPosition({0, 0, 0});
    auto* circle = child->AddComponent<ark::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(kTriggerRadius);
    child->AddComponent<CenterBallTrigger>()->owner = this;
}

void CenterBall::Enter(ark::GameObject* other) {
    if (!other || !CompareTag("centerball")) return;
    if (!other->CompareTag("Ball") || other->GetComponent<ark::Rigidbody2D>()) return;
    // The same ball can be reported by both the centre's own collider and the trigger child, so it
    // is listed once at most.
    const bool known = std::any_of(centerBallList.begin(), centerBallList.end(),
                                   [other](const auto& entry) { return entry == other; });
    if (!known) centerBallList.emplace_back(other);
}

void CenterBall::Exit(ark::GameObject* other) {
    if (!CompareTag("centerball")) return;
    // A null other still does useful work here: it clears out entries whose ball is gone.
    std::erase_if(centerBallList, [other](const ark::Handle<ark::GameObject>& entry) {
        return !entry || entry.get() == other;
    });
    // The checks keep a late contact from asking for destruction again while the centre is already
    // going.
    if (centerBallList.empty() && !isRemoved() && !gameObject().IsDestroying())
        ark::Destroy(&gameObject());
}

void CenterBall::OnTriggerEnter2D(ark::Collider2D* other) {
    if (other) Enter(&other->gameObject());
}

void CenterBall::OnTriggerExit2D(ark::Collider2D* other) {
    Exit(other ? &other->gameObject() : nullptr);
}

void CenterBall::OnCollisionEnter2D(const ark::Collision2D& collision) {
    Enter(collision.gameObject);
}

void CenterBall::OnCollisionExit2D(const ark::Collision2D& collision) {
    Exit(collision.gameObject);
}

void CenterBallTrigger::OnTriggerEnter2D(ark::Collider2D* other) {
    CenterBall* centre = owner.get();
    if (centre && centre->isActiveAndEnabled() && other) centre->Enter(&other->gameObject());
}

void CenterBallTrigger::OnTriggerExit2D(ark::Collider2D* other) {
    CenterBall* centre = owner.get();
    if (centre && centre->isActiveAndEnabled())
        centre->Exit(other ? &other->gameObject() : nullptr);
}
