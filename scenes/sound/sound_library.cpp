/*
 * Builds every clip from oscillators, noise and filters, with a function per sound and a table
 * that ties names to those functions. An effect layers a few short buffers, often filtering a
 * layer before mixing it in, and then goes through Finish, which cleans, fades and scales it. The
 * music skips Finish and is mixed into a buffer of fixed length that wraps round, since a fade
 * would break its loop. Names, Build and BuildAll all read the same table, so a sound added there
 * appears in all three.
 */
#include "scenes/sound/sound_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace ark_sound {

using ark::SoundClip;
namespace synth = ark::synth;
using synth::Adsr;
using synth::Buffer;
using synth::Wave;

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

// Truncates to a whole sample: 0.005 s is 220 samples. Used both for buffer lengths and for mixing
// offsets.
size_t At(float seconds) {
    return size_t(seconds * kRate);
}

Buffer Note(Wave wave, float hz, float seconds, const Adsr& env, float gain) {
    return synth::Tone(wave, hz, hz, seconds, env, gain, kRate);
}

Buffer Glide(Wave wave, float fromHz, float toHz, float seconds, const Adsr& env, float gain) {
    return synth::Tone(wave, fromHz, toHz, seconds, env, gain, kRate);
}

// The filter's cutoff moves from fromHz to toHz over the burst, which is what makes noise seem to
// rise or fall: 500 to 4500 brightens, 4200 to 450 darkens.
Buffer NoiseBurst(float seconds, const Adsr& env, float gain, float fromHz, float toHz) {
    Buffer b = synth::Tone(Wave::Noise, 1, 1, seconds, env, gain, kRate);
    synth::LowPass(b, fromHz, kRate, toHz);
    synth::LowPass(b, fromHz, kRate, toHz);  // twice, for a steeper, airier slope
    return b;
}

// The order matters: the scaling comes last, so the requested peak holds for the samples after the
// filter and fade have changed them.
SoundClip Finish(Buffer b, float peak) {
    synth::HighPass(b, 30.0f, kRate);  // no DC or rumble
    // The filter leaves a tiny tail; a 5 ms fade makes every clip end on silence, click-free.
    const size_t fade = std::min(b.size(), At(0.005f));
    // Counts back from the end: i = 0 multiplies the last sample by zero, and the factor grows
    // towards one further in. A clip shorter than the fade is faded over its whole length, and an
    // empty one skips the loop.
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    synth::Normalize(b, peak);
    return synth::ToClip(b, kRate, 1);
}

/// A soft bell-like voice: a sine with a quieter triangle an octave up.
Buffer Bell(float midi, float seconds, const Adsr& env, float gain) {
    const float hz = synth::NoteHz(midi);
    Buffer b = Note(Wave::Sine, hz, seconds, env, gain);
    synth::MixInto(b, Note(Wave::Triangle, hz * 2, seconds, env, gain * 0.18f));
    return b;
}

// ---- effects --------------------------------------------------------------------------------

SoundClip Pop() {
    // A fast drop in pitch makes the body, a very short noise burst the snap at its start, and a
    // smaller, higher drop 30 ms later a second droplet.
    Buffer b = Glide(Wave::Sine, 1150, 240, 0.11f, {0.002f, 0.03f, 0.5f, 0.07f}, 0.9f);
    synth::MixInto(b, NoiseBurst(0.025f, {0.001f, 0.01f, 0.3f, 0.012f}, 0.45f, 4000, 2500));
    synth::MixInto(b, Glide(Wave::Sine, 1700, 800, 0.05f, {0.002f, 0.02f, 0.4f, 0.025f}, 0.3f),
                   At(0.03f));
    return Finish(b, 0.89f);
}

SoundClip Swish(bool rising) {
    const float seconds = rising ? 0.3f : 0.36f;
    // The rising swish swells for 0.13 s before its peak, while the falling one peaks after 0.04 s
    // and has the longer release.
    Buffer b = rising ? NoiseBurst(seconds, {0.13f, 0.05f, 0.8f, 0.15f}, 1.0f, 500, 4500)
                      : NoiseBurst(seconds, {0.04f, 0.1f, 0.7f, 0.2f}, 1.0f, 4200, 450);
    return Finish(b, 0.7f);
}

SoundClip Click() {
    Buffer b = Glide(Wave::Sine, 2300, 1700, 0.03f, {0.0005f, 0.01f, 0.2f, 0.015f}, 0.8f);
    Buffer tick = Note(Wave::Square, 1200, 0.006f, {0.0005f, 0.002f, 0.5f, 0.003f}, 0.3f);
    // The square wave is softened before it joins the sine, so the filter leaves the main tap
    // untouched.
    synth::LowPass(tick, 5000, kRate);
    synth::MixInto(b, tick);
    return Finish(b, 0.6f);
}

SoundClip Cannon() {
    // The low thump. The layers below are each filtered on their own before mixing, so cutting the
    // lows of the crack takes nothing from this one.
    Buffer b = Glide(Wave::Sine, 170, 48, 0.26f, {0.002f, 0.08f, 0.4f, 0.15f}, 0.55f);
    synth::MixInto(b, NoiseBurst(0.12f, {0.001f, 0.04f, 0.4f, 0.07f}, 0.7f, 1400, 300));
    // The thump alone vanishes on a phone's speaker: an upper body falling an octave carries
    // the shot there, and a short crack of bright noise marks its start.
    Buffer body = Glide(Wave::Saw, 540, 250, 0.2f, {0.002f, 0.05f, 0.35f, 0.1f}, 0.6f);
    synth::LowPass(body, 2400, kRate);
    synth::MixInto(b, body);
    Buffer crack = synth::Tone(Wave::Noise, 1, 1, 0.035f, {0.0005f, 0.008f, 0.25f, 0.02f}, 0.35f);
    synth::HighPass(crack, 1800, kRate);
    synth::MixInto(b, crack);
    synth::MixInto(b, Glide(Wave::Sine, 320, 720, 0.12f, {0.005f, 0.04f, 0.5f, 0.06f}, 0.35f),
                   At(0.01f));
    return Finish(b, 0.89f);
}

SoundClip BlackHole() {
    const float seconds = 1.3f;
    const size_t n = At(seconds);
    Buffer b(n);
    // The oscillators live outside the loop and keep their phase from sample to sample, so the
    // changing pitch gives a smooth wave and no clicks.
    synth::Oscillator main(Wave::Sine), upper(Wave::Triangle);
    const Adsr env{0.05f, 0.3f, 0.8f, 0.5f};
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        // A falling pitch with a wobble, and a tremolo that speeds the swirl up.
        const float hz = 440.0f * std::exp(-t * 1.7f) * (1.0f + 0.06f * std::sin(kTwoPi * 7 * t));
        // The phase is 6t + 6t² turns, so the tremolo's rate is 6 + 12t: 6 Hz at the start and
        // almost 22 Hz at 1.3 s. The volume factor moves between 0.65 and 1.
        const float trem = 1.0f - 0.35f * (0.5f + 0.5f * std::sin(kTwoPi * (6 + 6 * t) * t));
        // The second argument is when the release starts, here 0.8 s, so the fade ends with the
        // buffer.
        const float e = env.At(t, seconds - env.release);
        b[i] = (main.Next(hz, kRate) + 0.3f * upper.Next(hz * 1.5f, kRate)) * e * trem * 0.7f;
    }
    synth::MixInto(b, NoiseBurst(seconds, {0.2f, 0.3f, 0.7f, 0.5f}, 0.35f, 900, 150));
    return Finish(b, 0.85f);
}

SoundClip Spark() {
    Buffer b(At(0.5f), 0.0f);
    // A fixed seed gives the same sparkle in every build of the clip.
    synth::Noise rng(4242);
    for (int i = 0; i < 7; ++i) {
        // A random value from -1 to 1 maps to 2600 to 4800 Hz. The seven notes start 50 ms apart
        // and their gain falls from 0.8 to 0.32.
        const float hz = 2600 + 2200 * (0.5f + 0.5f * rng.Next());
        synth::MixInto(b,
                       Note(Wave::Sine, hz, 0.08f, {0.001f, 0.02f, 0.3f, 0.05f}, 0.8f - i * 0.08f),
                       At(0.05f * i));
    }
    Buffer shimmer = NoiseBurst(0.4f, {0.01f, 0.1f, 0.3f, 0.25f}, 0.12f, 9000, 7000);
    // Together with the low-pass inside NoiseBurst this leaves only a high band of the noise, an
    // airy layer above the notes.
    synth::HighPass(shimmer, 4000, kRate);
    synth::MixInto(b, shimmer);
    return Finish(b, 0.7f);
}

SoundClip Coin() {
    auto voice = [](float hz, float seconds, const Adsr& env) {
        Buffer v = Note(Wave::Square, hz, seconds, env, 0.3f);
        synth::LowPass(v, 6000, kRate);
        synth::MixInto(v, Note(Wave::Sine, hz, seconds, env, 0.5f));
        return v;
    };
    // The short first note is still ending when the second, a fourth higher, enters at 75 ms, so
    // no gap is heard between them.
    Buffer b = voice(988, 0.08f, {0.002f, 0.02f, 0.7f, 0.01f});
    synth::MixInto(b, voice(1319, 0.4f, {0.002f, 0.05f, 0.5f, 0.3f}), At(0.075f));
    return Finish(b, 0.8f);
}

SoundClip Win() {
    // Starts empty and relies on MixInto to lengthen it. The four notes run up at 0, 0.11, 0.22
    // and 0.33 s, and the same four sound together as a chord at 0.5 s.
    Buffer b;
    const float run[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        synth::MixInto(b, Bell(run[i], 0.3f, {0.004f, 0.08f, 0.6f, 0.15f}, 0.55f), At(0.11f * i));
    for (float m : {72.0f, 76.0f, 79.0f, 84.0f})
        synth::MixInto(b, Bell(m, 1.1f, {0.01f, 0.2f, 0.6f, 0.6f}, 0.3f), At(0.5f));
    synth::MixInto(b,
                   Note(Wave::Triangle, synth::NoteHz(48), 1.1f, {0.01f, 0.2f, 0.6f, 0.6f}, 0.35f),
                   At(0.5f));
    // A sparkle on top of the final chord.
    for (int i = 0; i < 4; ++i)
        synth::MixInto(b, Bell(96 + (i % 2) * 3, 0.12f, {0.001f, 0.03f, 0.3f, 0.08f}, 0.12f),
                       At(0.55f + 0.07f * i));
    return Finish(b, 0.85f);
}

/// A line of notes that slide into each other, with a vibrato on the last one.
Buffer Slide(const std::vector<float>& midi, float step, float last, Wave wave, float gain) {
    // midi must hold at least one note, because size() - 1 would wrap round for an empty list.
    // Four notes with a step of 0.28 and a last of 0.6 give 1.44 s.
    const float seconds = step * (midi.size() - 1) + last;
    const size_t n = At(seconds);
    Buffer b(n);
    synth::Oscillator osc(wave), sub(Wave::Sine);
    const Adsr env{0.02f, 0.1f, 0.8f, 0.35f};
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        // The cap holds the last note for all of its longer time: in that 1.44 s line, t = 1.3
        // would give index 4 and is held at 3.
        const size_t k = std::min(size_t(t / step), midi.size() - 1);
        const float local = t - k * step;
        float m = midi[k];
        // During the first 40 ms of a note the pitch moves in a straight line from the previous
        // one: from 67 to 66 it is at 66.5 after 20 ms. The first note has nothing to slide from.
        if (k > 0 && local < 0.04f) m = midi[k - 1] + (midi[k] - midi[k - 1]) * local / 0.04f;
        if (k + 1 == midi.size())
            m += 0.35f * std::sin(kTwoPi * 5.5f * local) * std::min(local * 2, 1.0f);
        const float hz = synth::NoteHz(m);
        b[i] = (osc.Next(hz, kRate) + 0.4f * sub.Next(hz * 0.5f, kRate)) * gain *
               env.At(t, seconds - env.release);
    }
    synth::LowPass(b, 2500, kRate);
    return b;
}

SoundClip Lose() {
    Buffer b = Slide({67, 66, 65, 64}, 0.28f, 0.6f, Wave::Triangle, 0.8f);
    return Finish(b, 0.8f);
}

SoundClip GameOver() {
    // The line's last note begins at 3 x 0.4 = 1.2 s, and the low minor chord below enters at that
    // same moment.
    Buffer b = Slide({72, 68, 65, 60}, 0.4f, 0.8f, Wave::Triangle, 0.7f);
    for (float m : {48.0f, 51.0f, 55.0f})
        synth::MixInto(b, Note(Wave::Sine, synth::NoteHz(m), 1.2f, {0.05f, 0.3f, 0.6f, 0.7f}, 0.3f),
                       At(1.2f));
    return Finish(b, 0.8f);
}

SoundClip PowerUpClick() {
    // The second glide starts and ends at 1.5 times the first one's pitch, so the two stay a fifth
    // apart all the way up.
    Buffer b = Glide(Wave::Sine, 520, 1600, 0.26f, {0.005f, 0.05f, 0.7f, 0.15f}, 0.6f);
    synth::MixInto(b, Glide(Wave::Sine, 780, 2400, 0.26f, {0.005f, 0.05f, 0.7f, 0.15f}, 0.25f));
    for (int i = 0; i < 4; ++i)
        synth::MixInto(b, Bell(88 + 4 * i, 0.12f, {0.001f, 0.03f, 0.3f, 0.08f}, 0.18f),
                       At(0.12f + 0.05f * i));
    return Finish(b, 0.8f);
}

// ---- music ----------------------------------------------------------------------------------

/// Eight bars at 80 beats a minute (24 s). Every note, release tail and echo is mixed with
/// wrap-around, so whatever rings past the end sounds at the start: the loop has no seam.
SoundClip Music() {
    // 60 s / 80 beats is 0.75 s a beat, so a bar of four beats lasts 3 s.
    constexpr float kBeat = 0.75f, kBar = 4 * kBeat;
    constexpr int kBars = 8;
    // The full length is set before anything is mixed, because it is the point at which MixWrapped
    // returns to the start.
    Buffer mix(At(kBar * kBars), 0.0f);
    struct Chord {
        float bass;
        float notes[4];
    };
    const Chord chords[kBars] = {
        {36, {55, 59, 60, 64}},  // Cmaj7
        {33, {55, 57, 60, 64}},  // Am7
        {41, {53, 57, 60, 64}},  // Fmaj7
        {43, {55, 59, 62, 64}},  // G6
        {36, {55, 59, 60, 64}},  // Cmaj7
        {40, {52, 55, 59, 62}},  // Em7
        {41, {53, 57, 60, 65}},  // Fmaj7
        {43, {55, 60, 62, 67}},  // Gsus4
    };
    // The 1.8 s release is added to the bar in makePad, so a pad still fades while the next one
    // takes its 1 s to rise and the chords melt into each other.
    const Adsr padEnv{1.0f, 0.6f, 0.8f, 1.8f};
    const Adsr bassEnv{0.04f, 0.4f, 0.7f, 0.6f};
    const Adsr pluckEnv{0.004f, 0.25f, 0.15f, 0.45f};
    // An up-and-down walk over the chord's tones, an octave above the pad.
    const int pattern[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    // Chords share many tones, so each distinct note is synthesised once and mixed many times.
    std::map<float, Buffer> pads, plucks, basses;
    // The references handed out stay valid as the cache grows, since a std::map does not move its
    // elements. Float keys work here because the notes are whole numbers, which compare exactly.
    auto cached = [](std::map<float, Buffer>& cache, float m, const auto& make) -> const Buffer& {
        auto it = cache.find(m);
        if (it == cache.end()) it = cache.emplace(m, make(m)).first;
        return it->second;
    };
    auto makePad = [&](float m) {
        const float hz = synth::NoteHz(m);
        const float seconds = kBar + padEnv.release;
        // Two detuned saws through a gentle low-pass: warm, but with the overtones that let
        // the chords through a small speaker.
        Buffer pad =
            synth::Tone(Wave::Saw, hz * 0.997f, hz * 0.997f, seconds, padEnv, 0.08f, kRate);
        synth::MixInto(
            pad, synth::Tone(Wave::Saw, hz * 1.003f, hz * 1.003f, seconds, padEnv, 0.08f, kRate));
        synth::LowPass(pad, 2800, kRate);
        return pad;
    };
    auto makeBass = [&](float m) {
        // The octave above carries the bass line where the fundamental is not heard.
        Buffer bass = Note(Wave::Sine, synth::NoteHz(m), 2 * kBeat, bassEnv, 0.15f);
        synth::MixInto(bass,
                       Note(Wave::Triangle, synth::NoteHz(m + 12), 2 * kBeat, bassEnv, 0.16f));
        return bass;
    };
    // Made at gain 1.0 so that one cached pluck can serve the accents, the plain steps and the
    // echoes, each with its own gain at mixing.
    auto makePluck = [&](float m) { return Bell(m, 0.7f, pluckEnv, 1.0f); };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar];
        const size_t start = At(bar * kBar);
        for (float m : c.notes) synth::MixWrapped(mix, cached(pads, m, makePad), start);
        for (int half = 0; half < 2; ++half)
            synth::MixWrapped(mix, cached(basses, c.bass, makeBass), start + At(half * 2 * kBeat));
        for (int step = 0; step < 8; ++step) {
            const Buffer& pluck = cached(plucks, c.notes[pattern[step]] + 12, makePluck);
            // Eight steps of half a beat fill the bar; steps 0 and 4, on beats one and three, are
            // accented.
            const float gain = step % 4 == 0 ? 0.16f : 0.12f;
            const size_t at = start + At(step * kBeat * 0.5f);
            synth::MixWrapped(mix, pluck, at, gain);
            // A dotted-eighth echo, twice, softer each time.
            synth::MixWrapped(mix, pluck, at + At(kBeat * 0.75f), gain * 0.35f);
            // In the last bar the final step falls at 23.625 s, so its echoes would come after 24
            // s and land near 0.19 s and 0.75 s of the loop instead.
            synth::MixWrapped(mix, pluck, at + At(kBeat * 1.5f), gain * 0.12f);
        }
    }
    // Scaled only after all the layers are in, so their gains above set the balance between them
    // and not the final level.
    synth::Normalize(mix, 0.7f);
    return synth::ToClip(mix, kRate, 1);
}

// std::function lets plain functions and the lambdas that choose a swish's direction stand in one
// table.
struct Entry {
    const char* name;
    std::function<SoundClip()> build;
};

// The order here is the order of Names(). Names must be unique: with a duplicate, Build and
// BuildAll would both use the first entry only.
const std::vector<Entry>& Registry() {
    static const std::vector<Entry> entries = {
        {"pop", Pop},
        {"swish1", [] { return Swish(true); }},
        {"swish2", [] { return Swish(false); }},
        {"click", Click},
        {"cannon", Cannon},
        {"blackhole", BlackHole},
        {"spark", Spark},
        {"coin", Coin},
        {"win", Win},
        {"lose", Lose},
        {"gameover", GameOver},
        {"powerup_click", PowerUpClick},
        {"music", Music},
    };
    return entries;
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Registry()) out.push_back(e.name);
        return out;
    }();
    return names;
}

// Synthesises again on every call and keeps nothing, so a caller that plays a sound often should
// hold on to the clip.
SoundClip Build(std::string_view name) {
    for (const Entry& e : Registry())
        if (name == e.name) return e.build();
    return {};
}

// The map sorts its keys, so iterating over it does not follow the order of Names().
std::map<std::string, SoundClip> BuildAll() {
    std::map<std::string, SoundClip> out;
    for (const Entry& e : Registry()) out.emplace(e.name, e.build());
    return out;
}

}  // namespace ark_sound
