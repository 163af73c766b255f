#pragma once
// The pre-round boosts that are active: class-wide flags for the run, cleared when a round ends.
class BoostVariables {
  public:
    /// The aiming boost: the launcher cell shows its effect; the aiming line is unchanged.
    static inline bool AimBoost = false;
    /// The extra launcher slot: the third launcher cell is used and filled.
    static inline bool ExtraSwitchBallsBoost = false;

    /// Clears both flags; the state machine calls it when a round is won or lost.
    static void ResetBoosts() {
        AimBoost = false;
        ExtraSwitchBallsBoost = false;
    }
};
