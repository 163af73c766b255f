// Sound synthesis and the game's clips: WAV format, envelopes, filters, and that every clip is
// audible, unclipped and the right length.
#include "platform/sound.h"

#include "platform/voice_mixer.h"
#include "scenes/sound/sound_check.h"
#include "scenes/sound/sound_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace ark {
namespace {

// WAV fields store the low byte first. The top byte is cast before shifting so that it cannot land
// in an int's sign bit. The caller makes sure that four bytes are there.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
// The result is unsigned; the sample check casts it to int16_t to get negative values back.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}

TEST(WavWriter, WritesACanonicalPcmHeader) {
    struct Case {
        int rate, channels;
        std::vector<int16_t> samples;
    };
    // The mono case holds both ends of the 16-bit range, and the stereo case makes the fields that
    // depend on the channel count differ from the mono ones.
    const Case cases[] = {{44100, 1, {0, 1, -1, 32767, -32768}},
                          {22050, 2, {100, -100, 200, -200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const SoundClip clip{c.rate, c.channels, c.samples};
        const std::vector<uint8_t> w = EncodeWav(clip);
        // Each sample takes two bytes, so the five mono samples make 10 bytes of data and a file
        // of 54.
        const uint32_t data = uint32_t(c.samples.size() * 2);
        ASSERT_EQ(w.size(), 44 + data);
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        // The RIFF size leaves out the first eight bytes, the tag and the size field itself: 46
        // for the file of 54.
        EXPECT_EQ(Le32(w, 4), 36 + data);
        EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(w, 16), 16u);
        EXPECT_EQ(Le16(w, 20), 1);  // PCM
        EXPECT_EQ(Le16(w, 22), c.channels);
        EXPECT_EQ(Le32(w, 24), uint32_t(c.rate));
        // Bytes per second come to 88200 in both cases, since half the rate is made up for by
        // twice the channels. The block size below tells them apart with 2 and 4.
        EXPECT_EQ(Le32(w, 28), uint32_t(c.rate * c.channels * 2));
        EXPECT_EQ(Le16(w, 32), c.channels * 2);
        EXPECT_EQ(Le16(w, 34), 16);
        EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
        EXPECT_EQ(Le32(w, 40), data);
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(int16_t(Le16(w, 44 + 2 * i)), c.samples[i]);
    }
    const auto path = std::filesystem::temp_directory_path() / "ark_wav_writer_test.wav";
    ASSERT_TRUE(SaveWav(SoundClip{44100, 1, {1, 2, 3}}, path.string()));
    // The header takes 44 bytes and the three samples 6.
    EXPECT_EQ(std::filesystem::file_size(path), 50u);
    std::filesystem::remove(path);
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
    // The fields are attack, decay, sustain level and release. The second argument of At is the
    // moment of release, so with 1.0 the level is half way down its 0.2 s release at 1.1, which
    // gives 0.25.
    const synth::Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(env.At(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.At(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(env.At(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(env.At(0.15f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(env.At(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(env.At(1.1f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(env.At(1.3f, 1.0f), 0.0f);
    // Released during the attack, it fades from where it got to rather than jumping.
    EXPECT_NEAR(env.At(0.05f, 0.05f), 0.5f, 1e-5f);
    // Released at 0.05 the level was 0.5, and 0.1 s later half of the release has passed, leaving
    // 0.25.
    EXPECT_NEAR(env.At(0.15f, 0.05f), 0.25f, 1e-5f);
}

int ZeroCrossings(const synth::Buffer& b, size_t from, size_t to) {
    int n = 0;
    // Zero counts as positive, so a wave that touches zero exactly is not counted twice. A
    // periodic tone of this kind crosses twice per cycle.
    for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0) != (b[i] < 0);
    return n;
}

TEST(Synth, TonesHaveTheirPitchAndGlide) {
    // With no attack, decay or release and a full sustain, the envelope leaves the wave untouched.
    const synth::Adsr flat{0, 0, 1, 0};
    for (synth::Wave w :
         {synth::Wave::Sine, synth::Wave::Square, synth::Wave::Triangle, synth::Wave::Saw}) {
        const synth::Buffer b = synth::Tone(w, 440, 440, 1.0f, flat);
        ASSERT_EQ(b.size(), 44100u);
        // One second at 440 Hz has 440 cycles of two crossings each; the slack of 3 covers the
        // ends of the buffer.
        EXPECT_NEAR(ZeroCrossings(b, 0, b.size()), 880, 3) << int(w);
    }
    const synth::Buffer glide = synth::Tone(synth::Wave::Sine, 200, 800, 1.0f, flat);
    // The pitch is already climbing during this tenth of a second, and the factor 1.07 allows for
    // that: about 43 crossings instead of 40.
    EXPECT_NEAR(ZeroCrossings(glide, 0, 4410), 2 * 200 * 0.1 * 1.07,
                6);  // ~215 Hz over the first tenth
    EXPECT_GT(ZeroCrossings(glide, 39690, 44100), 3 * ZeroCrossings(glide, 0, 4410));
}

/// The amplitude of one frequency in the buffer (a single DFT bin).
double Amplitude(const synth::Buffer& b, double hz, int rate = 44100) {
    double re = 0, im = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double phase = 6.283185307179586 * hz * double(i) / rate;
        // Matching against both cosine and sine makes the result independent of where in its cycle
        // the tone starts.
        re += b[i] * std::cos(phase);
        im -= b[i] * std::sin(phase);
    }
    // This scaling makes a sine of amplitude 1 read as 1.
    return 2 * std::sqrt(re * re + im * im) / double(b.size());
}

TEST(Synth, SquareAndSawDoNotFoldBackBelowTheirPitch) {
    // At 5 kHz the 9th harmonic (45 kHz) folds back to 900 Hz: a naive wave leaves it at a
    // ninth of the fundamental, far above the 1 % that is all a listener should find there.
    const synth::Adsr flat{0, 0, 1, 0};
    for (synth::Wave wave : {synth::Wave::Square, synth::Wave::Saw}) {
        SCOPED_TRACE(int(wave));
        // Half a second holds whole numbers of cycles at both frequencies, 2500 at 5000 Hz and 450
        // at 900 Hz, so the fundamental does not leak into the 900 Hz reading.
        const synth::Buffer b = synth::Tone(wave, 5000, 5000, 0.5f, flat);
        const double fundamental = Amplitude(b, 5000);
        EXPECT_GT(fundamental, 0.5);
        EXPECT_LT(Amplitude(b, 900), fundamental * 0.01);
    }
}

double Rms(const synth::Buffer& b, size_t from = 0) {
    double s = 0;
    for (size_t i = from; i < b.size(); ++i) s += b[i] * b[i];
    return std::sqrt(s / double(b.size() - from));
}

TEST(Synth, LowPassKeepsLowsAndCutsHighs) {
    const synth::Adsr flat{0, 0, 1, 0};
    synth::Buffer low = synth::Tone(synth::Wave::Sine, 100, 100, 0.5f, flat);
    synth::Buffer high = synth::Tone(synth::Wave::Sine, 8000, 8000, 0.5f, flat);
    synth::LowPass(low, 500);
    synth::LowPass(high, 500);
    // Skipping 2000 samples, about 45 ms, leaves out the filter's settling. An untouched sine has
    // an RMS of about 0.71, so 0.6 allows a small loss.
    EXPECT_GT(Rms(low, 2000), 0.6);
    EXPECT_LT(Rms(high, 2000), 0.1);
    synth::Buffer dc(20000, 0.5f);
    synth::HighPass(dc, 50);
    // The last of 20000 samples is checked because the filter needs time to let the offset die
    // away.
    EXPECT_LT(std::fabs(dc.back()), 0.01f) << "a high-pass removes a constant offset";
}

TEST(Synth, MixingNormalisingAndConversion) {
    synth::Buffer loop(10, 0.0f);
    // Four samples starting at position 8 of 10 fill 8 and 9 and then go on at 0 and 1, each
    // scaled by 0.5.
    synth::MixWrapped(loop, synth::Buffer(4, 1.0f), 8, 0.5f);
    EXPECT_EQ(loop, (synth::Buffer{0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}))
        << "the tail wraps to the start";

    synth::Buffer grow{1.0f};
    // Starting past the end makes the buffer grow and fills the gap at position 1 with silence.
    synth::MixInto(grow, synth::Buffer{1.0f, 1.0f}, 2, 2.0f);
    EXPECT_EQ(grow, (synth::Buffer{1.0f, 0.0f, 2.0f, 2.0f}));

    synth::Buffer b{0.1f, -0.4f, 0.2f};
    // The peak is judged by size, not sign: 0.4 has to become 0.8, so the returned gain is 2.
    EXPECT_FLOAT_EQ(synth::Normalize(b, 0.8f), 2.0f);
    EXPECT_FLOAT_EQ(b[1], -0.8f);
    synth::Buffer silent(5, 0.0f);
    // A silent buffer has no peak to divide by, so its gain must come back as 1.
    EXPECT_FLOAT_EQ(synth::Normalize(silent), 1.0f);

    const SoundClip c = synth::ToClip({2.0f, -2.0f, 0.5f}, 22050, 1);
    // Values beyond full scale are held at the limit, and the negative limit is -32767, not
    // -32768. Half scale is 16383.5 and rounds up.
    EXPECT_EQ(c.samples, (std::vector<int16_t>{32767, -32767, 16384}));
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_NEAR(synth::NoteHz(69), 440.0f, 1e-3f);
    // Twelve notes up is one octave, which doubles the frequency.
    EXPECT_NEAR(synth::NoteHz(81), 880.0f, 1e-2f);
}

TEST(Synth, NoiseIsRepeatableAndCentred) {
    // Two generators share a seed and must agree at each step; the third has another seed and must
    // differ at least once. Fixed seeds make the mean below the same on each run.
    synth::Noise a(7), b(7), c(8);
    double sum = 0;
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        differs |= x != c.Next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 10000, 0.0, 0.03);
}

// ---- the game's clips -----------------------------------------------------------------------

class GameSounds : public ::testing::Test {
  protected:
    static const std::map<std::string, SoundClip>& All() {
        // The clips are built on first use and shared by the tests of this fixture.
        static const auto all = ark_sound::BuildAll();
        return all;
    }
};

TEST_F(GameSounds, EveryClipIsAudibleUnclippedAndOfItsLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"pop", 0.05f, 0.4f},    {"swish1", 0.15f, 0.6f},  {"swish2", 0.15f, 0.6f},
        {"click", 0.01f, 0.1f},  {"cannon", 0.1f, 0.6f},   {"blackhole", 0.6f, 2.5f},
        {"spark", 0.15f, 1.0f},  {"coin", 0.2f, 1.0f},     {"win", 0.8f, 3.0f},
        {"lose", 0.8f, 3.0f},    {"gameover", 1.0f, 4.0f}, {"powerup_click", 0.15f, 1.0f},
        {"music", 16.0f, 30.0f},
    };
    // Together with the lookup of each name below, equal counts mean that the table and the clips
    // name the same set.
    EXPECT_EQ(All().size(), std::size(cases)) << "a clip exists that no one documented";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = All().find(c.name);
        ASSERT_NE(it, All().end());
        const SoundClip& clip = it->second;
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);
        double sq = 0;
        size_t clipped = 0;
        for (int16_t s : clip.samples) {
            sq += double(s) * s;
            // ToClip limits samples to 32767 either way, so a sample at one of these ends counts
            // as clipped.
            clipped += s >= 32767 || s <= -32767;
        }
        EXPECT_GT(std::sqrt(sq / clip.samples.size()) / 32767.0, 0.03) << "too quiet";
        EXPECT_EQ(clipped, 0u) << "peaks must keep headroom";
        // Music is left out because it repeats: its end has to meet its start, not fade to
        // silence.
        if (std::string(c.name) != "music") {
            EXPECT_LT(std::abs(clip.samples.back()), 200) << "short clips end on silence";
        }
    }
}

TEST_F(GameSounds, MusicLoopsWithoutASeam) {
    const std::vector<int16_t>& s = All().at("music").samples;
    ASSERT_GT(s.size(), 1000u);
    int largest = 0;
    // The steps between neighbouring samples show how far the music moves in one sample, which
    // sets the limit for the jump at the loop point.
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    // Wrapping from the last sample to the first must be no bigger a step than any inside.
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
    EXPECT_NE(s.front(), 0) << "the loop's start carries the end's tail, so it is not silent";
}

TEST_F(GameSounds, BuildsByNameRepeatably) {
    EXPECT_EQ(ark_sound::Build("pop").samples, All().at("pop").samples);
    EXPECT_TRUE(ark_sound::Build("no_such_sound").samples.empty());
    EXPECT_EQ(ark_sound::Names().size(), All().size());
}

TEST_F(GameSounds, NoMixTheGameMakesReachesFullScale) {
    for (const ark_sound::GameMix& mix : ark_sound::GameMixes()) {
        SCOPED_TRACE(mix.name);
        const ark_sound::Measure m =
            ark_sound::Analyse(ark_sound::RenderMix(mix, All(), ark_sound::MixPath::Game));
        EXPECT_EQ(m.clipped, 0);
        // The mixer's ceiling is a plain amplitude, so it is turned into decibels to compare with
        // the peak. The extra 0.01 allows for rounding.
        EXPECT_LE(m.peakDb, 20 * std::log10(VoiceMixer::kCeiling) + 0.01f);
        EXPECT_GT(m.rmsDb, -40) << "the mix is still heard";
    }
    // The same pops summed at full volume, as the device used to, clip: the check has teeth.
    const ark_sound::GameMix& three = ark_sound::GameMixes().at(2);
    // The mix is picked by position, so its name is checked first; a reordered list then stops the
    // test here instead of measuring another mix.
    ASSERT_EQ(three.name, "pop_3_one_frame");
    EXPECT_GT(ark_sound::Analyse(ark_sound::RenderMix(three, All(), ark_sound::MixPath::PlainSum))
                  .clipped,
              0);
}

}  // namespace
}  // namespace ark
