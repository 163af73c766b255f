#pragma once
// The device underneath ark's audio classes: clip storage, the sound device and its callback,
// which renders the voice mixer; and the gains of the mixer's parameters per voice.
#include "platform/sound.h"
#include "platform/voice_mixer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ark::media {

/// One sound started on the mixer; the token tells whether its voice still plays it.
struct PlayHandle {
    int channel = -1;
    uint64_t token = 0;
};

class AudioEngine {
  public:
    static AudioEngine& Get();
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }
    void SetPaused(bool paused);

    void Register(std::string name, SoundClip clip);
    /// A clip synthesised only when it is first needed (played on a device, or read).
    void RegisterSynthesiser(std::string name, std::function<SoundClip()> make);
    bool Has(std::string_view name) const;
    bool IsSynthesised(std::string_view name) const;
    /// The clip, synthesised now if need be; nullptr when unknown.
    const SoundClip* Find(std::string_view name);
    void Remove(std::string_view name);

    /// Starts a clip; none when silent or unknown.
    PlayHandle Play(std::string_view clip, float volume, std::string_view parameter, bool loop);
    bool IsPlaying(PlayHandle h) const;
    void Stop(PlayHandle h);
    void SetVolume(PlayHandle h, float volume);
    /// The linear gain the mixer applies to a playing sound; 0 when it plays no more.
    float OutputGain(PlayHandle h) const;
    /// Re-applies the mixer gains to everything playing.
    void RefreshVolumes();

  private:
    struct Channel {
        uint64_t token = 0;
        float volume = 1;
        std::string parameter;
    };
    float GainOf(const Channel& c) const;
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    std::map<std::string, std::function<SoundClip()>, std::less<>> unmade_;
    std::vector<Channel> channels_ = std::vector<Channel>(VoiceMixer::kVoices);
    VoiceMixer mixer_;
    uint32_t device_ = 0;
};

}  // namespace ark::media
