#pragma once
// Every sound of the game, synthesised at start-up (nothing is loaded from files).
//
// Names, in the order Names() lists them (all mono, 44100 Hz, 16-bit):
//   pop            a ball bursts (about 0.15 s)
//   swish1 swish2  air swishes: the rising one for a ball flying off, the falling one for a drop
//   click          an interface tap
//   cannon         the bubble cannon shoots
//   blackhole      a ball is swallowed by a black hole (a descending swirl, about 1.2 s)
//   spark          a bright sparkle (stars, bonuses)
//   coin           a coin is collected
//   win            a short happy jingle (about 1.6 s)
//   lose           a sad slide down (about 1.4 s)
//   gameover       a slower, lower ending (about 2.2 s)
//   powerup_click  a power-up is chosen (a magical rising chime)
//   music          a calm 24-second loop (soft pad chords, bass and a gentle arpeggio); its end
//                  runs straight into its start, so it can repeat without a seam
#include "platform/sound.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ark_sound {

/// Every sound name, in a stable order.
const std::vector<std::string>& Names();
/// Synthesises one sound; an empty clip for an unknown name.
ark::SoundClip Build(std::string_view name);
/// Synthesises every sound of Names().
std::map<std::string, ark::SoundClip> BuildAll();

}  // namespace ark_sound
