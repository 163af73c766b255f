#include "scenes/scene_registry.h"

#include "scenes/asset_registry.h"
#include "scenes/demo_scene.h"
#include "scenes/gallery_scene.h"
#include "scenes/game_scene.h"
#include "scenes/map_scene.h"
#include "scenes/scene_chain.h"

namespace scenes {

void RegisterAll() {
    // Pictures and sounds first: every scene draws and plays them by name.
    RegisterArtAndSound();
    RegisterDemoScene();
    RegisterGameScene();
    RegisterGalleryScene();
    RegisterSceneChain();
    RegisterMapScene();
}

}  // namespace scenes
