#include "scenes/scene_registry.h"

#include "scenes/demo_scene.h"

namespace scenes {

void RegisterAll() { RegisterDemoScene(); }

}  // namespace scenes
