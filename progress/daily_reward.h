#pragma once
// The daily reward on the map: once a calendar day (by the device's local date) the map offers
// a handful of coins; claiming them stores the day in "DateSaved" and flies the coins to the
// map's coin label.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/wall_clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ark {
class GameObject;
class Text;
}  // namespace ark

class DailyRewardOffer final : public ark::Component {
  public:
    static constexpr const char* kDateSavedKey = "DateSaved";
    /// The amounts on offer, each as likely.
    static constexpr std::array<int, 8> kRewards{10, 20, 25, 30, 35, 40, 45, 50};
    /// The wait before the check at the end of the map's start-up show: longer on the first
    /// map of a run, while the opening animation plays.
    static constexpr float kFirstMapWait = 3.5f;
    static constexpr float kLaterMapWait = 1.0f;

    static inline ark::Handle<DailyRewardOffer> Instance;
    /// The map was entered before in this run.
    static inline bool mapShownBefore = false;

    ark::Handle<ark::GameObject> DailyReward;  ///< the panel
    ark::Handle<ark::Text> rewardText;         ///< "25 coins."
    ark::Handle<ark::Text> coinsCount;         ///< the map's coin label
    int _reward = 0;                           ///< the amount on offer
    /// Run the check after the start-up wait (the map's set-up); off, the owner calls it.
    bool checkOnStart = true;

    /// The local date's midnight as the text "DateSaved" holds: 100-ns ticks since
    /// 0001-01-01, in decimal.
    static std::string DayText(const ark::DateTime& date);
    /// The date a "DateSaved" text holds; throws std::invalid_argument for anything else.
    static ark::DateTime ParseDayText(const std::string& text);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Offers the reward unless it was claimed today (or on a later day the clock has not
    /// reached again). Returns whether the panel was shown.
    bool CheckForDailyReward();
    void EnableDailyRewardPanel();
    /// The claim button: both steps below, then the panel closes.
    void Claim();
    /// "DateSaved" = today.
    void RewardClaimed();
    /// Adds the reward to the coins, flies the coins and refreshes the label.
    void ClaimDailyReward(ark::Text* label);
    /// The coin flight from the panel to the coin label.
    void PlayCoinAnim();
    /// The coin label shows the balance.
    void UpdateCoinCounter();

  private:
    ark::Sequence CheckAfterShow();
    ark::Sequence CoinFlight();
};
