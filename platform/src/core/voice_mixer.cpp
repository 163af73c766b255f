/*
 * Mixes a fixed pool of voices into one interleaved stereo float buffer. Start puts a clip into a
 * slot and returns a handle made of the slot's index and a token; the calls that take a handle
 * look it up through Find and have no effect, or answer false or zero, once that voice is gone.
 * Render adds up the busy slots, frees one-shots that have run out, then limits the sum. The
 * limiter's gain carries over from one Render to the next.
 */
#include "platform/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace ark {

VoiceMixer::VoiceMixer() : slots_(kVoices) {
    // One-pole smoothing factor per output frame: with a steady target, the limiter closes about
    // 63% of the gap in kReleaseSeconds.
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * float(kSampleRate)));
}

VoiceMixer::Slot* VoiceMixer::Find(Voice v) {
    if (v.slot < 0 || v.slot >= kVoices || v.token == 0) return nullptr;
    Slot& s = slots_[size_t(v.slot)];
    // The token tells a voice from a later one in the same slot: a handle with token 7 finds
    // nothing once the slot was restarted with token 12.
    return s.token == v.token && s.clip ? &s : nullptr;
}

const VoiceMixer::Slot* VoiceMixer::Find(Voice v) const {
    return const_cast<VoiceMixer*>(this)->Find(v);
}

VoiceMixer::Voice VoiceMixer::Start(std::shared_ptr<const SoundClip> clip, float gain, bool loop) {
    // Refusing a clip with no frames also keeps the fmod by length in Mix from dividing by zero.
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0 || clip->channels <= 0) return {};
    int chosen = -1;
    for (int i = 0; i < kVoices && chosen < 0; ++i)
        if (!slots_[size_t(i)].clip) chosen = i;
    if (chosen < 0) {
        // The oldest one-shot has mostly faded; a loop (the music) is never cut for an effect.
        uint64_t oldest = UINT64_MAX;
        for (int i = 0; i < kVoices; ++i) {
            const Slot& s = slots_[size_t(i)];
            // Tokens rise with each start, so the smallest one marks the oldest voice. If every
            // slot loops, nothing is chosen and the start fails.
            if (!s.loop && s.token < oldest) oldest = s.token, chosen = i;
        }
        if (chosen < 0) return {};
    }
    Slot& s = slots_[size_t(chosen)];
    s.clip = std::move(clip);
    s.token = nextToken_++;
    s.position = 0;
    // Source frames per output frame: a clip at half the output rate moves on by 0.5.
    s.step = double(s.clip->sampleRate) / kSampleRate;
    s.gain = std::max(gain, 0.0f);
    s.loop = loop;
    return {chosen, s.token};
}

bool VoiceMixer::IsPlaying(Voice v) const {
    return Find(v) != nullptr;
}

void VoiceMixer::Stop(Voice v) {
    if (Slot* s = Find(v)) *s = {};
}

void VoiceMixer::StopClip(const SoundClip* clip) {
    for (Slot& s : slots_)
        if (s.clip.get() == clip) s = {};
}

void VoiceMixer::StopAll() {
    for (Slot& s : slots_) s = {};
}

void VoiceMixer::SetGain(Voice v, float gain) {
    if (Slot* s = Find(v)) s->gain = std::max(gain, 0.0f);
}

float VoiceMixer::Gain(Voice v) const {
    const Slot* s = Find(v);
    return s ? s->gain : 0.0f;
}

int VoiceMixer::playingCount() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.clip; }));
}

bool VoiceMixer::Mix(Slot& s, float* out, size_t frames) {
    const SoundClip& clip = *s.clip;
    const size_t length = clip.frames();
    const int channels = clip.channels;
    const int16_t* data = clip.samples.data();
    constexpr float kScale = 1.0f / 32768.0f;
    // A mono clip plays in both ears; a clip of more channels gives its first two.
    const int right = channels > 1 ? 1 : 0;
    const float g = s.gain * kScale;
    for (size_t f = 0; f < frames; ++f) {
        if (s.position >= double(length)) {
            if (!s.loop) return false;
            // Keeps the overshoot, so the loop's seam stays in time: with 100 frames, position
            // 100.5 becomes 0.5.
            s.position = std::fmod(s.position, double(length));
        }
        const size_t i = size_t(s.position);
        // Weight for linear interpolation: position 2.25 takes three quarters of frame 2 and one
        // quarter of frame 3.
        const float frac = float(s.position - double(i));
        // The frame after the last is the first again for a loop, and silence otherwise.
        const size_t next = i + 1 < length ? i + 1 : (s.loop ? 0 : length);
        const auto sample = [&](size_t frame, int channel) {
            return frame < length ? float(data[frame * size_t(channels) + size_t(channel)]) : 0.0f;
        };
        const float l = sample(i, 0) + (sample(next, 0) - sample(i, 0)) * frac;
        const float r = sample(i, right) + (sample(next, right) - sample(i, right)) * frac;
        out[2 * f] += l * g;
        out[2 * f + 1] += r * g;
        s.position += s.step;
    }
    return true;
}

void VoiceMixer::Render(float* out, size_t frames) {
    std::fill(out, out + frames * kOutputChannels, 0.0f);
    for (Slot& s : slots_)
        if (s.clip && !Mix(s, out, frames)) s = {};
    // A peak limiter with no look-ahead: the gain drops at once to what the sample allows and
    // recovers smoothly, so the output never passes the ceiling.
    for (size_t f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        // Both ears share one gain, taken from the louder, so limiting does not shift the stereo
        // balance.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (allowed < limiter_)
            limiter_ = allowed;
        else
            limiter_ += (allowed - limiter_) * release_;
        l *= limiter_;
        r *= limiter_;
    }
}

}  // namespace ark
