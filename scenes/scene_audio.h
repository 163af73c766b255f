#pragma once
// The sound of a scene: what a scene builder calls so that the scene clicks, pops and plays the
// music. The map and the round each call both. The clips themselves are made once at start-up
// (RegisterArtAndSound); a scene built without them stays silent.
namespace ark {
class GameObject;
}

namespace scenes {

/// The scene object "SoundBase" with the scene's bank of sound effects (every button clicks
/// while it lives).
ark::GameObject* AddSoundBank();
/// The scene object "Music": an audio source that loops the clip "music" through the mixer's
/// "musicVolume" from the scene's first frame, and the MusicManager that sets its volume from
/// the float preference "Music" (default 1).
ark::GameObject* AddMusic();

}  // namespace scenes
