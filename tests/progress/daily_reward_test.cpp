// The daily reward: offered on the first visit, once a calendar day after a claim, never to a
// clock set back before the claim's day, and not on the day its stored day is found unreadable.
#include "progress/daily_reward.h"

#include "platform/crash_reports.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <string>

namespace ark::test {
namespace {

// Each test plays out visits to the map at chosen moments. A visit pins the clock and builds a new
// offer object, while the store carries the day of the last claim from one visit to the next. The
// clock and the crash reports are global, so they are put back at the end.
class DailyRewardTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        CrashReports::Reset();
        // The flag is class-wide and selects the waiting time before the automatic check. Without
        // the reset, a test's first map could be treated as a later one.
        DailyRewardOffer::mapShownBefore = false;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerPrefs::Close();
        WallClock::UseDeviceClock();
        CrashReports::Reset();
    }
    /// The map's offer, checked by hand unless `onStart`.
    DailyRewardOffer* Visit(const char* now, bool onStart = false) {
        // The parsed value is dereferenced unchecked, so the text has to be a valid date and time
        // in the form the tests use.
        WallClock::Pin(*DateTime::Parse(now));
        GameObject* canvas = GameObject::Create("CanvasMenu");
        auto* offer = canvas->AddComponent<DailyRewardOffer>();
        // With the automatic check off, the test decides when to check, and no frame has to run.
        offer->checkOnStart = onStart;
        offer->DailyReward = GameObject::Create("DailyReward");
        offer->DailyReward->SetActive(false);
        offer->rewardText = GameObject::Create("RewardText")->AddComponent<Text>();
        offer->coinsCount = GameObject::Create("Coins")->AddComponent<Text>();
        return offer;
    }
    // Makes a full visit without claiming, so a readable stored day stays as it was. Also checks
    // that the returned answer agrees with what is on screen.
    bool Offered(const char* now) {
        DailyRewardOffer* offer = Visit(now);
        const bool shown = offer->CheckForDailyReward();
        EXPECT_EQ(shown, offer->DailyReward->activeSelf());
        return shown;
    }
    void ClaimOn(const char* now) {
        DailyRewardOffer* offer = Visit(now);
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, with the
        // claim not made.
        ASSERT_TRUE(offer->CheckForDailyReward()) << now;
        offer->Claim();
    }
};

TEST_F(DailyRewardTest, TheFirstVisitOffersCoinsAndTheClaimKeepsThem) {
    DailyRewardOffer* offer = Visit("2026-12-24 09:00:00");
    PlayerPrefs::SetInt("Coins", 40);
    ASSERT_TRUE(offer->CheckForDailyReward());
    const auto& table = DailyRewardOffer::kRewards;
    // The amount is not fixed, so the test accepts any entry of the table and bases the later sums
    // on the one that was drawn.
    EXPECT_NE(std::find(table.begin(), table.end(), offer->_reward), table.end());
    EXPECT_EQ(offer->rewardText->text, std::to_string(offer->_reward) + " coins.");
    offer->Claim();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 40 + offer->_reward);
    EXPECT_EQ(offer->coinsCount->text, std::to_string(40 + offer->_reward));
    // The hour is dropped: a claim at 09:00 is stored as midnight of the same day.
    EXPECT_FALSE(offer->DailyReward->activeSelf());
    EXPECT_EQ(DailyRewardOffer::ParseDayText(PlayerPrefs::GetString("DateSaved")),
              (DateTime{2026, 12, 24, 0, 0, 0}));
}

TEST_F(DailyRewardTest, OnceACalendarDayAndNotForAClockSetBack) {
    ClaimOn("2026-12-24 09:00:00");
    EXPECT_FALSE(Offered("2026-12-24 23:59:59"));
    // Only the date counts, not 24 hours. This is about 15 hours after the claim, yet it is a new
    // day.
    EXPECT_TRUE(Offered("2026-12-25 00:00:01"));

    ClaimOn("2026-12-25 10:00:00");
    // The first time lies on the day before the claim, as after setting the clock back. The second
    // is later on the claim's own day. Neither may offer again.
    for (const char* earlier : {"2026-12-24 12:00:00", "2026-12-25 23:00:00"})
        EXPECT_FALSE(Offered(earlier)) << earlier;
    // 22 hours after the claim at 10:00, and on the next date, so the offer is back. A longer gap
    // works the same way, also across the year's end.
    EXPECT_TRUE(Offered("2026-12-26 08:00:00"));
    EXPECT_TRUE(Offered("2027-01-01 00:00:00"));
}

TEST_F(DailyRewardTest, AnUnreadableDayIsReportedAndHoldsTheOfferBackForThatDayOnly) {
    // The samples fail in different ways: a word, nothing at all, a fraction, a negative number
    // (minus one day in ticks), digits followed by a letter, and a number too large for 64 bits.
    for (const char* stored : {"tomorrow", "", "12.5", "-864000000000", "639000000000000000x",
                               "99999999999999999999999"}) {
        PlayerPrefs::SetString("DateSaved", stored);
        // Taken anew in each pass because the reports pile up over the loop. Exactly one may be
        // added per damaged value.
        const size_t reports = CrashReports::NonFatalCount();
        EXPECT_FALSE(Offered("2026-12-24 09:00:00")) << stored;
        EXPECT_EQ(CrashReports::NonFatalCount(), reports + 1) << stored;
        const auto lines = CrashReports::LogLines();
        EXPECT_NE(lines.back().find(
                      "MenuManager.CheckForDailyReward() exception in gameobject CanvasMenu: "),
                  std::string::npos);
        // Today's day replaces the damaged one: nothing more today, the offer again tomorrow.
        EXPECT_FALSE(Offered("2026-12-24 23:00:00")) << stored;
        EXPECT_TRUE(Offered("2026-12-25 08:00:00")) << stored;
    }
}

// A tick is 100 nanoseconds and counting starts at midnight of 1 January of year 1, so noon on
// that first day still gives 0. The second date lies 739973 whole days later, and 739973 x
// 864000000000 is the stored number.
TEST_F(DailyRewardTest, TheDayIsStoredAsTicksOfItsMidnight) {
    EXPECT_EQ(DailyRewardOffer::DayText({1, 1, 1, 12, 0, 0}), "0");
    EXPECT_EQ(DailyRewardOffer::DayText({2026, 12, 24, 18, 30, 5}), "639336672000000000");
    EXPECT_EQ(DailyRewardOffer::ParseDayText("639336672000000000"), (DateTime{2026, 12, 24}));
}

TEST_F(DailyRewardTest, TheCheckWaitsForTheEndOfTheMapsStartUpShow) {
    // The first pass uses the longer-standing flag reset of set-up, so it counts as the first map.
    // The second relies on the first having run, which is why the order of the two waits matters.
    for (float wait : {DailyRewardOffer::kFirstMapWait, DailyRewardOffer::kLaterMapWait}) {
        DailyRewardOffer* offer = Visit("2026-12-24 09:00:00", true);
        // The engine runs 60 frames a second here. Checking two frames before the wait is over and
        // two after it leaves room for rounding in the summed frame times.
        const int frames = static_cast<int>(wait * 60);
        Frames(frames - 2);
        EXPECT_FALSE(offer->DailyReward->activeSelf()) << wait;
        Frames(4);
        EXPECT_TRUE(offer->DailyReward->activeSelf()) << wait;
        // The old offer is removed before the next pass so that only one is waiting. It was never
        // claimed, so the same day can offer again.
        Destroy(&offer->gameObject());
    }
}

}  // namespace
}  // namespace ark::test
