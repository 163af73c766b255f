// Audio through a real mixer on SDL's dummy audio driver: clips convert and play on channels,
// music keeps its own channel, and the mixer's decibels set the channel volumes.
#include "platform/audio.h"
#include "platform/game_object.h"
#include "support/engine_fixture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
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
    /// The volume of the one sound-effect channel that plays (music excluded), or -1.
    static int EffectChannelVolume() {
        int volume = -1;
        for (int ch = 1; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) volume = Mix_Volume(ch, -1);
        return volume;
    }
    std::string savedDriver_;
    bool hadDriver_ = false;
};

TEST_F(AudioDeviceTest, SourcePlaysOnAChannelUntilStopped) {
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(EffectChannelVolume(), MIX_MAX_VOLUME);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(EffectChannelVolume(), -1);
}

TEST_F(AudioDeviceTest, MixerDecibelsAndSourceVolumeSetTheChannelVolume) {
    AudioSource* source = MakeSource(true);
    source->Play();
    const struct {
        float decibels, sourceVolume;
        int channelVolume;
    } cases[] = {{0, 1, 128}, {-6.0206f, 1, 64}, {-6.0206f, 0.5f, 32}, {-80, 1, 0}, {0, 0.25f, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.decibels << " dB, volume " << c.sourceVolume);
        AudioMixer::SetFloat("soundVolume", c.decibels);
        source->SetVolume(c.sourceVolume);
        EXPECT_EQ(EffectChannelVolume(), c.channelVolume);
    }
    // The music parameter leaves sound effects alone.
    AudioMixer::SetFloat("soundVolume", 0);
    AudioMixer::SetFloat("musicVolume", -80);
    EXPECT_EQ(EffectChannelVolume(), 32);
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
