#pragma once
// The sum under everything the game plays: voices of clips, each with a float gain, added into a
// stereo float buffer at 44100 Hz, and a peak limiter on that sum.
//
// Gains are floats all the way to the device, so a volume keeps its steps however far down it
// goes, and the limiter holds the sum at kCeiling whatever plays at once: no combination clips.
// It is plain code with no device: the sound device's callback renders through it, and tools
// and tests render the game's mixes offline with the same arithmetic.
//
// Not thread-safe: the caller locks (the device layer holds the audio lock around every call).
#include "platform/sound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ark {

class VoiceMixer {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kVoices = 32;
    /// No output sample ever exceeds this (-1 dBFS).
    static constexpr float kCeiling = 0.891f;
    /// The game plays every voice this far below its own volume (-6 dB), so that a single
    /// effect never reaches the limiter and a few at once reach it seldom.
    static constexpr float kHeadroom = 0.5f;
    /// How fast the limiter lets go after a peak: short enough not to duck the next pop, long
    /// enough not to distort a held note.
    static constexpr float kReleaseSeconds = 0.08f;

    /// One started clip; the token tells whether its slot still plays it.
    struct Voice {
        int slot = -1;
        uint64_t token = 0;
    };

    VoiceMixer();

    /// Starts `clip` at `gain` (linear). When every slot plays, the oldest voice that does not
    /// loop makes way; with only loops playing the clip is not started (an empty Voice).
    Voice Start(std::shared_ptr<const SoundClip> clip, float gain, bool loop);
    bool IsPlaying(Voice v) const;
    void Stop(Voice v);
    /// Stops every voice of this clip (it is being replaced or removed).
    void StopClip(const SoundClip* clip);
    void StopAll();
    /// Changes a playing voice's gain from the next rendered sample on.
    void SetGain(Voice v, float gain);
    /// The gain of a playing voice; 0 for one that has ended.
    float Gain(Voice v) const;
    int playingCount() const;

    /// Adds every voice into `frames` interleaved stereo frames of `out` (overwritten), then
    /// limits the sum. Voices that reach their end are freed.
    void Render(float* out, size_t frames);
    /// The limiter's gain after the last rendered frame (1 while nothing was too loud).
    float limiterGain() const { return limiter_; }

  private:
    struct Slot {
        std::shared_ptr<const SoundClip> clip;
        uint64_t token = 0;
        double position = 0;  // in the clip's frames
        double step = 1;      // clip frames per output frame
        float gain = 1;
        bool loop = false;
    };
    Slot* Find(Voice v);
    const Slot* Find(Voice v) const;
    /// Adds the slot's next `frames` frames; false when the clip ended.
    bool Mix(Slot& s, float* out, size_t frames);

    std::vector<Slot> slots_;
    uint64_t nextToken_ = 1;
    float limiter_ = 1;
    float release_ = 0;
};

}  // namespace ark
