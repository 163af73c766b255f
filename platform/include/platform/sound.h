#pragma once
// Sound clips the game synthesises itself, and the small toolkit it makes them with.
//
// Synthesis works on float buffers in -1..1 (one float per sample, channels interleaved); a
// finished buffer becomes a SoundClip of signed 16-bit samples, which the audio layer can play
// directly (AUDIO_S16SYS) or wrap as an in-memory WAV.
#include <cstdint>
#include <string>
#include <vector>

namespace ark {

struct SoundClip {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  ///< Interleaved when channels > 1.

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float seconds() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

/// The clip as a canonical 16-bit PCM WAV file.
std::vector<uint8_t> EncodeWav(const SoundClip& clip);
/// Writes EncodeWav(clip) to path; false when the file can't be written.
bool SaveWav(const SoundClip& clip, const std::string& path);

namespace synth {

using Buffer = std::vector<float>;

/// Square and saw are band-limited: their jumps are rounded off so that high notes do not
/// alias into whistles below them.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// A deterministic white-noise source, so every run makes the same sounds.
class Noise {
  public:
    explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    /// A sample in -1..1.
    float Next();

  private:
    uint32_t state_;
};

/// A phase-accumulating oscillator; its frequency may change every sample without clicks.
class Oscillator {
  public:
    explicit Oscillator(Wave wave, float phase = 0.0f, uint32_t noiseSeed = 1u)
        : wave_(wave), phase_(phase), noise_(noiseSeed) {}
    /// The next sample in -1..1 at `frequency` Hz.
    float Next(float frequency, int sampleRate);

  private:
    Wave wave_;
    double phase_;  ///< In cycles, 0..1.
    Noise noise_;
};

/// Attack, decay and release in seconds; sustain as a level in 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
    /// The envelope at time t of a note held for `held` seconds (release starts then).
    float At(float t, float held) const;
};

/// How a tone's pitch moves from its start frequency to its end frequency.
enum class Sweep { Exponential, Linear };

/// A single tone of `seconds`: pitch glides from `startHz` to `endHz`, shaped by `env`
/// (held until its release fits in the tone), at amplitude `gain`.
Buffer Tone(Wave wave, float startHz, float endHz, float seconds, const Adsr& env,
            float gain = 1.0f, int sampleRate = 44100, Sweep sweep = Sweep::Exponential);

/// Multiplies the buffer by the envelope, for a note held `held` seconds.
void ApplyEnvelope(Buffer& buf, const Adsr& env, float held, int sampleRate = 44100);
/// A one-pole low-pass filter; `cutoffHz` may glide from start to end across the buffer.
void LowPass(Buffer& buf, float cutoffHz, int sampleRate = 44100, float endCutoffHz = -1.0f);
/// A one-pole high-pass filter (removes rumble and DC).
void HighPass(Buffer& buf, float cutoffHz, int sampleRate = 44100);
/// Adds src * gain into dst starting at sample `offset`, growing dst as needed.
void MixInto(Buffer& dst, const Buffer& src, size_t offset = 0, float gain = 1.0f);
/// Adds src * gain into dst starting at `offset`, wrapping past the end (for seamless loops).
void MixWrapped(Buffer& dst, const Buffer& src, size_t offset, float gain = 1.0f);
/// Scales the buffer so its peak is `peak` (e.g. 0.89 for 1 dB of headroom); returns the factor.
float Normalize(Buffer& buf, float peak = 0.89f);
/// Converts -1..1 floats to a clip, clamping anything beyond.
SoundClip ToClip(const Buffer& buf, int sampleRate = 44100, int channels = 1);
/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midiNote);

}  // namespace synth
}  // namespace ark
