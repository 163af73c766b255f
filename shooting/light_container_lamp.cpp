#include "shooting/light_container_lamp.h"

#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/transform.h"

#include <cmath>
#include <numbers>

void LightContainerLamp::FindTargets() {
    if (!ps) ps = gameObject().GetComponentInChildren<ark::ParticleSystem>(true);
    if (const ark::GameObject* cell = ark::GameObject::Find(Square::kCatapultName))
        catapult = cell->transform().position();
}

void LightContainerLamp::Start() {
    FindTargets();
}

void LightContainerLamp::OnEnable() {
    // The lightning is shown again for every tap: aim first, then throw a fresh burst.
    FindTargets();
    Aim();
    if (ark::ParticleSystem* sparks = ps.get()) {
        // The sparks live just long enough to reach the launcher, from the far lamps as from
        // the near ones.
        const ark::Vector3 from = transform().position();
        const float distance = std::hypot(catapult.x - from.x, catapult.y - from.y);
        if (distance > 0 && sparks->startSpeed.min > 0)
            sparks->startLifetime = {distance / sparks->startSpeed.max,
                                     distance / sparks->startSpeed.min};
        sparks->Stop(true);
        sparks->Play();
    }
}

void LightContainerLamp::Aim() {
    const ark::Vector3 from = transform().position();
    const float dx = catapult.x - from.x, dy = catapult.y - from.y;
    if (dx == 0 && dy == 0) return;
    // The sparks fly along the object's +x axis, so that axis is turned to the launcher.
    transform().SetEulerZ(std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
}

void LightContainerLamp::Update() {
    Aim();
    const ark::ParticleSystem* sparks = ps.get();
    if (!sparks || sparks->isStopped()) Hide();
}

void LightContainerLamp::Hide() {
    gameObject().SetActive(false);
}
