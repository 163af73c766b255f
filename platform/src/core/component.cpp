/*
 * Connects a component to its game object, the engine and the scheduler. Coroutines are started
 * with the component as their owner, which lets all of them be stopped together.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "scheduler.h"

namespace ark {

Component::~Component() {
    detail::Scheduler::Get().StopOwner(this);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The flag changes before the engine is told, because the engine reads it to choose between
// activating and deactivating. Setting the same value again runs no hooks.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine::Get().ComponentEnabledChanged(this);
}

// A component already removed starts nothing and gets a default Coroutine.
Coroutine Component::StartCoroutine(Sequence sequence) {
    if (removed_) return {};
    return Coroutine{detail::Scheduler::Get().Start(this, std::move(sequence))};
}

void Component::StopCoroutine(Coroutine c) {
    if (c) detail::Scheduler::Get().Stop(c.id);
}

void Component::StopAllCoroutines() {
    detail::Scheduler::Get().StopOwner(this);
}

}  // namespace ark
