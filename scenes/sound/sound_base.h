#pragma once
// A scene's bank of sound effects: it names the clip behind every sound the scene plays and
// plays them once each through its own source. Its fields carry the names the game's rules give
// the sounds; their values are the clips of the sound library. While it lives, every button of
// the scene clicks.
#include "platform/component.h"
#include "platform/object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SoundBase final : public ark::Component {
  public:
    /// The bank of the current scene; none in a scene without one.
    static inline ark::Handle<SoundBase> Instance;

    /// The rising swish of a ball flying off (and a panel opening), then the falling one of a
    /// panel closing.
    std::vector<std::string> swish{"swish1", "swish2"};
    /// A shot ball swallowed by a black hole.
    std::string black_hole = "blackhole";
    /// The bonus throws of a won round.
    std::string bubble_cannon = "cannon";
    /// Every burst (see PlayBurstPop) and a rescued pet leaving for the target icon.
    std::string pops = "pop";
    /// A burst pops with its first ball and then with every this many: one pop a ball, at one
    /// ball a physics step, piles a dozen pops into one loud smear.
    int ballsPerPop = 3;
    /// A light ball taking its row.
    std::string spark = "spark";
    /// Every button's click.
    std::string click = "click";
    /// A power-up chosen by a lamp or a booster.
    std::vector<std::string> powerup_click{"powerup_click"};
    /// Coins arriving in the wallet.
    std::string coin = "coin";
    std::string win = "win";
    /// The round lost, under the "OutOfMoves" banner before the game-over panel.
    std::string lose = "lose";
    std::string gameOver = "gameover";

    /// The first bank becomes Instance, gets its audio source and clicks for every button; a
    /// second one does nothing.
    void Awake() override;
    void OnDestroy() override;

    /// Plays `clip` once on the bank's source, unless Muted(); an empty name plays nothing.
    void PlayOneShot(std::string_view clip);
    /// Plays one of the bank's sounds, for example Play(&SoundBase::pops), on Instance;
    /// nothing without a bank.
    static void Play(std::string SoundBase::*sound);
    /// The first clip of one of the bank's lists, for example PlayFirst(&SoundBase::swish).
    static void PlayFirst(std::vector<std::string> SoundBase::*sounds);
    /// The pop for the ball at `index` (from 0) of a burst's destruction, when it is one that
    /// pops.
    static void PlayBurstPop(int index);
    /// A clip of one of the bank's lists by its place, for example PlayAt(&SoundBase::swish, 1)
    /// for a panel closing; nothing past the list's end.
    static void PlayAt(std::vector<std::string> SoundBase::*sounds, size_t index);
    /// True while the player would hear no effect: the round is muted ("noSound"), or the
    /// sound switch has turned the mixer's "soundVolume" (or "masterVolume") down to silence.
    static bool Muted();
};
