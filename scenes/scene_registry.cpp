#include "scenes/scene_registry.h"

#include "scenes/asset_registry.h"
#include "scenes/demo_scene.h"

namespace scenes {

void RegisterAll() {
    RegisterArtAndSound();
    RegisterDemoScene();
}

}  // namespace scenes
