#include "scenes/scene_registry.h"

#include "scenes/demo_scene.h"
#include "scenes/game_scene.h"
#include "scenes/gallery_scene.h"

namespace scenes {

void RegisterAll() {
    RegisterDemoScene();
    RegisterGameScene();
    RegisterGalleryScene();
}

}  // namespace scenes
