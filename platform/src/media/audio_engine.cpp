/*
 * Stores the clips, runs the SDL sound device and controls the mixer's voices. SDL's audio thread
 * renders through Callback while the game calls the other methods, so voices on a running device
 * are changed under its lock. A clip waits in unmade_ as a function until Find moves the result to
 * clips_; a name is in at most one of the two. channels_ runs parallel to the mixer's slots and
 * keeps the volume and parameter from which GainOf works out a gain again.
 */
#include "media/audio_engine.h"

#include "platform/audio.h"
#include "platform/log.h"

#include <SDL.h>

#include <algorithm>

namespace ark::media {

namespace {

/// Holds the device's lock for one call, so the callback never sees a voice half changed.
class DeviceLock {
  public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    uint32_t device_;
};

VoiceMixer::Voice VoiceOf(PlayHandle h) {
    return {h.channel, h.token};
}

}  // namespace

AudioEngine& AudioEngine::Get() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::Callback(void* self, uint8_t* stream, int bytes) {
    auto* engine = static_cast<AudioEngine*>(self);
    // A frame is one float per output channel: in stereo, 8192 bytes / (4 * 2) = 1024 frames. SDL
    // already holds the device's lock during the callback.
    const size_t frames = size_t(bytes) / (sizeof(float) * VoiceMixer::kOutputChannels);
    engine->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

bool AudioEngine::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = VoiceMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = VoiceMixer::kOutputChannels;
    want.samples = 1024;
    want.callback = &AudioEngine::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts our float stereo to whatever the device takes, so the
    // mixer always renders one format.
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        log::Info(std::string("no sound device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A new device starts paused, so no callback runs yet and mixer and channels can be reset
    // without the lock.
    mixer_.StopAll();
    channels_.assign(VoiceMixer::kVoices, {});
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioEngine::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
    // With the device closed no callback is left, so no lock is needed; the clips stay registered.
    mixer_.StopAll();
    channels_.assign(VoiceMixer::kVoices, {});
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioEngine::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioEngine::Register(std::string name, SoundClip clip) {
    unmade_.erase(name);
    auto made = std::make_shared<const SoundClip>(std::move(clip));
    DeviceLock lock(device_);
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // Voices on the old clip are stopped under the same lock as the swap, so no render falls
        // in between.
        mixer_.StopClip(it->second.get());
        it->second = std::move(made);
        return;
    }
    clips_.emplace(std::move(name), std::move(made));
}

void AudioEngine::RegisterSynthesiser(std::string name, std::function<SoundClip()> make) {
    // Drops an earlier clip or function of this name and stops its voices, so Find will make the
    // new one.
    Remove(name);
    unmade_[std::move(name)] = std::move(make);
}

bool AudioEngine::Has(std::string_view name) const {
    return clips_.count(name) > 0 || unmade_.count(name) > 0;
}

bool AudioEngine::IsSynthesised(std::string_view name) const {
    return clips_.count(name) > 0;
}

const SoundClip* AudioEngine::Find(std::string_view name) {
    if (auto unmade = unmade_.find(name); unmade != unmade_.end()) {
        std::function<SoundClip()> make = std::move(unmade->second);
        // Erased before make runs, so a function that looks up its own name gets nullptr instead
        // of calling itself again.
        unmade_.erase(unmade);
        Register(std::string(name), make ? make() : SoundClip{});
    }
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void AudioEngine::Remove(std::string_view name) {
    if (auto unmade = unmade_.find(name); unmade != unmade_.end()) unmade_.erase(unmade);
    DeviceLock lock(device_);
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    mixer_.StopClip(it->second.get());
    clips_.erase(it);
}

float AudioEngine::GainOf(const Channel& c) const {
    // Volume 0.5 with the parameter at -20 dB and the master at 0 dB gives 0.5 * 0.1 * 1 = 0.05,
    // times the headroom.
    return std::clamp(c.volume, 0.0f, 1.0f) * AudioMixer::Gain(c.parameter) *
           AudioMixer::Gain("masterVolume") * VoiceMixer::kHeadroom;
}

PlayHandle AudioEngine::Play(std::string_view name, float volume, std::string_view parameter,
                             bool loop) {
    // The device is tested first, so a silent run makes no clip. Find may synthesise, which
    // happens before the lock so the callback need not wait for it.
    if (!device_ || !Find(name)) return {};
    auto it = clips_.find(name);
    const Channel channel{0, volume, std::string(parameter)};
    DeviceLock lock(device_);
    const VoiceMixer::Voice v = mixer_.Start(it->second, GainOf(channel), loop);
    if (v.slot < 0) return {};
    channels_[size_t(v.slot)] = channel;
    channels_[size_t(v.slot)].token = v.token;
    return {v.slot, v.token};
}

bool AudioEngine::IsPlaying(PlayHandle h) const {
    if (!device_) return false;
    DeviceLock lock(device_);
    return mixer_.IsPlaying(VoiceOf(h));
}

void AudioEngine::Stop(PlayHandle h) {
    if (!device_) return;
    DeviceLock lock(device_);
    mixer_.Stop(VoiceOf(h));
}

void AudioEngine::SetVolume(PlayHandle h, float volume) {
    if (!device_ || h.channel < 0 || h.channel >= VoiceMixer::kVoices) return;
    Channel& c = channels_[size_t(h.channel)];
    // The slot has gone to a newer sound: a handle {3, 7} no longer matches once slot 3 holds
    // token 9.
    if (c.token != h.token) return;
    c.volume = volume;
    DeviceLock lock(device_);
    mixer_.SetGain(VoiceOf(h), GainOf(c));
}

float AudioEngine::OutputGain(PlayHandle h) const {
    if (!device_) return 0.0f;
    DeviceLock lock(device_);
    return mixer_.Gain(VoiceOf(h));
}

void AudioEngine::RefreshVolumes() {
    if (!device_) return;
    // One lock for the whole loop, so the voices change level between the same two renders.
    DeviceLock lock(device_);
    for (int slot = 0; slot < VoiceMixer::kVoices; ++slot) {
        const Channel& c = channels_[size_t(slot)];
        mixer_.SetGain({slot, c.token}, GainOf(c));
    }
}

}  // namespace ark::media
