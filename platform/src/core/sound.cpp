/*
 * Synthesizes sound in float buffers and turns the result into 16-bit WAV data. Tone steps an
 * Oscillator sample by sample and shapes it with an Adsr envelope; the filters and Normalize then
 * rework a buffer in place, and the two mix functions add one buffer to another. ToClip converts
 * floats to 16-bit samples, which EncodeWav wraps in a header and SaveWav writes to disk. Samples
 * may pass beyond -1 to 1 while being mixed, since clamping happens only in ToClip.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace ark {

namespace {

// Splits the value by shifts, so the file is little-endian whatever the host's byte order: 0x1234
// goes out as 34 12.
void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char tag[4]) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

// The header takes 44 bytes, and the RIFF size counts what follows its own first 8. With 100 mono
// samples dataBytes is 200, the RIFF size 236 and the whole output 244 bytes. A channel count
// below 1 is written as 1.
std::vector<uint8_t> EncodeWav(const SoundClip& clip) {
    const uint16_t channels = uint16_t(std::max(clip.channels, 1));
    const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLe32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);  // PCM
    PutLe16(out, channels);
    PutLe32(out, uint32_t(clip.sampleRate));
    PutLe32(out, uint32_t(clip.sampleRate) * channels * 2);
    PutLe16(out, uint16_t(channels * 2));
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (int16_t s : clip.samples) PutLe16(out, uint16_t(s));
    return out;
}

// Replaces an existing file. Returns false if it can't be opened or the write leaves the stream in
// a failed state.
bool SaveWav(const SoundClip& clip, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

namespace synth {

// The state must not be 0: the shifts and XORs would keep it there and each sample would be -1.
// Dividing by 2^31 and subtracting 1 maps the 32-bit state to -1 to 1.
float Noise::Next() {
    // xorshift32: cheap, and identical on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
}

namespace {

/// One sine cycle, sampled finely enough that linear interpolation is far below 16-bit noise.
constexpr int kSineSize = 4096;
const std::vector<float>& SineTable() {
    static const std::vector<float> table = [] {
        // The extra entry at the end repeats the start of the cycle, so TableSine can read t[i +
        // 1] when i is 4095.
        std::vector<float> t(kSineSize + 1);
        for (int i = 0; i <= kSineSize; ++i) t[i] = float(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

// Expects cycles from 0 up to but not including 1, as there is no wrapping here. A quarter cycle
// gives index 1024, where the sine is 1.
float TableSine(double cycles) {
    const std::vector<float>& t = SineTable();
    const double x = cycles * kSineSize;
    const int i = int(x);
    const float f = float(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

namespace {

/// The correction that rounds off a jump of a square or saw at phase 0 over one sample each
/// side (polyBLEP): the harmonics past half the sample rate, which would fold back as
/// inharmonic whistles, mostly vanish.
double Blep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// Returns the sample at the current phase and then advances, so the first call gives the starting
// phase.
float Oscillator::Next(float frequency, int sampleRate) {
    const double ph = phase_;
    const double increment = double(frequency) / sampleRate;
    // Capped at half a cycle so that Blep's zones on either side of the jump can't overlap.
    const double step = std::min(std::fabs(increment), 0.5);
    phase_ += increment;
    // Taking off the floor wraps both ways: 1.2 becomes 0.2, and -0.1, from a negative frequency,
    // becomes 0.9.
    if (phase_ >= 1.0 || phase_ < 0.0) phase_ -= std::floor(phase_);
    switch (wave_) {
        case Wave::Sine:
            return TableSine(ph);
        case Wave::Square: {
            if (step <= 0) return ph < 0.5 ? 1.0f : -1.0f;
            // A square also jumps at phase 0.5. Shifting by half a cycle brings that edge to 0,
            // where Blep expects it; the sign is opposite because this jump goes down.
            const double half = ph < 0.5 ? ph + 0.5 : ph - 0.5;
            return float((ph < 0.5 ? 1.0 : -1.0) + Blep(ph, step) - Blep(half, step));
        }
        case Wave::Triangle:
            // A triangle has corners but no jumps, so it takes no Blep.
            return float(ph < 0.5 ? 4.0 * ph - 1.0 : 3.0 - 4.0 * ph);
        case Wave::Saw:
            return float(2.0 * ph - 1.0 - (step > 0 ? Blep(ph, step) : 0.0));
        case Wave::Noise:
            return noise_.Next();
    }
    return 0.0f;
}

// t counts from the start of the note and held is when the release begins. The release falls from
// the level reached at held, not from sustain. With attack 0.1, held 0.05 and release 0.2, the
// level at held is 0.5, and at t = 0.15 it is 0.25.
float Adsr::At(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto level = [&](float u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (decay > 0 ? u / decay : 1.0f);
        return sustain;
    };
    if (t < held) return level(t);
    const float r = t - held;
    if (release <= 0.0f || r >= release) return 0.0f;
    return level(held) * (1.0f - r / release);
}

Buffer Tone(Wave wave, float startHz, float endHz, float seconds, const Adsr& env, float gain,
            int sampleRate, Sweep sweep) {
    const size_t n = size_t(std::max(seconds, 0.0f) * sampleRate);
    Buffer out(n);
    Oscillator osc(wave, 0.0f, uint32_t(startHz * 1000.0f) + 7u);
    // The release is taken out of the tone's length, so the fade ends where the buffer does.
    const float held = std::max(seconds - env.release, 0.0f);
    const float ratio = startHz > 0 && endHz > 0 ? endHz / startHz : 1.0f;
    // The exponential glide multiplies by a constant step each sample instead of calling pow.
    const double step = n > 1 ? std::pow(double(ratio), 1.0 / double(n - 1)) : 1.0;
    double expHz = startHz;
    const float secondsPerSample = 1.0f / float(sampleRate);
    const float glidePerSample = n > 1 ? (endHz - startHz) / float(n - 1) : 0.0f;
    // The envelope's held part is At's piecewise line with its divisions taken out of the loop;
    // the release is left to At.
    const float perAttack = env.attack > 0 ? 1.0f / env.attack : 0.0f;
    const float decayPerSecond = env.decay > 0 ? (1.0f - env.sustain) / env.decay : 0.0f;
    const auto heldLevel = [&](float t) {
        if (t < env.attack) return env.attack > 0 ? t * perAttack : 1.0f;
        const float u = t - env.attack;
        if (u < env.decay) return env.decay > 0 ? 1.0f - u * decayPerSecond : env.sustain;
        return env.sustain;
    };
    for (size_t i = 0; i < n; ++i) {
        const float hz =
            sweep == Sweep::Exponential ? float(expHz) : startHz + glidePerSample * float(i);
        expHz *= step;
        const float t = float(i) * secondsPerSample;
        const float e = t < held && t >= 0 ? heldLevel(t) : env.At(t, held);
        out[i] = osc.Next(hz, sampleRate) * e * gain;
    }
    return out;
}

void ApplyEnvelope(Buffer& buf, const Adsr& env, float held, int sampleRate) {
    for (size_t i = 0; i < buf.size(); ++i) buf[i] *= env.At(float(i) / sampleRate, held);
}

// One-pole filter: y moves a fraction a of the way to each input. At 1000 Hz and a rate of 44100,
// a is about 0.133. A negative endCutoffHz means no glide.
void LowPass(Buffer& buf, float cutoffHz, int sampleRate, float endCutoffHz) {
    if (buf.empty()) return;
    if (endCutoffHz < 0) endCutoffHz = cutoffHz;
    float y = 0.0f;
    const size_t n = buf.size();
    auto coefficient = [&](size_t i) {
        const float hz = cutoffHz + (endCutoffHz - cutoffHz) * float(i) / float(n);
        return 1.0f - std::exp(float(-kTwoPi) * hz / sampleRate);
    };
    // A gliding cutoff is updated every 32 samples: far finer than the ear can follow.
    float a = coefficient(0);
    const bool glides = endCutoffHz != cutoffHz;
    for (size_t i = 0; i < n; ++i) {
        if (glides && (i & 31) == 0) a = coefficient(i);
        y += a * (buf[i] - y);
        buf[i] = y;
    }
}

// Passes on changes and lets a constant input decay to 0. cutoffHz has to be above 0, since rc is
// derived from its inverse.
void HighPass(Buffer& buf, float cutoffHz, int sampleRate) {
    const float rc = 1.0f / float(kTwoPi * cutoffHz);
    const float dt = 1.0f / sampleRate;
    const float a = rc / (rc + dt);
    float prevX = 0.0f, y = 0.0f;
    for (float& x : buf) {
        y = a * (y + x - prevX);
        // The input is saved before x is overwritten, as the next step needs the unfiltered value.
        prevX = x;
        x = y;
    }
}

// Lengthens dst with silence when src reaches past its end, whereas MixWrapped keeps the length
// and carries on from the start.
void MixInto(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    if (dst.empty()) return;
    // Split into runs up to the end of dst, so each inner loop is a plain multiply-add.
    size_t j = offset % dst.size();
    size_t i = 0;
    while (i < src.size()) {
        const size_t run = std::min(src.size() - i, dst.size() - j);
        float* out = dst.data() + j;
        const float* in = src.data() + i;
        for (size_t k = 0; k < run; ++k) out[k] += in[k] * gain;
        i += run;
        j = 0;
    }
}

// Returns the gain applied, so peak 0.9 over a maximum of 0.45 gives 2. A practically silent
// buffer is left alone and returns 1, which avoids dividing by almost 0.
float Normalize(Buffer& buf, float peak) {
    float maxAbs = 0.0f;
    for (float s : buf) maxAbs = std::max(maxAbs, std::fabs(s));
    if (maxAbs <= 1e-9f) return 1.0f;
    const float k = peak / maxAbs;
    for (float& s : buf) s *= k;
    return k;
}

SoundClip ToClip(const Buffer& buf, int sampleRate, int channels) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.samples.resize(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        clip.samples[i] = int16_t(std::lround(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f));
    return clip;
}

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880. Fractions give pitches
// between notes.
float NoteHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

}  // namespace synth
}  // namespace ark
