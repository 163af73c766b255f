#pragma once
// The mixer underneath ark's audio classes: clip storage, conversion to the device format,
// channels with owner tokens, and the silent clock used when there is no device.
#include "platform/sound.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace ark::media {

/// One sound started on a channel; the token tells whether the channel still plays it.
struct PlayHandle {
    int channel = -1;
    uint64_t token = 0;
};

class AudioEngine {
  public:
    static AudioEngine& Get();
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;  // reserved, never handed to sources

    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    void SetPaused(bool paused);

    void Register(std::string name, SoundClip clip);
    const SoundClip* Find(std::string_view name) const;
    void Remove(std::string_view name);

    /// Starts a clip on a free channel (or the music channel); none when silent or unknown.
    PlayHandle Play(std::string_view clip, float volume, std::string_view parameter, bool loop,
                    bool music = false);
    bool IsPlaying(PlayHandle h) const;
    void Stop(PlayHandle h);
    void SetVolume(PlayHandle h, float volume);
    /// Re-applies the mixer gains to everything playing.
    void RefreshVolumes();

  private:
    struct Clip {
        SoundClip clip;
        Mix_Chunk* chunk = nullptr;   // converted on first play
        std::vector<uint8_t> buffer;  // the converted samples the chunk points into
    };
    struct Channel {
        uint64_t token = 0;
        float volume = 1;
        std::string parameter;
    };
    Mix_Chunk* Chunk(Clip& c);
    void FreeChunk(Clip& c);
    void ApplyVolume(int channel);

    std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Channel> channels_;
    bool open_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int deviceChannels_ = 0;
    uint64_t nextToken_ = 1;
};

}  // namespace ark::media
