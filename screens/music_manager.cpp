/*
 * Keeps the audio source on its own object and the float preference "Music" in step: Awake copies
 * the preference to the source, and SetMusicVolume writes both.
 */
#include "screens/music_manager.h"

#include "platform/audio.h"
#include "platform/player_prefs.h"

#include <algorithm>

void MusicManager::Awake() {
    if (ark::AudioSource* source = GetComponent<ark::AudioSource>())
        source->SetVolume(ark::PlayerPrefs::GetFloat("Music", 1.0f));
}

void MusicManager::OnApplicationFocus(bool) {
    if (ark::AudioSource* source = GetComponent<ark::AudioSource>()) source->Play();
}

void MusicManager::ToggleMusicOnOff() {
    // Any volume above 0 counts as on, so 0.3 turns to 0 and the next toggle gives 1, not 0.3.
    SetMusicVolume(GetMusicVolume() > 0 ? 0.0f : 1.0f);
}

void MusicManager::SetMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (ark::AudioSource* source = GetComponent<ark::AudioSource>()) source->SetVolume(volume);
    ark::PlayerPrefs::SetFloat("Music", volume);
    ark::PlayerPrefs::Save();
}

float MusicManager::GetMusicVolume() const {
    const ark::AudioSource* source = GetComponent<ark::AudioSource>();
    return source ? source->volume() : 0.0f;
}
