/*
 * Turns lists of timed sound requests into a single mono clip and measures the result. GameMixes
 * gives the lists, RenderMix plays one either through a real VoiceMixer or as a bare clamped sum,
 * and Analyse reduces any clip to peak, RMS, loudness and small-speaker figures. Frames become
 * sample positions through SampleOf, so the offline result keeps the timing of a 60-frame game.
 * The mixer path walks forward through time only, which is why a mix's events have to be in frame
 * order.
 */
#include "scenes/sound/sound_check.h"

#include "platform/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ark_sound {

using ark::SoundClip;
using ark::VoiceMixer;

namespace {

constexpr int kRate = VoiceMixer::kSampleRate;
constexpr int kFramesPerSecond = 60;

// Multiplies before dividing so no fraction is lost early; at 44100 Hz a frame is 735 samples, so
// frame 96 begins at sample 70560. The cast comes first so that the product is computed as size_t
// and not as int.
size_t SampleOf(int frame) {
    return size_t(frame) * kRate / kFramesPerSecond;
}

// An everyFrames of 0 puts all the requests in one frame, while Repeat("pop", 4, 54, 3) asks at
// frames 54, 57, 60 and 63.
std::vector<MixEvent> Repeat(const std::string& clip, int count, int firstFrame, int everyFrames) {
    std::vector<MixEvent> out;
    for (int i = 0; i < count; ++i) out.push_back({firstFrame + i * everyFrames, clip});
    return out;
}

// Sorting is what lets parts overlap in time: RenderMix cannot go back to a frame it has already
// rendered. The sort is stable, so requests of the same frame keep the order of their parts.
std::vector<MixEvent> Join(std::vector<std::vector<MixEvent>> parts) {
    std::vector<MixEvent> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const MixEvent& a, const MixEvent& b) { return a.frame < b.frame; });
    return out;
}

/// The requests that start: a clip requested again in the frame it started in is dropped.
std::vector<MixEvent> Started(const GameMix& mix) {
    // For "bonus_throws" this keeps the six single throws, one of the 15 throws at frame 54 and
    // both pops, so 23 requests become 9 starts.
    std::vector<MixEvent> out;
    for (const MixEvent& e : mix.events) {
        const bool again = std::any_of(out.begin(), out.end(), [&](const MixEvent& s) {
            return s.frame == e.frame && s.clip == e.clip;
        });
        if (!again) out.push_back(e);
    }
    return out;
}

/// A biquad section (direct form I).
struct Biquad {
    // The coefficients are already divided by a0, which therefore has no field. x1, x2, y1 and y2
    // hold the last two inputs and outputs, so one object must see one signal in order and a new
    // signal needs a new object.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value is shifted before the newer one overwrites it; the other order would
        // make both delays equal.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

/// The two stages of the loudness weighting of ITU-R BS.1770 at `rate`.
std::pair<Biquad, Biquad> KWeighting(double rate) {
    constexpr double kPi = 3.14159265358979323846;
    double f0 = 1681.974450955533, q = 0.7071752369554196;
    const double gainDb = 3.999843853973347;
    double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                       (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                       (1.0 - k / q + k * k) / a0};
    // The second stage reuses f0, q, k and a0, so the shelf has to be complete before they change
    // here.
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(kPi * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highPass};
}

/// A second-order Butterworth high-pass.
Biquad ButterworthHighPass(double hz, double rate) {
    constexpr double kPi = 3.14159265358979323846;
    // alpha is sin(w) / (2Q) with Q = 1/sqrt(2), the value that makes the response Butterworth.
    // The three feed-forward terms below add up to zero, so a constant input fades to nothing.
    const double w = 2 * kPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * M_SQRT1_2);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The threshold of 1e-6 is itself -120 dB, so the floor joins the curve without a step and silence
// never reaches the logarithm. A linear 0.5 gives about -6 dB.
float Db(double linear) {
    return linear > 1e-6 ? float(20.0 * std::log10(linear)) : -120.0f;
}

}  // namespace

const std::vector<GameMix>& GameMixes() {
    // Built once and kept, so the returned reference stays valid. Lists written out by hand must
    // ascend by frame like those from Join, and seconds has to leave room for the last sound: in
    // "lost_round" swish2 starts just after 3 s of 3.5 s.
    static const std::vector<GameMix> mixes = {
        {"pop_1", "one ball bursts", {{0, "pop"}}, 0.5f},
        {"pop_2_one_frame", "two pops asked in one frame", Repeat("pop", 2, 0, 0), 0.5f},
        {"pop_3_one_frame", "three pops asked in one frame", Repeat("pop", 3, 0, 0), 0.5f},
        {"pop_cannon", "a pop with a bonus throw", {{0, "pop"}, {0, "cannon"}}, 0.6f},
        {"burst_12", "a match of 12: a pop with its first ball and every third at one ball a step",
         Repeat("pop", 4, 0, 3), 0.8f},
        {"pets_cut_loose", "a burst of 6 whose fall cuts 4 pets loose in one frame",
         Join({Repeat("pop", 2, 0, 3), Repeat("pop", 4, 8, 0)}), 0.8f},
        {"bonus_throws",
         "a won round: 6 moves thrown one by one, then 15 balls thrown in one frame",
         Join({Repeat("cannon", 6, 0, 8), Repeat("cannon", 15, 54, 0), Repeat("pop", 2, 70, 3)}),
         2.0f},
        {"burst_over_music", "the music with a match of 12, a swish and a bonus throw",
         Join({{{0, "music"}, {30, "swish1"}, {50, "cannon"}}, Repeat("pop", 4, 54, 3)}), 2.5f},
        {"lost_round",
         "the music, the lose sound under the banner, the game-over panel and its click",
         {{0, "music"}, {0, "lose"}, {96, "gameover"}, {180, "click"}, {181, "swish2"}},
         3.5f},
    };
    return mixes;
}

int StartedVoices(const GameMix& mix) {
    // Counts by name and frame alone, so a clip that the renderer would not find in its map is
    // counted too.
    return int(Started(mix).size());
}

SoundClip RenderMix(const GameMix& mix, const std::map<std::string, SoundClip>& clips,
                    MixPath path) {
    const size_t length = size_t(mix.seconds * kRate);
    SoundClip out;
    out.sampleRate = kRate;
    out.channels = 1;
    out.samples.resize(length);
    if (path == MixPath::PlainSum) {
        // What the device did before: each request on a channel at full volume, the sum
        // clamped to 16 bits.
        std::vector<int32_t> sum(length, 0);
        // Walks the raw requests and not Started(), so two pops in one frame double every sample
        // of the pop. The 32-bit sum has room for tens of thousands of full-scale clips before the
        // clamp.
        for (const MixEvent& e : mix.events) {
            auto it = clips.find(e.clip);
            if (it == clips.end()) continue;
            const std::vector<int16_t>& s = it->second.samples;
            for (size_t i = SampleOf(e.frame), j = 0; i < length && j < s.size(); ++i, ++j)
                sum[i] += s[j];
        }
        for (size_t i = 0; i < length; ++i)
            out.samples[i] = int16_t(std::clamp(sum[i], -32768, 32767));
        return out;
    }
    // Each clip used is copied once into shared ownership, so repeated starts of one name use the
    // same samples.
    std::map<std::string, std::shared_ptr<const SoundClip>> shared;
    for (const MixEvent& e : mix.events)
        if (auto it = clips.find(e.clip); it != clips.end() && !shared.count(e.clip))
            shared[e.clip] = std::make_shared<const SoundClip>(it->second);
    VoiceMixer mixer;
    std::vector<float> block;
    size_t done = 0;
    // Renders from done up to end and moves done along. Several events in one frame make the later
    // calls return at once, and the cut to length keeps a late event from writing past the output.
    const auto renderTo = [&](size_t end) {
        end = std::min(end, length);
        if (end <= done) return;
        block.assign((end - done) * VoiceMixer::kOutputChannels, 0.0f);
        mixer.Render(block.data(), end - done);
        // The block holds interleaved channels, so the index steps by kOutputChannels and takes
        // the first channel of each frame.
        for (size_t i = done; i < end; ++i)
            out.samples[i] = int16_t(std::lround(
                std::clamp(block[(i - done) * VoiceMixer::kOutputChannels], -1.0f, 1.0f) *
                32767.0f));
        done = end;
    };
    // Rendering up to the event before starting it makes the voice begin exactly at its sample; a
    // voice started earlier would sound too soon.
    for (const MixEvent& e : Started(mix)) {
        renderTo(SampleOf(e.frame));
        auto it = shared.find(e.clip);
        // The music loops; everything else plays once.
        if (it != shared.end()) mixer.Start(it->second, VoiceMixer::kHeadroom, e.clip == "music");
    }
    renderTo(length);
    return out;
}

Measure Analyse(const SoundClip& clip) {
    Measure m;
    m.seconds = clip.seconds();
    // An empty clip keeps the silent defaults, and the divisions by n below never see zero.
    if (clip.samples.empty()) return m;
    const double rate = clip.sampleRate;
    auto [shelf, rumble] = KWeighting(rate);
    Biquad highPass = ButterworthHighPass(300, rate);
    double peak = 0, squares = 0, weighted = 0, passed = 0;
    for (int16_t s : clip.samples) {
        const double x = s / 32768.0;
        peak = std::max(peak, std::fabs(x));
        squares += x * x;
        m.clipped += s >= 32767 || s <= -32768;
        // The order is shelf, then high-pass. Both filters and highPass carry state from sample to
        // sample, so they are created afresh for each clip.
        const double k = rumble(shelf(x));
        weighted += k * k;
        const double h = highPass(x);
        passed += h * h;
    }
    const double n = double(clip.samples.size());
    m.peakDb = Db(peak);
    m.rmsDb = Db(std::sqrt(squares / n));
    m.lufs = weighted > 0 ? float(-0.691 + 10.0 * std::log10(weighted / n)) : -120.0f;
    // A ratio of energies, hence 10 and not 20 times the logarithm: if a tenth of the energy
    // passes, the loss is 10 dB. A silent clip reports 0.
    m.highPassLossDb = squares > 0 && passed > 0 ? float(10.0 * std::log10(squares / passed)) : 0;
    return m;
}

}  // namespace ark_sound
