/*
 * Gives the platform the names of the game's own layers, taking each number from the constants in
 * the header.
 */
#include "scenes/layers.h"

#include "platform/layers.h"

namespace GameLayers {

void RegisterGameLayers() {
    ark::LayerMask::SetLayerName(Ball, "Ball");
    ark::LayerMask::SetLayerName(Mesh, "Mesh");
    ark::LayerMask::SetLayerName(Falling, "Falling");
    ark::LayerMask::SetLayerName(Border, "Border");
    ark::LayerMask::SetLayerName(NewBall, "NewBall");
}

}  // namespace GameLayers
