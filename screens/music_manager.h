#pragma once
// The music of a scene, on the scene object "Music": its audio source loops the game's music at
// the volume of the float preference "Music" (default 1), and the settings' music switch turns
// it off and on through here.
#include "platform/component.h"

class MusicManager final : public ark::Component {
  public:
    /// The scene object the music lives on; the menus and the win sequence find it by name.
    static constexpr const char* kObjectName = "Music";

    /// Gives the scene's audio source the stored volume.
    void Awake() override;
    /// Gaining or losing focus starts the music again from its beginning.
    void OnApplicationFocus(bool focused) override;

    /// Volume 0 when it was above 0, otherwise 1; stores float "Music" and saves.
    void ToggleMusicOnOff();
    /// Sets the volume (clamped to 0..1), stores float "Music" and saves.
    void SetMusicVolume(float volume);
    /// The source's volume; 0 without a source.
    float GetMusicVolume() const;
};
