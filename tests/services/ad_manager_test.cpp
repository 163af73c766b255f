// Advertisement pacing and the manager's advertisement objects on a recording service: the
// interstitial rule, the extra-balls offer, reloading, the rewards and the banner.
#include "services/ad_manager.h"

#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/crash_reports.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "progress/shop_script.h"
#include "round/game_event.h"
#include "services/recording_ad_service.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ark::test {
namespace {

using ads::AdFormat;
using ads::RecordingAdService;

// Runs a real AdManager against a RecordingAdService. The static serviceFactory set here is how
// the manager gets its service, and the tests then play the advertising network themselves by
// raising ready, loaded, failed and closed events on the recorded objects. Preferences live in
// memory, so the counters behind the pacing rules never touch a real player's.
class AdManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        CrashReports::Reset();
        settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        settings->ads.interstitialId = "unit-i-7f3a";
        settings->ads.rewardedId = "unit-r-91cc";
        settings->ads.bannerId = "unit-b-05de";
        settings->ads.testDeviceId = "0123456789abcdef0123456789abcdef";
        settings->ads.retrySeconds = 2;
        // The caller owns the service it is given; the fixture keeps only a raw pointer, replaced
        // each time a service is made. Until a manager has asked for one, `recording` is null.
        AdManager::serviceFactory = [this] {
            auto service = std::make_unique<RecordingAdService>();
            recording = service.get();
            return service;
        };
    }
    void TearDown() override {
        // The scene goes first, while the hook and the preferences are still in place. The factory
        // is static and captures `this`, so it has to be cleared before the fixture dies.
        EngineFixture::TearDown();
        AdManager::serviceFactory = nullptr;
        PlayerPrefs::Close();
        CrashReports::Reset();
    }
    /// A started manager whose service is ready, with nothing loaded yet.
    AdManager* Start() {
        auto* manager = GameObject::Create("AdManager")->AddComponent<AdManager>();
        // The factory has run by the end of this frame. RaiseReady goes through `recording`, so it
        // has to come after.
        Frames(1);
        recording->RaiseReady();
        return manager;
    }
    // Dereferences what Find returns, so call it only once the object of that format exists, as it
    // does after Start.
    RecordingAdService::Ad& Ad(AdFormat format) { return *recording->Find(format); }
    static bool Logged(const std::string& text) {
        const auto lines = CrashReports::LogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    LevelEditorBase* settings = nullptr;
    RecordingAdService* recording = nullptr;
};

TEST_F(AdManagerTest, StartMakesAndLoadsOneOfEachAndKeepsTheIdentifiersOutOfTheLog) {
    for (bool isTest : {false, true}) {
        SCOPED_TRACE(isTest ? "test mode" : "live");
        // The reset drops the objects SetUp made, so the settings are built again, and before
        // Start, so that the manager finds them. Only the identifiers this test checks are filled
        // in.
        Engine::Get().Reset();
        CrashReports::Reset();
        settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        settings->ads.rewardedId = "unit-r-91cc";
        settings->ads.testDeviceId = "0123456789abcdef0123456789abcdef";
        settings->ads.isTest = isTest;
        Start();
        EXPECT_EQ(CrashReports::GetKey("Using Ads"), "True");
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt("MATCH_AMOUNT", -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("EXTRA_3_BUBBLES_AMOUNT", -1), 1);
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
            EXPECT_EQ(Ad(f).loads, 1) << ads::FormatName(f);
        EXPECT_EQ(Ad(AdFormat::Rewarded).unitId, "unit-r-91cc");
        EXPECT_EQ(recording->Count("SetTestDeviceIds"), isTest ? 1 : 0);
        if (isTest) {
            EXPECT_EQ(recording->testDeviceIds.front(), settings->ads.testDeviceId);
        }
        EXPECT_TRUE(Logged("Ads initialized"));
        EXPECT_FALSE(Logged("unit-r-91cc"));
        // These are the first 16 of the device identifier's 32 characters, so a log line that
        // prints only half of it is caught too.
        EXPECT_FALSE(Logged("0123456789abcdef"));
    }
}

TEST_F(AdManagerTest, InterstitialsStartAfterLevelFiveAndComeEveryThirdCountedRound) {
    AdManager* ads = Start();
    struct Case {
        int level, matchAmount;
        bool shown;
    };
    // Two conditions meet here. The level must be above 5: amount 3 is refused on level 5 but
    // accepted on level 6. The amount must also be a multiple of 3, with 0 counting as one: 0, 3
    // and 6 pass, while 4 and 5 do not.
    const Case cases[] = {{1, 0, false}, {5, 0, false}, {5, 3, false},  {6, 0, true},
                          {6, 3, true},  {6, 4, false}, {30, 5, false}, {30, 6, true}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("MATCH_AMOUNT", c.matchAmount);
        EXPECT_EQ(ads->canShowAds(c.level), c.shown)
            << "level " << c.level << ", amount " << c.matchAmount;
    }
    EXPECT_TRUE(Logged("Can't show Interstitial Ads: Low levels (Min level: 5)"));
    EXPECT_TRUE(Logged("Can show Interstitial Ads?: True , Amount: 6 , Interval: 3"));

    // A run of rounds on level 6: the 1st, 4th and 7th play ask for an interstitial.
    PlayerPrefs::SetInt("MATCH_AMOUNT", 0);
    std::vector<bool> answers;
    // The question comes before the count moves, as in a real round: amounts 0 to 6 are seen in
    // turn, and 0, 3 and 6 answer yes.
    for (int round = 0; round < 7; ++round) {
        answers.push_back(ads->canShowAds(6));
        ads->matchFinished();
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true, false, false, true}));
}

TEST_F(AdManagerTest, TwoPlaysWithoutAFinishedRoundCountOne) {
    AdManager* ads = Start();
    ads->matchFinished();
    EXPECT_EQ(PlayerPrefs::GetInt("MATCH_AMOUNT"), 0) << "no round was announced";
    // Asking canShowAds announces a round, and matchFinished counts it. The announcement is a mark
    // and not a tally: two questions leave one round open, the first matchFinished takes the
    // amount from 0 to 1, and the second finds nothing to count.
    ads->canShowAds(8);
    ads->canShowAds(8);
    ads->matchFinished();
    ads->matchFinished();
    EXPECT_EQ(PlayerPrefs::GetInt("MATCH_AMOUNT"), 1);
    EXPECT_TRUE(Logged("Match finished, match amount: 1"));
}

TEST_F(AdManagerTest, TheExtraBallsOfferComesOnTheFirstSecondAndFourthFailureOfALevel) {
    AdManager* ads = Start();
    // The offer depends on a loaded advertisement. None is shown in this test, so this one load
    // serves all the calls below.
    Ad(AdFormat::Rewarded).RaiseLoaded();
    // No level has the number -1, so the first failure on level 12 counts as one on a new level.
    PlayerPrefs::SetInt("LAST_LEVEL", -1);  // the map was entered
    std::vector<bool> offers;
    for (int failure = 0; failure < 6; ++failure) offers.push_back(ads->canShow3ExtraBubblesAd(12));
    // After two offers in a row they alternate: failures 1, 2, 4 and 6 get one, 3 and 5 do not.
    EXPECT_EQ(offers, (std::vector<bool>{true, true, false, true, false, true}));
    EXPECT_TRUE(Logged("Same Level: Can the user see ads?: False : 1"));

    // Another level, or the map in between, starts the sequence over.
    EXPECT_TRUE(ads->canShow3ExtraBubblesAd(13));
    // Level 13 answers yes, yes, no, just as level 12 did at its beginning.
    EXPECT_TRUE(ads->canShow3ExtraBubblesAd(13));
    EXPECT_FALSE(ads->canShow3ExtraBubblesAd(13));
    PlayerPrefs::SetInt("LAST_LEVEL", -1);
    EXPECT_TRUE(ads->canShow3ExtraBubblesAd(13));
}

TEST_F(AdManagerTest, WithoutALoadedRewardedAdTheOfferNeverShowsAndNothingMoves) {
    AdManager* ads = Start();
    // The stored level equals the one asked about, so these would be repeated failures if they
    // counted. Both the amount and the level must stay as they were, which leaves the sequence
    // untouched until an advertisement is loaded.
    PlayerPrefs::SetInt("LAST_LEVEL", 12);
    for (int failure = 0; failure < 4; ++failure) EXPECT_FALSE(ads->canShow3ExtraBubblesAd(12));
    EXPECT_EQ(PlayerPrefs::GetInt("EXTRA_3_BUBBLES_AMOUNT"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL"), 12);
    EXPECT_TRUE(Logged("REWARDED VIDEO NOT READY - NOT CALCULATING EXTRA BUBBLES"));
    EXPECT_FALSE(ads->isRewardedVideoReady());
}

TEST_F(AdManagerTest, TheRewardedAdIsAskedForAgainAfterAShowAndAfterAFailedLoad) {
    AdManager* ads = Start();
    RecordingAdService::Ad& rewarded = Ad(AdFormat::Rewarded);
    rewarded.RaiseFailedToLoad("no fill");
    // A failed load is not repeated at once; the count of requests stays at 1 until the wait is
    // over.
    EXPECT_EQ(rewarded.loads, 1);
    // The settings ask for a 2 second wait. At 60 frames a second that is 120 frames, and two more
    // give the timer room to fire.
    Frames(2 * 60 + 2);
    EXPECT_EQ(rewarded.loads, 2) << "requested again after the retry wait";

    rewarded.RaiseLoaded();
    EXPECT_TRUE(ads->isRewardedVideoReady());
    ads->ShowRewardedVideo();
    // The advertisement is used up by showing it, before the player closes it.
    EXPECT_FALSE(ads->isRewardedVideoReady());
    // Closing without a reward still asks for the next one, which makes the third request: start,
    // retry, close.
    rewarded.RaiseClosed(false);
    EXPECT_EQ(rewarded.loads, 3);
    EXPECT_EQ(Ad(AdFormat::Interstitial).loads, 1) << "the interstitial is left alone";
}

TEST_F(AdManagerTest, AnInterstitialShowsWhenLoadedAndIsReplacedWhenClosed) {
    AdManager* ads = Start();
    RecordingAdService::Ad& interstitial = Ad(AdFormat::Interstitial);
    // Nothing has arrived yet. The call must not mark an advertisement as showing, but it does
    // send a new request, so `loads`, which counts requests and not arrivals, goes from 1 to 2.
    ads->ShowInterstitialAd();
    EXPECT_TRUE(Logged("Interstitial Ad not ready"));
    EXPECT_FALSE(ads->showingAd);
    EXPECT_EQ(interstitial.loads, 2);

    interstitial.RaiseLoaded();
    ads->ShowInterstitialAd();
    EXPECT_TRUE(ads->showingAd);
    EXPECT_EQ(interstitial.shows, 1);
    // The close event both clears the showing flag and sends the third request.
    interstitial.RaiseClosed(false);
    EXPECT_FALSE(ads->showingAd);
    EXPECT_TRUE(Logged("Interstitial Ad Closed"));
    EXPECT_EQ(interstitial.loads, 3);

    interstitial.RaiseFailedToLoad("timeout");
    EXPECT_TRUE(Logged("Interstitial Ad Load Failed"));
    EXPECT_TRUE(Logged("______________________"));
}

TEST_F(AdManagerTest, TheBannerWaitsForItsObjectAndShowsOnlyOnTheMap) {
    // Built by hand instead of through Start, because showBanner has to be called before the
    // service reports ready.
    auto* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    Frames(1);
    ads->showBanner();
    EXPECT_TRUE(Logged("Loading Banner Ad"));
    recording->RaiseReady();
    EXPECT_FALSE(Ad(AdFormat::Banner).visible);
    // The ready event alone does not show the banner. The waiting request looks again every so
    // often, here after 5 seconds or 300 frames, with two frames to spare.
    Frames(5 * 60 + 2);
    EXPECT_TRUE(Ad(AdFormat::Banner).visible) << "found on the next look, 5 s later";

    RewardedAdController& controller = RewardedAdController::Get();
    // The controller decides by the screen's name: "game" hides the banner, and "map" brings the
    // same one back without another wait.
    controller.ShouldPresentBanner("game");
    EXPECT_FALSE(Ad(AdFormat::Banner).visible);
    controller.ShouldPresentBanner("map");
    EXPECT_TRUE(Ad(AdFormat::Banner).visible);
    ads->destroyBanner();
    EXPECT_EQ(recording->Count("Destroy Banner"), 1);
}

TEST_F(AdManagerTest, WithoutAServiceNothingShowsAndNothingFails) {
    // Cleared before the manager exists, since the manager takes its service from here when it
    // starts.
    AdManager::serviceFactory = nullptr;
    auto* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    Frames(1);
    EXPECT_EQ(CrashReports::GetKey("Using Ads"), "False");
    ads->ShowInterstitialAd();
    ads->ShowRewardedVideo();
    ads->showBanner();
    Frames(10);
    EXPECT_FALSE(ads->isRewardedVideoReady());
    EXPECT_FALSE(ads->canShow3ExtraBubblesAd(12));
    // The pacing rule looks at the level and the amount and not at the service, so a yes here does
    // not promise that an advertisement can be shown.
    EXPECT_TRUE(ads->canShowAds(6)) << "the rule itself still answers";
}

// The rewards a finished rewarded advertisement grants.
class RewardTest : public AdManagerTest {
  protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        ads = Start();
        controller = &RewardedAdController::Get();
        // Watch expects a loaded advertisement on entry and leaves one behind, so calls can follow
        // each other.
        Ad(AdFormat::Rewarded).RaiseLoaded();
    }
    /// The player watches an advertisement for `type`, to the end or not.
    void Watch(RewardType type, bool toTheEnd = true) {
        // The type is chosen before the show, because the grant happens later, in the close event,
        // and looks there to see what to give.
        controller->rewardType = type;
        controller->ShowRewardBasedVideo();
        Ad(AdFormat::Rewarded).RaiseClosed(toTheEnd);
        Ad(AdFormat::Rewarded).RaiseLoaded();
    }

    AdManager* ads = nullptr;
    RewardedAdController* controller = nullptr;
};

TEST_F(RewardTest, CoinsComeOnlyForAnAdWatchedToTheEnd) {
    PlayerPrefs::SetInt("Coins", 10);
    std::vector<int> flights;
    RewardedAdController::OnCoinsGranted.Subscribe([&](int coins) { flights.push_back(coins); },
                                                   this);
    // Left early: no coins are added, and the chosen type is not cleared.
    Watch(RewardType::Coins, false);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_EQ(controller->rewardType, RewardType::Coins) << "kept until the next grant";
    Watch(RewardType::Coins);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 35);
    EXPECT_EQ(controller->rewardType, RewardType::None);
    // The event carries the new balance and not the gain: 10 coins plus 25 is 35.
    EXPECT_EQ(flights, std::vector<int>{35});
    EXPECT_TRUE(Logged("User Earned Reward Event"));
    EXPECT_EQ(CrashReports::GetKey("Reward Video"), "Inactive");
    // The event is static and its handler refers to the local `flights`, so it must not outlive
    // this test.
    RewardedAdController::OnCoinsGranted.UnsubscribeOwner(this);
}

TEST_F(RewardTest, EveryFifthBoosterAdWinsARandomBooster) {
    auto* shop = GameObject::Create("Shop")->AddComponent<ShopScript>();
    shop->rewardBoostText = GameObject::Create("Progress")->AddComponent<Text>();
    shop->sucesPanel = GameObject::Create("Success");
    shop->sucesPanel->SetActive(false);
    Frames(1);
    // Which booster is won is random, so the test compares the sum over all kinds: 12 to begin
    // with, 13 after the win.
    auto total = [] {
        int sum = 0;
        for (int id = 0; id < Boosters::kCount; ++id) sum += Boosters::Count(id);
        return sum;
    };
    for (int video = 1; video <= 4; ++video) Watch(RewardType::Booster);
    EXPECT_EQ(shop->rewardBoostText->text, "4 / 5");
    EXPECT_EQ(total(), 12) << "no booster yet";
    EXPECT_FALSE(shop->sucesPanel->activeSelf());
    // The fifth video completes the set: the counter wraps from 4 to 0 instead of showing 5, one
    // booster is added and the success panel opens.
    Watch(RewardType::Booster);
    EXPECT_EQ(shop->rewardBoostText->text, "0 / 5");
    EXPECT_EQ(PlayerPrefs::GetInt("GetRandomBooster", -1), 0);
    EXPECT_EQ(total(), 13);
    EXPECT_TRUE(shop->sucesPanel->activeSelf());
    EXPECT_TRUE(Logged("Booster earned: True Count: 0"));
}

TEST_F(RewardTest, AContinueAddsThreeMovesAndCountsForTheLoseSequence) {
    auto* state = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    state->GameStatus(GameState::PreFailed);
    // Nothing hands this panel to the controller; its name is the only tie between them.
    auto* panel = GameObject::Create("PreFailedBanner");
    // With the limit at 0, the 3 expected below is exactly what the continue adds.
    LevelData::LimitAmount(0);
    Watch(RewardType::ExtraLives);
    EXPECT_EQ(controller->preFailedLives, 2);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 3);
    EXPECT_EQ(GameEvent::Current(), GameState::WaitAfterClose);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace ark::test
