#pragma once
// The gallery: every picture of the game on one portrait screen, to check the look at a glance.

namespace scenes {

/// "gallery": every ball kind, the effects and the interface widgets laid out in labelled
/// cards over a chapter background, with a little motion (a turning swirl, a pulsing star,
/// sparks). A headless run of it ends after ten seconds of game time.
void RegisterGalleryScene();

}  // namespace scenes
