#pragma once
// The mixes the game makes when it is loudest, rendered offline through the same mixer the
// sound device uses, and the measures that tell whether a clip or a mix is fit to hear.
// tools/sound-check writes them as WAV files and a table; the tests hold the worst mix below
// full scale.
#include "platform/sound.h"

#include <map>
#include <string>
#include <vector>

namespace ark_sound {

/// One sound started in a frame (60 frames a second) of a mix.
struct MixEvent {
    int frame = 0;
    std::string clip;
};

struct GameMix {
    std::string name;
    std::string what;  ///< where the game makes it
    std::vector<MixEvent> events;
    float seconds = 1;
};

/// The combinations the game can make: several pops at once, a pop with a cannon, the win's
/// bonus throws, a cluster of pets cut loose, a burst at its pace over the music.
const std::vector<GameMix>& GameMixes();

enum class MixPath {
    Game,      ///< one start per clip a frame, the mix's headroom, the limiter
    PlainSum,  ///< every request at full volume, summed and clamped (no headroom, no limiter)
};

/// Renders a mix from `clips` (mono, 44100 Hz). The result is mono: the mixer's channels are
/// the same for mono clips.
ark::SoundClip RenderMix(const GameMix& mix, const std::map<std::string, ark::SoundClip>& clips,
                         MixPath path);
/// How many of the mix's requests start under MixPath::Game.
int StartedVoices(const GameMix& mix);

struct Measure {
    float seconds = 0;
    float peakDb = -120;  ///< dBFS
    float rmsDb = -120;   ///< dBFS
    int clipped = 0;      ///< samples at or beyond full scale
    float lufs = -120;    ///< K-weighted loudness over the whole clip, ungated
    /// How much quieter the clip gets through a 300 Hz high-pass (a small speaker's floor).
    float highPassLossDb = 0;
};

Measure Analyse(const ark::SoundClip& clip);

}  // namespace ark_sound
