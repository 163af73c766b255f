#pragma once
// Advertisement pacing and the service's three advertisement objects. It decides when an
// interstitial may come between rounds and when the failed menu may offer 3 extra balls for a
// rewarded advertisement, keeps one of each advertisement loaded and shows the map's banner.
// One lives for the run.
#include "platform/sequence.h"
#include "services/ad_service.h"
#include "utils/singleton_mono.h"

#include <functional>
#include <memory>
#include <string>

class AdManager final : public Vennic::Utils::SingletonMono<AdManager> {
  public:
    static constexpr const char* MATCH_AMOUNT = "MATCH_AMOUNT";
    static constexpr const char* EXTRA_3_BUBBLES_AMOUNT = "EXTRA_3_BUBBLES_AMOUNT";
    static constexpr const char* LAST_LEVEL = "LAST_LEVEL";
    static constexpr const char* kMatchAmountKey = MATCH_AMOUNT;
    static constexpr int startAdsOnLevel = 5;
    static constexpr int adsInterval = 3;
    static constexpr int extra3BubbleAdInterval = 2;
    static constexpr int kMinLevel = startAdsOnLevel;
    static constexpr int kInterval = adsInterval;
    /// The banner is looked for again this often until it exists.
    static constexpr float kBannerRetrySeconds = 5.0f;

    /// Makes the service the manager starts: set by the game binary (from the settings and
    /// --ads) and by tests; unset, the manager runs without advertisements.
    static inline std::function<std::unique_ptr<ark::ads::AdService>()> serviceFactory;

    bool showingAd = false;   ///< an interstitial is on screen
    bool isTest = false;      ///< request test advertisements (from the settings)
    bool countMatch = false;  ///< the round about to start will be counted once

    /// On creation (the first one only): "MATCH_AMOUNT" = 0, "EXTRA_3_BUBBLES_AMOUNT" = 1.
    void Awake() override;
    /// Crash key "Using Ads"; makes and initialises the service.
    void Start() override;
    /// Lets the service deliver its events.
    void Update() override;
    void OnDestroy() override;

    /// Whether an interstitial may be shown before playing `level`; arms the round count.
    bool canShowAds(int level);
    /// Counts a finished round once ("MATCH_AMOUNT" + 1).
    void matchFinished();
    /// Shows the interstitial if one is loaded; otherwise requests one.
    void ShowInterstitialAd();
    /// Whether the failed menu may offer 3 extra balls for an advertisement on `level`.
    bool canShow3ExtraBubblesAd(int level);
    /// A rewarded advertisement is loaded.
    bool isRewardedVideoReady() const;
    /// Shows the rewarded advertisement (the service reports failing to show).
    void ShowRewardedVideo();
    /// Shows the banner once it exists, looking again every kBannerRetrySeconds.
    void showBanner();
    void hideBanner();
    void destroyBanner();

    /// The service, once started (tests reach their stand-in through this).
    ark::ads::AdService* service() const { return service_.get(); }

    // Class-wide shortcuts on the live instance; each does nothing (or answers false) without
    // one.
    static void MatchFinished();
    static bool CanShowAds(int level);
    static void ShowInterstitial();
    static bool RewardedReady();
    static void HideBanner();
    static void ShowBanner();

  private:
    void OnInitialized(const std::string& status);
    void RequestInterstitial();
    void RequestRewarded();
    ark::Sequence BannerSequence();
    ark::Sequence RetryLoad(ark::ads::AdObject* ad);

    // The service goes last, after the objects it made.
    std::unique_ptr<ark::ads::AdService> service_;
    std::unique_ptr<ark::ads::AdObject> interstitial_;
    std::unique_ptr<ark::ads::AdObject> rewarded_;
    std::unique_ptr<ark::ads::AdObject> banner_;
    bool bannerRunning_ = false;
};
