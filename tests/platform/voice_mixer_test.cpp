// The voice mixer: a voice alone passes through untouched, any pile of voices stays under the
// ceiling, clips of other rates keep their length, and a full mixer gives way to new effects
// without ever cutting a loop.
#include "platform/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ark {
namespace {

/// A square wave at full scale: the loudest thing a clip can hold.
std::shared_ptr<const SoundClip> Square(int rate, size_t frames, int periodFrames = 50) {
    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = rate;
    clip->samples.resize(frames);
    // Each level is held for periodFrames frames, so with 50, frames 0 to 49 are positive, 50 to
    // 99 negative, and a full cycle takes 100. periodFrames must not be zero.
    for (size_t i = 0; i < frames; ++i)
        clip->samples[i] = (i / size_t(periodFrames)) % 2 ? int16_t(-32767) : int16_t(32767);
    return clip;
}

std::vector<float> Render(VoiceMixer& mixer, size_t frames) {
    std::vector<float> out(frames * VoiceMixer::kOutputChannels);
    mixer.Render(out.data(), frames);
    return out;
}

// Largest magnitude over all channels, or 0 for an empty buffer.
float Peak(const std::vector<float>& b) {
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(VoiceMixer, AQuietVoicePassesUntouchedAndAPileNeverPassesTheCeiling) {
    VoiceMixer alone;
    alone.Start(Square(44100, 4410), 0.25f, false);
    const std::vector<float> quiet = Render(alone, 4410);
    // A full-scale sample is 32767 out of 32768, so the expected value is about 0.249992; the
    // tolerance is tight enough to tell it from 0.25.
    EXPECT_NEAR(quiet[0], 0.25f * 32767 / 32768, 1e-6f);
    EXPECT_NEAR(Peak(quiet), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(alone.limiterGain(), 1.0f) << "nothing near the ceiling is limited";

    for (int voices : {2, 3, 8, VoiceMixer::kVoices}) {
        SCOPED_TRACE(voices);
        VoiceMixer pile;
        // The half periods differ (40, 41, 42...), so the waves all start positive and add up
        // fully for the first 40 frames, then drift out of step.
        for (int i = 0; i < voices; ++i) pile.Start(Square(44100, 8820, 40 + i), 1.0f, false);
        const std::vector<float> out = Render(pile, 8820);
        EXPECT_LE(Peak(out), VoiceMixer::kCeiling);
        EXPECT_GT(Peak(out), 0.8f) << "the limiter turns down, not off";
    }
}

TEST(VoiceMixer, ClipsOfOtherRatesKeepTheirLengthAndLoopsWrap) {
    VoiceMixer mixer;
    const VoiceMixer::Voice once = mixer.Start(Square(22050, 2205), 0.5f, false);
    // 100 frames at 11025 Hz last 400 output frames, so the loop wraps many times during the 4400
    // rendered below.
    const VoiceMixer::Voice loop = mixer.Start(Square(11025, 100), 0.5f, true);
    Render(mixer, 4400);
    EXPECT_TRUE(mixer.IsPlaying(once)) << "0.1 s at 22050 Hz is 4410 frames at 44100 Hz";
    // This brings the total to 4420 frames, just past the 4410 that the one-shot clip lasts.
    Render(mixer, 20);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.Gain(once), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(loop);
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST(VoiceMixer, AFullMixerDropsTheOldestEffectButNeverALoop) {
    VoiceMixer mixer;
    // The loop starts first, so it is older than every effect; choosing by age alone would drop
    // it.
    const VoiceMixer::Voice music = mixer.Start(Square(44100, 44100), 0.5f, true);
    const VoiceMixer::Voice oldest = mixer.Start(Square(44100, 44100), 0.5f, false);
    // Counting starts at 2 because the music and the oldest effect already hold two voices.
    // Nothing is rendered in this test, so no voice can finish and free its place.
    for (int i = 2; i < VoiceMixer::kVoices; ++i) mixer.Start(Square(44100, 44100), 0.5f, false);
    ASSERT_EQ(mixer.playingCount(), VoiceMixer::kVoices);
    const VoiceMixer::Voice newest = mixer.Start(Square(44100, 44100), 0.5f, false);
    EXPECT_TRUE(mixer.IsPlaying(newest));
    EXPECT_FALSE(mixer.IsPlaying(oldest));
    EXPECT_TRUE(mixer.IsPlaying(music));

    VoiceMixer loops;
    for (int i = 0; i < VoiceMixer::kVoices; ++i) loops.Start(Square(44100, 100), 0.1f, true);
    // With loops in every voice there is nothing to give up, so the new effect is turned away with
    // slot -1.
    EXPECT_EQ(loops.Start(Square(44100, 100), 0.1f, false).slot, -1);
    EXPECT_EQ(loops.Start(nullptr, 1, false).slot, -1);
}

}  // namespace
}  // namespace ark
