// Audio through the real device on SDL's dummy audio driver: clips of any rate play as voices,
// music keeps its voice when effects run out, and the mixer's decibels set the voice gains.
#include "platform/audio.h"
#include "platform/game_object.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ark::test {
namespace {

/// Two seconds of silence at 22050 Hz mono: long enough to still play during a test, and
/// in a format the device has to convert.
SoundClip QuietClip() {
    SoundClip clip;
    clip.sampleRate = 22050;
    clip.channels = 1;
    clip.samples.assign(44100, 0);
    return clip;
}

class AudioDeviceTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = old ? old : "";
        hadDriver_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!AudioDevice::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
        AudioMixer::Reset();
        AudioClips::Register("quiet", QuietClip());
    }
    void TearDown() override {
        Music::Stop();
        EngineFixture::TearDown();
        AudioMixer::Reset();
        AudioDevice::Close();
        if (hadDriver_)
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource* MakeSource(bool loop = false) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = "quiet";
        source->loop = loop;
        source->playOnAwake = false;
        return source;
    }
    /// The headroom every voice plays with (-6 dB).
    static constexpr float kHeadroom = 0.5f;
    std::string savedDriver_;
    bool hadDriver_ = false;
};

TEST_F(AudioDeviceTest, SourcePlaysOnAChannelUntilStopped) {
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->outputGain(), kHeadroom);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->outputGain(), 0.0f);
}

TEST_F(AudioDeviceTest, MixerDecibelsAndSourceVolumeSetTheVoiceGain) {
    AudioSource* source = MakeSource(true);
    source->Play();
    // Down to -60 dB every step stays a step: the old 0..128 channel volume made -40 to -48 dB
    // one level and everything below -50 dB silence.
    const struct {
        float decibels, sourceVolume, gain;
    } cases[] = {{0, 1, 1},          {-6.0206f, 1, 0.5f}, {-6.0206f, 0.5f, 0.25f},
                 {-80, 1, 0},        {0, 0.25f, 0.25f},   {-40, 1, 0.01f},
                 {-44, 1, 0.00631f}, {-48, 1, 0.00398f},  {-52, 1, 0.00251f},
                 {-56, 1, 0.00158f}, {-60, 1, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.decibels << " dB, volume " << c.sourceVolume);
        AudioMixer::SetFloat("soundVolume", c.decibels);
        source->SetVolume(c.sourceVolume);
        EXPECT_NEAR(source->outputGain(), c.gain * kHeadroom, c.gain * kHeadroom * 0.01f);
    }
    // The music parameter leaves sound effects alone.
    AudioMixer::SetFloat("soundVolume", 0);
    AudioMixer::SetFloat("musicVolume", -80);
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(source->outputGain(), 0.25f * kHeadroom);
}

TEST_F(AudioDeviceTest, MusicKeepsItsChannelWhenEffectsRunOut) {
    Music::Play("quiet");
    ASSERT_TRUE(Music::isPlaying());
    AudioSource* source = MakeSource();
    for (int i = 0; i < 40; ++i) source->PlayOneShot("quiet");  // more than there are channels
    EXPECT_TRUE(Music::isPlaying());
    Music::Play("quiet");  // the same clip again does not restart it
    EXPECT_TRUE(Music::isPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::isPlaying());
}

TEST_F(AudioDeviceTest, ReplacingAPlayingClipStopsItFirst) {
    AudioSource* source = MakeSource(true);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    AudioClips::Register("quiet", QuietClip());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioDeviceTest, StereoAndOddRatesConvert) {
    SoundClip stereo;
    stereo.sampleRate = 11025;
    stereo.channels = 2;
    stereo.samples.assign(22050, 0);
    AudioClips::Register("stereo", stereo);
    AudioSource* source = MakeSource();
    source->clip = "stereo";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    AudioClips::Register("empty", SoundClip{});
    source->clip = "empty";
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace ark::test
