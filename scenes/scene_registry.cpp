#include "scenes/scene_registry.h"

#include "scenes/demo_scene.h"
#include "scenes/game_scene.h"

namespace scenes {

void RegisterAll() {
    RegisterDemoScene();
    RegisterGameScene();
}

}  // namespace scenes
