/*
 * Builds the two sound objects of a scene, the effects bank and the looping music source, and
 * returns each to the caller.
 */
#include "scenes/scene_audio.h"

#include "platform/audio.h"
#include "platform/game_object.h"
#include "scenes/sound/sound_base.h"
#include "screens/music_manager.h"

namespace scenes {

namespace {
constexpr const char* kMusicClip = "music";
}

ark::GameObject* AddSoundBank() {
    ark::GameObject* bank = ark::GameObject::Create("SoundBase");
    bank->AddComponent<SoundBase>();
    return bank;
}

ark::GameObject* AddMusic() {
    ark::GameObject* music = ark::GameObject::Create(MusicManager::kObjectName);
    auto* source = music->AddComponent<ark::AudioSource>();
    source->clip = kMusicClip;
    source->loop = true;
    // No Play call follows, so this flag is what starts the loop.
    source->playOnAwake = true;
    source->outputParameter = "musicVolume";
    music->AddComponent<MusicManager>();
    return music;
}

}  // namespace scenes
