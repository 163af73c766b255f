/*
 * Paces advertisements and looks after the service's three advertisement objects. Start makes the
 * service through serviceFactory; its ready callback, OnInitialized, creates the objects, wires
 * their events and loads them. Until then the three pointers are null, so the public methods test
 * or wait for them. The pacing counters live in PlayerPrefs: canShowAds arms countMatch before a
 * round and matchFinished uses it up. The static shortcuts forward to the live instance.
 */
#include "services/ad_manager.h"

#include "items/level_editor_base.h"
#include "platform/crash_reports.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "progress/rewarded_ad_controller.h"
#include "utils/crash_helper.h"
#include "utils/logs_manager.h"

#include <string>

using ark::ads::AdFormat;
using Vennic::Utils::Logs::LogsManager;

namespace {
const AdSettings& Settings() {
    // Static, so the returned reference stays valid when no LevelEditorBase is alive to supply the
    // settings.
    static const AdSettings defaults;
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    return settings ? settings->ads : defaults;
}
}  // namespace

void AdManager::Awake() {
    SingletonMono<AdManager>::Awake();
    // Only the registered instance goes on; a second one would otherwise reset the counters in the
    // middle of a run.
    if (!isInstance()) return;
    ark::PlayerPrefs::SetInt(MATCH_AMOUNT, 0);
    ark::PlayerPrefs::SetInt(EXTRA_3_BUBBLES_AMOUNT, 1);
    ark::PlayerPrefs::Save();
}

void AdManager::Start() {
    if (!isInstance()) return;
    isTest = Settings().isTest;
    if (serviceFactory) service_ = serviceFactory();
    ark::CrashReports::SetCustomKey(Vennic::Utils::CrashHelper::kUsingAdsKey,
                                    service_ ? "True" : "False");
    // Without a service the three objects are never created, and every later request finds null
    // pointers and shows nothing.
    if (!service_) return;
    service_->Initialize([this](const std::string& status) { OnInitialized(status); });
}

void AdManager::Update() {
    if (service_) service_->Tick(ark::Time::unscaledDeltaTime());
}

void AdManager::OnDestroy() {
    // Coroutines stop first because RetryLoad and BannerSequence use the objects released next;
    // the objects in turn go before the service that made them.
    StopAllCoroutines();
    interstitial_.reset();
    rewarded_.reset();
    banner_.reset();
    service_.reset();
    SingletonMono<AdManager>::OnDestroy();
}

void AdManager::OnInitialized(const std::string& status) {
    LogsManager::Log("Ads initialized: " + status);
    const AdSettings& s = Settings();
    // Set before any object is created or loaded, so the first requests already come after the
    // test configuration.
    if (isTest) service_->SetTestDeviceIds({s.testDeviceId});

    interstitial_ = service_->Create(AdFormat::Interstitial, s.interstitialId);
    interstitial_->events.loaded = [] { LogsManager::Log("Interstitial Ad Loaded"); };
    interstitial_->events.failedToLoad = [this](const std::string& message) {
        LogsManager::Log("Interstitial Ad Load Failed", message, "______________________");
        // The retry goes through a delayed coroutine, so a lasting failure costs one request per
        // retrySeconds instead of an unbroken run of them.
        StartCoroutine(RetryLoad(interstitial_.get()));
    };
    interstitial_->events.failedToShow = [this](const std::string& message) {
        LogsManager::Log("Interstitial Ad Failed To Show: " + message);
        // ShowInterstitialAd raises showingAd before the outcome is known, so a failed show has to
        // lower it here as closing does.
        showingAd = false;
    };
    interstitial_->events.closed = [this] {
        LogsManager::Log("Interstitial Ad Closed");
        showingAd = false;
        // A shown advertisement is used up, so the next one is requested as soon as this one
        // closes.
        RequestInterstitial();
    };

    rewarded_ = service_->Create(AdFormat::Rewarded, s.rewardedId);
    rewarded_->events.loaded = [] { LogsManager::Log("Rewarded Ad Loaded"); };
    // A rewarded advertisement is asked for again after a failed load and after every show,
    // so the offers that need one come back.
    rewarded_->events.failedToLoad = [this](const std::string& message) {
        LogsManager::Log("Rewarded Ad Load Failed", message, "______________________");
        StartCoroutine(RetryLoad(rewarded_.get()));
    };
    rewarded_->events.failedToShow = [this](const std::string& message) {
        LogsManager::Log("Rewarded Ad Failed To Show: " + message);
        RequestRewarded();
    };
    rewarded_->events.userEarnedReward = [] {
        LogsManager::Log("User Earned Reward Event");
        ark::CrashReports::SetCustomKey(Vennic::Utils::CrashHelper::kRewardVideoKey, "Inactive");
        // The reward hangs on this event and not on closed, so an advertisement that is closed
        // without earning it grants nothing.
        RewardedAdController::Get().HandleRewardBasedVideoRewarded();
    };
    rewarded_->events.closed = [this] {
        LogsManager::Log("Rewarded Ad Closed");
        RequestRewarded();
    };

    banner_ = service_->Create(AdFormat::Banner, s.bannerId);
    banner_->events.loaded = [] { LogsManager::Log("Banner Ad Loaded"); };
    banner_->events.failedToLoad = [this](const std::string& message) {
        LogsManager::Log("Banner Ad Failed To Load: " + message);
        StartCoroutine(RetryLoad(banner_.get()));
    };

    // Loading comes last, when all handlers are attached, so no result can arrive unheard.
    interstitial_->Load();
    rewarded_->Load();
    banner_->Load();
}

void AdManager::RequestInterstitial() {
    if (interstitial_) interstitial_->Load();
}

void AdManager::RequestRewarded() {
    if (rewarded_) rewarded_->Load();
}

ark::Sequence AdManager::RetryLoad(ark::ads::AdObject* ad) {
    // Real time is used so that the retry still comes while game time is stopped.
    co_await ark::WaitForSecondsRealtime(Settings().retrySeconds);
    // The object may have been replaced meanwhile; only a live one is asked again.
    if (ad && (ad == interstitial_.get() || ad == rewarded_.get() || ad == banner_.get()))
        ad->Load();
}

// Not a pure query: it arms countMatch even when the answer is no, so rounds on low levels are
// counted too. Level 5 is still refused and level 6 is the first that can pass. From there a count
// of 0, 3 or 6 allows an advertisement, while 1, 2, 4 and 5 do not.
bool AdManager::canShowAds(int level) {
    countMatch = true;
    if (level <= startAdsOnLevel) {
        LogsManager::Log("Can't show Interstitial Ads: Low levels (Min level: " +
                         std::to_string(startAdsOnLevel) + ")");
        return false;
    }
    if (!ark::PlayerPrefs::HasKey(MATCH_AMOUNT)) ark::PlayerPrefs::SetInt(MATCH_AMOUNT, 0);
    const int count = ark::PlayerPrefs::GetInt(MATCH_AMOUNT);
    const bool answer = count % adsInterval == 0;
    LogsManager::Log("Can show Interstitial Ads?: " + std::string(answer ? "True" : "False") +
                     " , Amount: " + std::to_string(count) +
                     " , Interval: " + std::to_string(adsInterval));
    return answer;
}

void AdManager::matchFinished() {
    if (!ark::PlayerPrefs::HasKey(MATCH_AMOUNT)) ark::PlayerPrefs::SetInt(MATCH_AMOUNT, 0);
    // A second call before the next canShowAds is ignored, so one round cannot be counted twice.
    if (!countMatch) return;
    const int count = ark::PlayerPrefs::GetInt(MATCH_AMOUNT) + 1;
    ark::PlayerPrefs::SetInt(MATCH_AMOUNT, count);
    LogsManager::Log("Match finished, match amount: " + std::to_string(count));
    ark::PlayerPrefs::Save();
    countMatch = false;
}

void AdManager::ShowInterstitialAd() {
    if (interstitial_ && interstitial_->IsLoaded()) {
        showingAd = true;
        interstitial_->Show();
        return;
    }
    LogsManager::Log("Interstitial Ad not ready");
    // Nothing is shown this time; the request prepares one for a later call.
    RequestInterstitial();
}

// Each call with a loaded advertisement moves the counter, so ask once per offer. A level other
// than the stored one resets the count to 1 and answers true. Asking again on the same level makes
// it 2, which divides by the interval of 2 and is true; the next makes it 3 and is false, then 4
// and true.
bool AdManager::canShow3ExtraBubblesAd(int level) {
    LogsManager::Log("CHECKING 3 EXTRA BUBBLES AD");
    // Returning before the counter is touched keeps a missing advertisement from using up a turn.
    if (!isRewardedVideoReady()) {
        LogsManager::Log("REWARDED VIDEO NOT READY - NOT CALCULATING EXTRA BUBBLES");
        return false;
    }
    if (!ark::PlayerPrefs::HasKey(EXTRA_3_BUBBLES_AMOUNT))
        ark::PlayerPrefs::SetInt(EXTRA_3_BUBBLES_AMOUNT, 1);
    const int count = ark::PlayerPrefs::GetInt(EXTRA_3_BUBBLES_AMOUNT);
    if (ark::PlayerPrefs::HasKey(LAST_LEVEL) && level == ark::PlayerPrefs::GetInt(LAST_LEVEL)) {
        LogsManager::Log("Same Level: Can the user see ads?: " +
                         std::string(count % extra3BubbleAdInterval == 0 ? "True" : "False") +
                         " : " + std::to_string(count));
        const int next = count + 1;
        ark::PlayerPrefs::SetInt(EXTRA_3_BUBBLES_AMOUNT, next);
        ark::PlayerPrefs::SetInt(LAST_LEVEL, level);
        ark::PlayerPrefs::Save();
        return next % extra3BubbleAdInterval == 0;
    }
    ark::PlayerPrefs::SetInt(LAST_LEVEL, level);
    ark::PlayerPrefs::SetInt(EXTRA_3_BUBBLES_AMOUNT, 1);
    ark::PlayerPrefs::Save();
    LogsManager::Log("User can see ads");
    return true;
}

bool AdManager::isRewardedVideoReady() const {
    return rewarded_ && rewarded_->IsLoaded();
}

void AdManager::ShowRewardedVideo() {
    if (!rewarded_) {
        LogsManager::Log("Rewarded Ad Failed To Show: the advertisement service is not ready");
        return;
    }
    // IsLoaded is not tested here: with nothing loaded, failedToShow follows and its handler
    // requests a new one.
    rewarded_->Show();
}

void AdManager::showBanner() {
    LogsManager::Log("Loading Banner Ad");
    // One waiting sequence is enough; repeated calls while the banner does not exist yet would
    // otherwise pile up coroutines.
    if (bannerRunning_) return;
    StartCoroutine(BannerSequence());
}

ark::Sequence AdManager::BannerSequence() {
    bannerRunning_ = true;
    while (!banner_) co_await ark::WaitForSecondsRealtime(kBannerRetrySeconds);
    // Reached without any wait when the banner already exists; otherwise after the first check
    // that finds it.
    banner_->Show();
    bannerRunning_ = false;
}

void AdManager::hideBanner() {
    if (banner_) banner_->Hide();
}

void AdManager::destroyBanner() {
    if (banner_) banner_->Destroy();
}

void AdManager::MatchFinished() {
    if (AdManager* live = instance.get()) live->matchFinished();
}

bool AdManager::CanShowAds(int level) {
    AdManager* live = instance.get();
    // Without a live instance the answer is false and no round count is armed.
    return live && live->canShowAds(level);
}

void AdManager::ShowInterstitial() {
    if (AdManager* live = instance.get()) live->ShowInterstitialAd();
}

bool AdManager::RewardedReady() {
    const AdManager* live = instance.get();
    return live && live->isRewardedVideoReady();
}

void AdManager::HideBanner() {
    if (AdManager* live = instance.get()) live->hideBanner();
}

void AdManager::ShowBanner() {
    if (AdManager* live = instance.get()) live->showBanner();
}
