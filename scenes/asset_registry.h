#pragma once
// The game's pictures and sounds, made in code at start-up and registered by name.

namespace scenes {

/// Paints every picture of the art library (sized for the screen's width) into Textures and
/// synthesises every sound of the sound library into AudioClips. Later calls do nothing.
void RegisterArtAndSound();

}  // namespace scenes
