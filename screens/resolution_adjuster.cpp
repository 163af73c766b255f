/*
 * Two start-up components: one moves its object to the position listed for the main camera's
 * orthographic size, the other leaves one randomly picked backdrop active.
 */
#include "screens/resolution_adjuster.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/transform.h"

void ResolutionAdjuster::Start() {
    const ark::Camera* camera = ark::Camera::main();
    if (!camera) return;
    // The comparison is exact float equality; with no matching entry the object stays where it is.
    for (const Entry& entry : ratioList)
        if (entry.cameraSize == camera->orthographicSize()) {
            transform().SetPosition(entry.pos);
            return;
        }
}

void BackgroundManager::Start() {
    if (backgrounds.empty()) return;
    for (const auto& background : backgrounds)
        if (ark::GameObject* o = background.get()) o->SetActive(false);
    const int chosen = ark::Random::Range(0, static_cast<int>(backgrounds.size()));
    if (ark::GameObject* o = backgrounds[static_cast<size_t>(chosen)].get()) o->SetActive(true);
}
