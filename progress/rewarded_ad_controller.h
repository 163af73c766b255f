#pragma once
// Routes rewarded advertisements: a caller chooses the reward, asks for the advertisement, and
// when the service reports it earned, the controller grants that reward once. It also keeps
// the count of continues granted by advertisement that the lose sequence reads, and shows the
// banner only on the map.
#include "platform/event.h"
#include "utils/singleton_mono.h"

#include <cstdint>
#include <string>

enum class RewardType : int32_t { None = 0, Coins = 1, Booster = 2, ExtraLives = 3 };

class RewardedAdController final : public Vennic::Utils::SingletonMono<RewardedAdController> {
  public:
    static constexpr const char* kRandomBoosterKey = "GetRandomBooster";
    /// Booster advertisements per booster won.
    static constexpr int kVideosPerBooster = 5;
    /// Moves a continue adds.
    static constexpr int kContinueMoves = 3;
    static constexpr const char* kPreFailedPanel = "PreFailedBanner";
    static constexpr const char* kFailedPanel = "MenuFailed";

    /// The reward of the next completed advertisement; None again after each grant.
    RewardType rewardType = RewardType::None;
    /// 1 when the controller is made, plus 1 for every continue granted by advertisement.
    int32_t preFailedLives = 1;

    /// Coins granted by an advertisement, with the new balance: the coin labels and the coin
    /// flight listen.
    static inline ark::Event<int> OnCoinsGranted;
    /// A booster advertisement moved the progress (the progress, whether a booster was won).
    static inline ark::Event<int, bool> OnBoosterProgress;

    /// The controller of the run, made (and kept across scenes) when there is none yet.
    static RewardedAdController& Get();

    /// Follows scene changes for the banner.
    void Awake() override;
    void OnDestroy() override;

    /// The failed round's offer: an advertisement to continue with 3 more moves.
    static void ShowRewardedVideo();
    /// An advertisement for coins.
    static void ShowRewardedVideoForCoins();
    /// Shows a rewarded advertisement for the reward chosen before.
    void ShowRewardBasedVideo();
    /// Grants rewardType (the advertisement service calls this when it was earned).
    void HandleRewardBasedVideoRewarded();
    /// The banner shows on the map and nowhere else.
    void ShouldPresentBanner(const std::string& scene);

    /// The continue after a failed round, as the panel `panelName` offers it: 3 more moves,
    /// the round waits a moment and plays on, the panel and the failed menu go.
    static void GoOnFailed(const char* panelName);

  private:
    ark::Event<const std::string&, const std::string&>::Token sceneToken_ = 0;
};
