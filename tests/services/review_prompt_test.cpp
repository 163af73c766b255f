// The review prompt after won levels: the store dialog from level 3 and then every 31 days,
// the custom popup on level 3 and every tenth level once each, and the rate-us counter.
#include "platform/ui.h"
#include "scenes/service_objects.h"
#include "services/app_review_manager.h"
#include "services/rate_us_manager.h"
#include "services_fixture.h"

#include <string>

namespace ark::test {
namespace {

// A test stores the level in the preferences and raises the WinMenu status; AppReviewManager then
// asks the store for its dialog, shows its own popup or does nothing. What was shown before also
// lives in the preferences, so tests can set up a history by writing those keys, while SetNow
// moves the clock. When the store dialog is due it goes first and the custom popup stays away. The
// rate-us counter is separate and is driven by calling RateUsManager directly.
class ReviewPrompt : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        service_objects::Create(false);
        Frames(1);
        review = AppReviewManager::Instance();
        ASSERT_NE(review, nullptr);
    }

    /// The state machine reaches WinMenu after level `n` and a frame runs.
    void Win(int n) {
        // The event carries only the state, so the level has to be stored before it is raised.
        PlayerPrefs::SetInt("OpenLevel", n);
        GameEvent::OnStatus.Invoke(GameState::WinMenu);
        Frames(3);  // the request and the launch each finish on a frame
    }
    bool PopupShown() const { return review->customReviewPopup->activeSelf(); }
    std::string StoredStamp() const {
        return PlayerPrefs::GetString(AppReviewManager::KEY_RateUSPopupShownTimeStamp, "");
    }
    /// Stores a store-dialog request made `days` before now.
    void RequestedDaysAgo(int days) {
        // Written as the manager writes it, decimal seconds in a string. A negative count gives a
        // stamp in the future. The product is an int, which is ample for the few weeks used here.
        PlayerPrefs::SetString(AppReviewManager::KEY_RateUSPopupShownTimeStamp,
                               std::to_string(AppReviewManager::UtcNowSeconds() - days * 86400));
    }

    AppReviewManager* review = nullptr;
};

TEST_F(ReviewPrompt, LevelsOneAndTwoNothingLevelThreeTheStoreDialog) {
    Win(1);
    Win(2);
    EXPECT_EQ(store->requests, 0);
    EXPECT_FALSE(PopupShown());
    // Levels that don't qualify must leave no stamp, or the 31 days would start before the dialog
    // was ever asked for.
    EXPECT_FALSE(PlayerPrefs::HasKey(AppReviewManager::KEY_RateUSPopupShownTimeStamp));

    Win(3);
    EXPECT_EQ(store->requests, 1);
    EXPECT_EQ(store->launches, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AppReviewManager::KEY_LAST_POPUP_SHOWN_LEVEL_NO), 3);
    EXPECT_EQ(StoredStamp(), std::to_string(AppReviewManager::UtcNowSeconds()));
    // The store dialog was asked for, so the custom popup waits for its own turn.
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(Logged("33  ||  0"));
}

TEST_F(ReviewPrompt, OnlyTheWinMenuStateCounts) {
    // Level 3 with no stamp is due for the dialog, so only the state can hold the request back.
    PlayerPrefs::SetInt("OpenLevel", 3);
    for (GameState s : {GameState::WinProccess, GameState::WinBanner, GameState::GameOver,
                        GameState::Map, GameState::Playing})
        GameEvent::OnStatus.Invoke(s);
    Frames(1);
    EXPECT_EQ(store->requests, 0);
}

TEST_F(ReviewPrompt, LevelTenElevenDaysLaterShowsTheCustomPopupOnce) {
    Win(3);
    ASSERT_EQ(store->requests, 1);
    SetNow("2026-03-16 09:00:00");
    // With the dialog not due, level 10 falls through to the custom popup.
    Win(10);
    EXPECT_EQ(store->requests, 1) << "11 days is not more than 31";
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PlayerPrefs::GetInt(AppReviewManager::KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO), 10);

    review->customReviewButton->onClick.Invoke();
    EXPECT_FALSE(PopupShown());
    ASSERT_EQ(store->openedPages.size(), 1u);
    EXPECT_EQ(store->openedPages[0], "https://store.example/details?id=org.example.game");

    // The level last shown for is now 10, so winning level 10 again stays quiet.
    Win(10);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(store->requests, 1);
}

TEST_F(ReviewPrompt, TheStoreDialogComesBackAfterMoreThanThirtyOneDays) {
    struct Case {
        int daysAgo;
        int level;
        bool dialog;
    };
    // The age must be more than 31 days: 32 is due and exactly 31 is not. Level 2 is refused
    // however old the stamp is, while 57 shows that any later level will do, not just tens.
    for (const Case c : {Case{32, 3, true}, Case{32, 4, true}, Case{32, 57, true},
                         Case{32, 2, false}, Case{31, 4, false}, Case{0, 5, false}}) {
        SCOPED_TRACE("days " + std::to_string(c.daysAgo) + ", level " + std::to_string(c.level));
        RequestedDaysAgo(c.daysAgo);
        EXPECT_EQ(review->CanShowInGameReviewPopup(c.level), c.dialog);
    }
    // A stamp that does not read as a number counts as never asked.
    PlayerPrefs::SetString(AppReviewManager::KEY_RateUSPopupShownTimeStamp, "soon");
    EXPECT_TRUE(review->CanShowInGameReviewPopup(3));
    // A stamp from the future (the clock was set back) is not due.
    RequestedDaysAgo(-40);
    EXPECT_FALSE(review->CanShowInGameReviewPopup(3));
}

TEST_F(ReviewPrompt, TheCustomPopupRule) {
    struct Case {
        int level;
        int last;  // the level it was last shown after; -1 never
        bool shown;
    };
    // Level 3 and the positive tens qualify, unless the popup was last shown for that same level.
    // Zero divides by ten as well, so it needs to be ruled out separately; 15 fails even though
    // nothing was shown before.
    for (const Case c : {Case{3, -1, true}, Case{3, 2, true}, Case{3, 3, false}, Case{10, 3, true},
                         Case{10, 10, false}, Case{20, 10, true}, Case{15, -1, false},
                         Case{2, -1, false}, Case{0, -1, false}, Case{-121, -1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", last " + std::to_string(c.last));
        PlayerPrefs::SetInt(AppReviewManager::KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO, c.last);
        EXPECT_EQ(review->CanShowCustomReviewPopup(c.level), c.shown);
    }
}

TEST_F(ReviewPrompt, TheTimestampIsWholeUtcSecondsAndDoesNotWrapIn2038) {
    SetNow("2040-06-01 12:00:00");
    review->ShowReviewPopup(3);
    // Read without running a frame: the stamp is written when the request is made, not when it
    // finishes.
    const std::string stamp = StoredStamp();
    // A signed 32-bit count ends at 2147483647, in January 2038; June 2040 is about 2.22 billion
    // seconds, so a narrowed value would fail here.
    EXPECT_GT(std::stoll(stamp), int64_t{1} << 31);
    EXPECT_EQ(stamp, std::to_string(AppReviewManager::UtcNowSeconds()));
    EXPECT_FALSE(review->CanShowInGameReviewPopup(3));
    // 32 days and one second after the request, past the limit of 31.
    SetNow("2040-07-03 12:00:01");
    EXPECT_TRUE(review->CanShowInGameReviewPopup(3));
}

TEST_F(ReviewPrompt, AFailedRequestLaunchesNothing) {
    // Set before the win so that the request itself comes back with the error. The launch is a
    // second step that only follows a request without one.
    store->error = 7;
    Win(3);
    EXPECT_EQ(store->requests, 1);
    EXPECT_EQ(store->launches, 0);
    EXPECT_TRUE(Logged("11-11  ||  7"));
}

TEST_F(ReviewPrompt, TheCustomPopupComesInFrontOfEveryCanvas) {
    GameObject::Create("Menus")->AddComponent<Canvas>()->SetSortingOrder(70);
    review->ShowCustomReviewPopup(10);
    // One above the highest order found, here 70 + 1.
    EXPECT_EQ(review->GetComponent<Canvas>()->sortingOrder(), 71);
    review->closeCustomReviewButton->onClick.Invoke();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(store->openedPages.empty());
}

TEST_F(ReviewPrompt, RateUsShowsOnTheFourthAndEighthCallUntilRated) {
    RateUsManager* rate = RateUsManager::instance.get();
    ASSERT_NE(rate, nullptr);
    // The default of 99 tells a stored zero from a missing key: the counter must already have been
    // written at startup.
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsManager::RATE_US_POPUP, 99), 0);
    std::vector<int> shownOn;
    for (int call = 1; call <= 9; ++call) {
        rate->showPopup();
        if (rate->isPopupOn()) shownOn.push_back(call);
        // Closed after each call, so that isPopupOn speaks for that call and not for an earlier
        // one.
        rate->closePopup();
    }
    EXPECT_EQ(shownOn, (std::vector<int>{4, 8}));

    rate->rateUsButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsManager::RATE_US_POPUP), -1);
    EXPECT_EQ(store->openedPages, (std::vector<std::string>{"https://store.example/rate"}));
    // Eight calls cover both turns, 4 and 8, on which an unrated counter would have shown the
    // popup. The -1 left by rating must also survive them uncounted.
    for (int call = 0; call < 8; ++call) rate->showPopup();
    EXPECT_FALSE(rate->isPopupOn());
    EXPECT_EQ(PlayerPrefs::GetInt(RateUsManager::RATE_US_POPUP), -1);
}

TEST_F(ReviewPrompt, RateUsIntervals) {
    RateUsManager* rate = RateUsManager::instance.get();
    struct Case {
        int interval;
        std::vector<int> shownOn;  // of the first six calls
    };
    // With -1 the first call is skipped and each later one shows the popup, 0 never shows it, and
    // 2 shows it on every second call.
    for (const Case& c : {Case{-1, {2, 3, 4, 5, 6}}, Case{0, {}}, Case{2, {2, 4, 6}}}) {
        SCOPED_TRACE(c.interval);
        // The counter lives in the preferences and would otherwise carry over from the case
        // before.
        PlayerPrefs::SetInt(RateUsManager::RATE_US_POPUP, 0);
        rate->popupShowInterval = c.interval;
        std::vector<int> shownOn;
        for (int call = 1; call <= 6; ++call) {
            rate->showPopup();
            if (rate->isPopupOn()) shownOn.push_back(call);
            rate->closePopup();
        }
        EXPECT_EQ(shownOn, c.shownOn);
    }
}

}  // namespace
}  // namespace ark::test
