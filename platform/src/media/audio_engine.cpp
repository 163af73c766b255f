#include "media/audio_engine.h"

#include "platform/audio.h"
#include "platform/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace ark::media {

AudioEngine& AudioEngine::Get() {
    static AudioEngine engine;
    return engine;
}

bool AudioEngine::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::Info(std::string("no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    format_ = format;
    deviceChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // the music channel
    channels_.assign(kChannels, {});
    open_ = true;
    return true;
}

void AudioEngine::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) FreeChunk(clip);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    channels_.clear();
    open_ = false;
}

void AudioEngine::SetPaused(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void AudioEngine::Register(std::string name, SoundClip clip) {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        FreeChunk(it->second);
        it->second.clip = std::move(clip);
        return;
    }
    clips_[std::move(name)].clip = std::move(clip);
}

const SoundClip* AudioEngine::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second.clip;
}

void AudioEngine::Remove(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    FreeChunk(it->second);
    clips_.erase(it);
}

Mix_Chunk* AudioEngine::Chunk(Clip& c) {
    if (c.chunk || !open_) return c.chunk;
    const SoundClip& clip = c.clip;
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, format_,
                          Uint8(deviceChannels_), frequency_) < 0) {
        log::Warning(std::string("cannot convert a sound clip: ") + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    c.buffer.assign(bytes * size_t(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(c.buffer.data(), clip.samples.data(), bytes);
    size_t converted = bytes;
    if (cvt.needed) {
        cvt.buf = c.buffer.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            c.buffer.clear();
            return nullptr;
        }
        converted = size_t(cvt.len_cvt);
    }
    c.buffer.resize(converted);
    c.chunk = Mix_QuickLoad_RAW(c.buffer.data(), Uint32(c.buffer.size()));
    return c.chunk;
}

void AudioEngine::FreeChunk(Clip& c) {
    if (!c.chunk) return;
    // The chunk must not be freed while a channel still reads from it.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == c.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(c.chunk);  // QuickLoad chunks don't own their buffer
    c.chunk = nullptr;
    c.buffer.clear();
    c.buffer.shrink_to_fit();
}

PlayHandle AudioEngine::Play(std::string_view name, float volume, std::string_view parameter,
                             bool loop, bool music) {
    if (!open_) return {};
    auto it = clips_.find(name);
    if (it == clips_.end()) return {};
    Mix_Chunk* chunk = Chunk(it->second);
    if (!chunk) return {};
    const int channel = Mix_PlayChannel(music ? kMusicChannel : -1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return {};
    channels_[size_t(channel)] = {nextToken_++, volume, std::string(parameter)};
    ApplyVolume(channel);
    return {channel, channels_[size_t(channel)].token};
}

bool AudioEngine::IsPlaying(PlayHandle h) const {
    if (!open_ || h.channel < 0 || h.channel >= kChannels) return false;
    return channels_[size_t(h.channel)].token == h.token && Mix_Playing(h.channel);
}

void AudioEngine::Stop(PlayHandle h) {
    if (IsPlaying(h)) Mix_HaltChannel(h.channel);
}

void AudioEngine::SetVolume(PlayHandle h, float volume) {
    if (!IsPlaying(h)) return;
    channels_[size_t(h.channel)].volume = volume;
    ApplyVolume(h.channel);
}

void AudioEngine::ApplyVolume(int channel) {
    const Channel& c = channels_[size_t(channel)];
    const float gain = std::clamp(c.volume, 0.0f, 1.0f) * AudioMixer::Gain(c.parameter) *
                       AudioMixer::Gain("masterVolume");
    Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
}

void AudioEngine::RefreshVolumes() {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch)) ApplyVolume(ch);
}

}  // namespace ark::media
