/*
 * Plays sound effects through one shared bank. Awake claims Instance and listens for button
 * clicks; the static Play calls find the bank there, pick a clip by member pointer and end in
 * PlayOneShot, which drops empty names and muted sounds.
 */
#include "scenes/sound/sound_base.h"

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_button.h"
#include "round/mainscript.h"

#include <algorithm>

void SoundBase::Awake() {
    // A second bank leaves before it subscribes, so one click does not sound twice.
    if (Instance && Instance != this) return;
    Instance = this;
    if (!GetComponent<ark::AudioSource>()) {
        ark::AudioSource* source = gameObject().AddComponent<ark::AudioSource>();
        source->playOnAwake = false;
    }
    ark::Button::anyClick.Subscribe([this](const ark::Button&) { PlayOneShot(click); }, this);
}

void SoundBase::OnDestroy() {
    ark::Button::anyClick.UnsubscribeOwner(this);
    if (Instance == this) Instance.reset();
}

// While a round exists its noSound replaces the preference, which is then not read; a gain of 0 on
// either mixer parameter mutes as well.
bool SoundBase::Muted() {
    // The round reads "noSound" before its first frame; before that the preference decides.
    if (const mainscript* round = mainscript::Instance()) {
        if (round->noSound) return true;
    } else if (ark::PlayerPrefs::GetInt("noSound", 0) == 1) {
        return true;
    }
    return ark::AudioMixer::Gain("soundVolume") <= 0 || ark::AudioMixer::Gain("masterVolume") <= 0;
}

void SoundBase::PlayOneShot(std::string_view clip) {
    if (clip.empty() || Muted()) return;
    ark::AudioSource* source = GetComponent<ark::AudioSource>();
    if (!source) source = gameObject().AddComponent<ark::AudioSource>();
    source->PlayOneShot(clip);
}

void SoundBase::Play(std::string SoundBase::*sound) {
    if (SoundBase* bank = Instance.get()) bank->PlayOneShot(bank->*sound);
}

void SoundBase::PlayBurstPop(int index) {
    SoundBase* bank = Instance.get();
    // With ballsPerPop at 3, indices 0, 3 and 6 pop; the lower limit of 1 prevents a division by
    // zero.
    if (bank && index % std::max(bank->ballsPerPop, 1) == 0) bank->PlayOneShot(bank->pops);
}

void SoundBase::PlayFirst(std::vector<std::string> SoundBase::*sounds) {
    PlayAt(sounds, 0);
}

void SoundBase::PlayAt(std::vector<std::string> SoundBase::*sounds, size_t index) {
    SoundBase* bank = Instance.get();
    // An index past the end plays nothing, so an empty list is silent too.
    if (bank && index < (bank->*sounds).size()) bank->PlayOneShot((bank->*sounds)[index]);
}
