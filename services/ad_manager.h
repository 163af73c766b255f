#pragma once
// Advertisement pacing. This holds the round counting the state machine reports to: a round
// that was announced (canShowAds) is counted once when it finishes, however many ending states
// follow. Showing advertisements comes with the advertisement work.
#include "utils/singleton_mono.h"

class AdManager final : public Vennic::Utils::SingletonMono<AdManager> {
  public:
    static constexpr const char* kMatchAmountKey = "MATCH_AMOUNT";
    static constexpr int kMinLevel = 5;
    static constexpr int kInterval = 3;

    /// The round about to start will be counted once.
    bool countMatch = false;

    /// On creation (the first one only): "MATCH_AMOUNT" = 0.
    void Awake() override;
    /// Whether an interstitial may be shown before playing `level`; arms the round count.
    bool canShowAds(int level);
    /// Counts a finished round once ("MATCH_AMOUNT" + 1).
    void matchFinished();

    /// matchFinished on the live instance, if there is one.
    static void MatchFinished();
};
