#pragma once
// The game's pictures and sounds, made in code and registered by name.

namespace scenes {

/// Registers every picture of the art library (sized for the screen's width) in Textures and
/// every sound of the sound library in AudioClips, each made when first used. Later calls do
/// nothing.
void RegisterArtAndSound();

}  // namespace scenes
