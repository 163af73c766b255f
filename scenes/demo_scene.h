#pragma once

namespace scenes {

/// "demo": a box of bouncing balls and a turning ring, to show the engine before the game
/// scenes exist. A headless run of it ends after ten seconds of game time.
void RegisterDemoScene();

}  // namespace scenes
