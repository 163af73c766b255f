// The house advertisement service behaves like a network: loads take a moment and may fail,
// cards close only when allowed, rewards come only for a card watched to the end, and a
// destroyed advertisement raises nothing.
#include "services/local_ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ark::test {
namespace {

using ads::AdFormat;
using ads::AdObject;
using ads::LocalAdConfig;
using ads::LocalAdService;

// The tests drive a LocalAdService by hand: they create an advertisement, attach a Recorder, call
// Load or Show, move time on with Tick and compare the recorded events in order. Tick(0) delivers
// what is pending without letting any time pass. The callbacks capture the Recorder's address, so
// it must stay where it is, neither copied nor moved, while its advertisement can still raise
// events.
struct Recorder {
    std::vector<std::string> events;
    void Attach(AdObject& ad) {
        ad.events.loaded = [this] { events.push_back("loaded"); };
        ad.events.failedToLoad = [this](const std::string&) { events.push_back("failedToLoad"); };
        ad.events.failedToShow = [this](const std::string&) { events.push_back("failedToShow"); };
        ad.events.closed = [this] { events.push_back("closed"); };
        ad.events.userEarnedReward = [this] { events.push_back("reward"); };
    }
};

// Runs whole ticks of 0.1 s until t reaches the target, so a span between steps is rounded up:
// 0.75 gives eight ticks. Rounding in t can add one more: ten additions of 0.1 stay just below
// 1.0, so 1.0 gives eleven. Checks need some slack around a deadline.
void Advance(LocalAdService& service, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) service.Tick(0.1);
}

TEST(LocalAdServiceTest, LoadsTakeTheirTimeAndFailOrSlowAsSet) {
    struct Case {
        LocalAdConfig::Mode mode;
        double seconds;
        const char* event;
    };
    for (const Case c : {Case{LocalAdConfig::Mode::Normal, 1.0, "loaded"},
                         Case{LocalAdConfig::Mode::Slow, 8.0, "loaded"},
                         Case{LocalAdConfig::Mode::Fail, 1.0, "failedToLoad"}}) {
        SCOPED_TRACE(c.event + std::to_string(c.seconds));
        LocalAdService service({c.mode, 1.0, 8.0, 3.0, 5.0});
        bool ready = false;
        service.Initialize([&](const std::string&) { ready = true; });
        EXPECT_FALSE(ready) << "reported on the next tick, never inside the call";
        service.Tick(0);
        EXPECT_TRUE(ready);
        auto ad = service.Create(AdFormat::Rewarded, "unit");
        Recorder r;
        r.Attach(*ad);
        ad->Load();
        // Stops short of the deadline and then passes it: for 1.0 s the ticks add up to about 0.8
        // and then 1.3, for 8.0 s to about 7.8 and then 8.3.
        Advance(service, c.seconds - 0.25);
        EXPECT_TRUE(r.events.empty());
        Advance(service, 0.5);
        EXPECT_EQ(r.events, std::vector<std::string>{c.event});
        EXPECT_EQ(ad->IsLoaded(), c.mode != LocalAdConfig::Mode::Fail);
    }
}

TEST(LocalAdServiceTest, ARewardedCardEarnsOnlyWhenWatchedToTheEnd) {
    // One time on each side of the five seconds that earn the reward. Both cards are closed the
    // same way, so the watched time alone decides.
    for (double watched : {2.0, 5.2}) {
        LocalAdService service({});
        auto ad = service.Create(AdFormat::Rewarded, "unit");
        Recorder r;
        r.Attach(*ad);
        ad->Load();
        Advance(service, 1.2);
        ad->Show();
        ASSERT_TRUE(service.ShownCard());
        EXPECT_TRUE(service.ShownCard()->canClose) << "a rewarded card may be left at any time";
        Advance(service, watched);
        service.CloseCard();
        service.Tick(0);
        EXPECT_FALSE(service.ShownCard());
        // The reward has to come before the close, since the whole list is compared in order.
        const std::vector<std::string> expected =
            watched >= 5 ? std::vector<std::string>{"loaded", "reward", "closed"}
                         : std::vector<std::string>{"loaded", "closed"};
        EXPECT_EQ(r.events, expected) << "watched " << watched << " s";
        EXPECT_FALSE(ad->IsLoaded()) << "a shown advertisement is used up";
    }
}

TEST(LocalAdServiceTest, AnInterstitialClosesAfterItsCountdownAndShowingNothingFails) {
    LocalAdService service({});
    auto ad = service.Create(AdFormat::Interstitial, "unit");
    Recorder r;
    r.Attach(*ad);
    // Nothing is loaded yet, so this must fail, and the same object must still load and show
    // afterwards.
    ad->Show();
    service.Tick(0);
    EXPECT_EQ(r.events, std::vector<std::string>{"failedToShow"});
    ad->Load();
    Advance(service, 1.2);
    ad->Show();
    Advance(service, 1.0);
    // Too early: the request to close is dropped, not kept for later, so a second CloseCard is
    // needed once the countdown has run out.
    service.CloseCard();
    service.Tick(0);
    EXPECT_TRUE(service.ShownCard()) << "the close button is not there yet";
    Advance(service, 2.2);
    service.CloseCard();
    service.Tick(0);
    EXPECT_FALSE(service.ShownCard());
    EXPECT_EQ(r.events.back(), "closed");
}

TEST(LocalAdServiceTest, ADestroyedAdvertisementRaisesNothing) {
    LocalAdService service({});
    // Declared outside the block so that it outlives the advertisement; an event raised late would
    // still land in a live list and be seen.
    Recorder r;
    {
        auto ad = service.Create(AdFormat::Banner, "unit");
        r.Attach(*ad);
        ad->Load();
        // Ten ticks leave the load still pending; the single tick after Show completes it.
        Advance(service, 0.95);
        ad->Show();
        EXPECT_FALSE(service.BannerShown()) << "the strip waits for its load";
        service.Tick(0.1);
        EXPECT_TRUE(service.BannerShown());
        ad->Hide();
        EXPECT_FALSE(service.BannerShown());
        // Loading after Destroy must do nothing: a second "loaded" would appear in the list at the
        // end.
        ad->Destroy();
        ad->Load();
        Advance(service, 2);
        auto other = service.Create(AdFormat::Interstitial, "unit");
        other->Show();  // its failure is pending when it goes
    }
    // Both advertisements are gone by now, so this tick has to get past the failure still pending
    // for one of them.
    service.Tick(0.1);
    EXPECT_EQ(r.events, std::vector<std::string>{"loaded"});
}

}  // namespace
}  // namespace ark::test
