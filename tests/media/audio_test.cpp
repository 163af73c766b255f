// Audio without a sound device: nothing fails, sources and music report playing for the
// clip's length, and the mixer's decibel parameters clamp and convert to gains.
#include "platform/audio.h"

#include "platform/game_object.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ark::test {
namespace {

/// Half a second of a quiet tone, 22050 Hz mono.
SoundClip HalfSecondClip() {
    // 11025 samples at 22050 per second last exactly 0.5 s, the length the tests count frames
    // against. The ramp repeats every 50 samples, a 441 Hz tone, and peaks at 4900.
    SoundClip clip;
    clip.sampleRate = 22050;
    clip.channels = 1;
    clip.samples.assign(11025, 0);
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t((i % 50) * 100);
    return clip;
}

class SilentAudioTest : public EngineFixture {
  protected:
    // The mixer's levels are static and outlive a test. Resetting them here and again in TearDown
    // keeps one test's volume out of the next.
    void SetUp() override {
        EngineFixture::SetUp();
        AudioMixer::Reset();
        AudioClips::Register("beep", HalfSecondClip());
    }
    void TearDown() override {
        Music::Stop();
        AudioMixer::Reset();
        EngineFixture::TearDown();
    }
    // Setting the clip after AddComponent is early enough, because playOnAwake acts in the next
    // frame. Run a frame before expecting the source to play.
    AudioSource* MakeSource(const std::string& clip, bool loop = false) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
};

TEST_F(SilentAudioTest, SourcePlaysForTheClipLengthThenStops) {
    ASSERT_FALSE(AudioDevice::IsOpen());
    AudioSource* source = MakeSource("beep");
    // The counts add up: 21 frames must fall short of 0.5 s and 36 must exceed it, so the frame
    // step has to lie between about 1/72 s and 1/42 s.
    Frames(1);  // playOnAwake starts it
    EXPECT_TRUE(source->isPlaying());
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    Frames(15);  // past half a second
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(AudioClips::Length("beep"), 0.5f);
}

TEST_F(SilentAudioTest, LoopsUntilStoppedAndUnknownClipsNeverPlay) {
    AudioSource* looping = MakeSource("beep", true);
    AudioSource* unknown = MakeSource("no such clip");
    // Several times the clip's length, so a source that ignored loop would have stopped by now.
    Frames(120);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_FALSE(unknown->isPlaying());
    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());

    looping->SetVolume(3);  // clamped, and harmless while silent
    EXPECT_FLOAT_EQ(looping->volume(), 1.0f);
    looping->PlayOneShot("beep", 0.5f);
    looping->PlayOneShot("no such clip");
    EXPECT_FALSE(looping->isPlaying());  // one-shots are not the source's clip
}

TEST_F(SilentAudioTest, DisablingTheSourceStopsIt) {
    // A looping clip cannot run out by itself, so a stop here comes from the disabling.
    AudioSource* source = MakeSource("beep", true);
    Frames(1);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, MusicPlaysOneClipAtATime) {
    AudioClips::Register("theme", HalfSecondClip());
    Music::Play("theme");
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_EQ(Music::current(), "theme");
    Frames(90);
    EXPECT_TRUE(Music::isPlaying());  // music loops by default
    // An unregistered name still replaces the theme: the old clip stops and nothing takes its
    // place.
    Music::Play("missing");
    EXPECT_FALSE(Music::isPlaying());
    Music::Play("beep", false);
    Frames(40);
    EXPECT_FALSE(Music::isPlaying());
}

TEST(AudioMixerTest, DecibelParametersClampAndReadBack) {
    AudioMixer::Reset();
    const struct {
        float set, read;
    } cases[] = {{-6, -6}, {-100, -80}, {12, 0}, {0, 0}, {-80, -80}};
    for (const auto& c : cases) {
        ASSERT_TRUE(AudioMixer::SetFloat("soundVolume", c.set));
        // 1234 lies outside the -80 to 0 range, so a GetFloat that returned true without writing
        // would show.
        float read = 1234;
        ASSERT_TRUE(AudioMixer::GetFloat("soundVolume", read));
        EXPECT_FLOAT_EQ(read, c.read) << "set " << c.set;
    }
    float untouched = 7;
    EXPECT_FALSE(AudioMixer::SetFloat("noSuchParameter", -3));
    EXPECT_FALSE(AudioMixer::GetFloat("noSuchParameter", untouched));
    EXPECT_FLOAT_EQ(untouched, 7);
    AudioMixer::Reset();
}

TEST(AudioMixerTest, DecibelsBecomeLinearGain) {
    // Gain is 10^(dB/20): -20 gives 0.1 and -6.0206 gives 0.5. Both ends clamp, so +6 yields 1
    // instead of about 2, and -80 or lower counts as silence.
    const struct {
        float decibels, gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-120, 0}, {6, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels << " dB";
    AudioMixer::SetFloat("musicVolume", -20);
    EXPECT_NEAR(AudioMixer::Gain("musicVolume"), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioMixer::Gain("soundVolume"), 1.0f);
    AudioMixer::Reset();
}

TEST_F(SilentAudioTest, DeviceThatCannotOpenLeavesEverythingSilent) {
    // A driver name SDL doesn't know makes opening fail as a machine without sound would.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. From here on, old just
    // tells whether the variable existed.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioDevice::Open());
    // The environment belongs to the whole process, so the bad driver name would reach later
    // tests. A variable that was absent is removed again.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(AudioDevice::IsOpen());
    AudioSource* source = MakeSource("beep");
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    AudioDevice::SetPaused(true);
    AudioDevice::Close();
}

}  // namespace
}  // namespace ark::test
