/*
 * Passes the game's sound calls to the one AudioEngine, which owns the device, the clips and the
 * voices. Kept here is the state the engine lacks: the decibel table, the clips started in the
 * current frame, and the music that is on. Starting a sound yields a handle; a token of 0 means no
 * voice took it, and whether it still plays is then judged by the clock. Mixer changes are stored
 * first, then the engine reads them back through AudioMixer::Gain.
 */
#include "platform/audio.h"

#include "media/audio_engine.h"
#include "platform/engine.h"
#include "platform/time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ark {

using media::AudioEngine;
using media::PlayHandle;

// Device ---------------------------------------------------------------------------------------

bool AudioDevice::Open() {
    return AudioEngine::Get().Open();
}
void AudioDevice::Close() {
    AudioEngine::Get().Close();
}
bool AudioDevice::IsOpen() {
    return AudioEngine::Get().isOpen();
}
void AudioDevice::SetPaused(bool paused) {
    AudioEngine::Get().SetPaused(paused);
}

// Clips ----------------------------------------------------------------------------------------

void AudioClips::Register(std::string name, SoundClip clip) {
    AudioEngine::Get().Register(std::move(name), std::move(clip));
}
void AudioClips::RegisterSynthesiser(std::string name, std::function<SoundClip()> make) {
    AudioEngine::Get().RegisterSynthesiser(std::move(name), std::move(make));
}
bool AudioClips::Has(std::string_view name) {
    return AudioEngine::Get().Has(name);
}
bool AudioClips::IsSynthesised(std::string_view name) {
    return AudioEngine::Get().IsSynthesised(name);
}
float AudioClips::Length(std::string_view name) {
    const SoundClip* clip = Find(name);
    return clip ? clip->seconds() : 0.0f;
}
const SoundClip* AudioClips::Find(std::string_view name) {
    return AudioEngine::Get().Find(name);
}
void AudioClips::Remove(std::string_view name) {
    AudioEngine::Get().Remove(name);
}

// Mixer ----------------------------------------------------------------------------------------

namespace {
struct MixerParameter {
    const char* name;
    float decibels;
};
std::array<MixerParameter, 3>& parameters() {
    static std::array<MixerParameter, 3> p{
        {{"soundVolume", 0}, {"musicVolume", 0}, {"masterVolume", 0}}};
    return p;
}
MixerParameter* FindParameter(std::string_view name) {
    for (auto& p : parameters())
        if (name == p.name) return &p;
    return nullptr;
}
}  // namespace

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    MixerParameter* p = FindParameter(parameter);
    if (!p) return false;
    // std::clamp would hand a NaN straight through, since its comparisons are false, so NaN is
    // turned into silence first.
    p->decibels =
        std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
    AudioEngine::Get().RefreshVolumes();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) {
    const MixerParameter* p = FindParameter(parameter);
    if (!p) return false;
    decibels = p->decibels;
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kMinDecibels)) return 0.0f;  // -80 dB and below is silence, not 1e-4
    // Amplitude scale: -20 dB gives 10^-1 = 0.1, 0 dB gives 1.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

// An unknown name counts as gain 1, so a source with such an outputParameter is still scaled by
// the master volume.
float AudioMixer::Gain(std::string_view parameter) {
    const MixerParameter* p = FindParameter(parameter);
    return p ? DecibelsToGain(p->decibels) : 1.0f;
}

void AudioMixer::Reset() {
    for (auto& p : parameters()) p.decibels = 0;
    AudioEngine::Get().RefreshVolumes();
}

// Sources --------------------------------------------------------------------------------------

namespace {
PlayHandle HandleOf(int channel, uint64_t token) {
    return {channel, token};
}

/// Without a device, a sound counts as playing for its length (loops forever). The length is
/// read only when asked, so a silent run synthesises no clip just to time it.
bool SilentlyPlaying(double startTime, const std::string& clip, bool looping) {
    if (!AudioClips::Has(clip)) return false;
    if (looping) return AudioClips::Length(clip) > 0;
    // A 2 s clip started at 10 s counts as playing until just before 12 s.
    return Time::unscaledTime() - startTime < AudioClips::Length(clip);
}
}  // namespace

float AudioSource::Effective(float scale) const {
    return mute ? 0.0f : volume_ * scale;
}

// Reaches the main voice only; one-shots already started keep the volume they were given.
void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioEngine::Get().SetVolume(HandleOf(main_.channel, main_.token), Effective(1));
}

void AudioSource::Play() {
    // main_ remembers a single voice, so the old one must be stopped before its handle is
    // overwritten.
    Stop();
    AudioEngine& engine = AudioEngine::Get();
    const PlayHandle h = engine.Play(clip, Effective(1), outputParameter, loop);
    // The time, clip and loop flag are kept even when no voice was started, because isPlaying
    // needs them then.
    main_ = {h.channel, h.token, Time::unscaledTime(), clip, loop};
}

void AudioSource::Stop() {
    AudioEngine::Get().Stop(HandleOf(main_.channel, main_.token));
    main_ = {};
}

namespace {
/// The clips started as one-shots in the current frame.
struct FrameStarts {
    uint64_t resets = 0;
    int frame = -1;
    std::vector<std::string> clips;
};

/// Records that `clip` starts now; false when it already started in this frame.
bool FirstStartThisFrame(std::string_view clip) {
    // Shared by all sources: two of them playing the same clip in one frame make one sound.
    static FrameStarts starts;
    const uint64_t resets = Engine::Get().resetCount();
    const int frame = Time::frameCount();
    // The reset count is compared too, so a frame number that comes round again after a reset does
    // not match the old list.
    if (starts.resets != resets || starts.frame != frame) starts = {resets, frame, {}};
    if (std::find(starts.clips.begin(), starts.clips.end(), clip) != starts.clips.end())
        return false;
    starts.clips.emplace_back(clip);
    return true;
}
}  // namespace

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (!FirstStartThisFrame(clipName)) return;
    // Runs after the repeat check but before the engine is asked, so it also hears of sounds that
    // find no device or clip.
    if (onOneShot) onOneShot(*this, clipName);
    // The scale has no upper limit here; volume 0.5 with scale 3 gives 1.5, which the engine's
    // GainOf clamps to 1.
    const PlayHandle h = AudioEngine::Get().Play(clipName, Effective(std::max(volumeScale, 0.0f)),
                                                 outputParameter, false);
    // The array is a ring: once it is full, the oldest record is replaced without stopping its
    // sound.
    oneShots_[nextOneShot_] = {h.channel, h.token, Time::unscaledTime(), std::string(clipName),
                               false};
    nextOneShot_ = (nextOneShot_ + 1) % int(std::size(oneShots_));
}

float AudioSource::outputGain() const {
    return AudioEngine::Get().OutputGain(HandleOf(main_.channel, main_.token));
}

bool AudioSource::isPlaying() const {
    if (main_.token) return AudioEngine::Get().IsPlaying(HandleOf(main_.channel, main_.token));
    return SilentlyPlaying(main_.startTime, main_.clip, main_.looping);
}

void AudioSource::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
    for (Voice& v : oneShots_) {
        AudioEngine::Get().Stop(HandleOf(v.channel, v.token));
        v = {};
    }
}

// Music ----------------------------------------------------------------------------------------

namespace {
struct MusicState {
    PlayHandle handle;
    std::string current;
    float volume = 1;
    bool loop = true;
    double startTime = 0;
};
MusicState& music() {
    static MusicState m;
    return m;
}
}  // namespace

void Music::Play(std::string_view clip, bool loop) {
    MusicState& m = music();
    // Asking again for the music that is on lets it run without a restart; a different loop flag
    // is then ignored.
    if (m.current == clip && isPlaying()) return;
    // Comes before the name is checked, so an unknown clip ends the old music and leaves silence.
    Stop();
    if (!AudioClips::Has(clip)) return;
    m.current = std::string(clip);
    m.loop = loop;
    m.startTime = Time::unscaledTime();
    m.handle = AudioEngine::Get().Play(clip, m.volume, "musicVolume", loop);
}

void Music::Stop() {
    MusicState& m = music();
    AudioEngine::Get().Stop(m.handle);
    m.handle = {};
    m.current.clear();
}

// The name outlives a track that ran out, so a filled current alone does not mean that music
// plays.
bool Music::isPlaying() {
    const MusicState& m = music();
    if (m.current.empty()) return false;
    if (m.handle.token) return AudioEngine::Get().IsPlaying(m.handle);
    return SilentlyPlaying(m.startTime, m.current, m.loop);
}

const std::string& Music::current() {
    return music().current;
}
float Music::volume() {
    return music().volume;
}
void Music::SetVolume(float volume) {
    MusicState& m = music();
    m.volume = std::clamp(volume, 0.0f, 1.0f);
    AudioEngine::Get().SetVolume(m.handle, m.volume);
}

}  // namespace ark
