#pragma once
// Sound: clips registered by name, sources that play them, one music channel and a mixer with
// decibel parameters. Without a sound device (headless runs, machines without sound) every
// call still works and nothing is heard; sources then report playing for the clip's length.
#include "platform/component.h"
#include "platform/sound.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace ark {

/// The sound device. Display::Open opens it for windowed runs.
class AudioDevice {
  public:
    /// Opens the default device; false (with a log line) when there is none.
    static bool Open();
    static void Close();
    static bool IsOpen();
    /// Pauses or resumes everything playing (the app going to the background).
    static void SetPaused(bool paused);
};

class AudioClips {
  public:
    /// Adds the clip under `name`, or replaces the one registered before (stopping it).
    static void Register(std::string name, SoundClip clip);
    /// The same, for a clip synthesised only when something first needs it (plays it on a
    /// device, or asks for its samples or length), so a silent run never pays for it.
    static void RegisterSynthesiser(std::string name, std::function<SoundClip()> make);
    static bool Has(std::string_view name);
    /// Whether the clip has been synthesised (always, for one registered as a clip).
    static bool IsSynthesised(std::string_view name);
    /// Seconds of the clip; 0 when unknown.
    static float Length(std::string_view name);
    static const SoundClip* Find(std::string_view name);
    static void Remove(std::string_view name);
};

/// Volume parameters in decibels: -80 is silent, 0 is full. Exposed parameters:
/// "soundVolume" (sources), "musicVolume" (the music channel) and "masterVolume" (both).
class AudioMixer {
  public:
    static constexpr float kMinDecibels = -80;
    static constexpr float kMaxDecibels = 0;

    /// Sets a parameter, clamped to kMinDecibels..kMaxDecibels; false for an unknown name.
    static bool SetFloat(std::string_view parameter, float decibels);
    /// Reads a parameter; false (and `decibels` untouched) for an unknown name.
    static bool GetFloat(std::string_view parameter, float& decibels);
    /// The linear gain a parameter applies: 10^(dB/20), and 0 at kMinDecibels.
    static float Gain(std::string_view parameter);
    static float DecibelsToGain(float decibels);
    /// Every parameter back to 0 dB.
    static void Reset();
};

class AudioSource final : public Component {
  public:
    /// The clip Play() plays (an AudioClips name).
    std::string clip;
    bool loop = false;
    /// Plays the clip before the first Update (after the builder has set the fields).
    bool playOnAwake = true;
    bool mute = false;
    /// The mixer parameter this source plays through, besides "masterVolume".
    std::string outputParameter = "soundVolume";

    float volume() const { return volume_; }
    /// 0..1; applies to what is playing at once.
    void SetVolume(float volume);

    /// Plays `clip` from the start (restarting it if it plays).
    void Play();
    void Stop();
    /// Plays a clip on top of whatever plays, at volume() * volumeScale, to its end. Stop()
    /// does not cut it; disabling the source does. A clip already started as a one-shot in
    /// this frame (by any source) is not started again: the same sound twice at once is only
    /// louder, and stacking them is what made the sum clip.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    /// Fires on every one-shot that starts, also when no device plays it, with the source and
    /// the clip's name: tests and tools watch what the game plays through it.
    static inline std::function<void(const AudioSource&, std::string_view)> onOneShot;
    /// Whether the clip started by Play() is still sounding (one-shots don't count).
    bool isPlaying() const;
    /// The linear gain the sound device applies to the clip started by Play(): volume, mixer
    /// parameters and the mix's headroom together; 0 when nothing plays on a device.
    float outputGain() const;

    void Start() override;
    void OnDisable() override;

  private:
    struct Voice {
        int channel = -1;
        uint64_t token = 0;
        double startTime = 0;  // for the silent clock
        std::string clip;      // the clip it plays, timed by the silent clock
        bool looping = false;
    };
    float Effective(float scale) const;
    Voice main_;
    Voice oneShots_[4];
    int nextOneShot_ = 0;
    float volume_ = 1;
};

/// The one music channel: a looping clip under everything else.
class Music {
  public:
    /// Starts `clip` (an AudioClips name); restarts only when a different clip is asked for.
    static void Play(std::string_view clip, bool loop = true);
    static void Stop();
    static bool isPlaying();
    /// The clip playing, empty when none.
    static const std::string& current();
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace ark
