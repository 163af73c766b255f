// Analytics: a connect on start and on every resume, the four named events when the player
// asks, all as JSON lines on the player's machine; a malformed key or the switch turns it off.
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/json.h"
#include "screens/animation_manager.h"
#include "services/attribution_manager.h"
#include "services_fixture.h"
#include "tests/platform/scratch_dir.h"

#include <fstream>

namespace ark::test {
namespace {

using Call = RecordingAnalytics::Call;

// Drives AttributionManager on top of the shared fixture, whose recorder notes each call as a pair
// of kind and name. The tests compare whole lists, so an extra call fails them just as a missing
// one does.
class Analytics : public ServicesFixture {
  protected:
    AttributionManager* StartGame() {
        auto* m = GameObject::Create("AttributionManager")->AddComponent<AttributionManager>();
        // The start connect belongs to the manager's first frame, so it is already recorded when
        // this returns.
        Frames(1);
        return m;
    }
};

TEST_F(Analytics, ConnectOnStartAndResumeAndEachEventWhenAsked) {
    StartGame();
    // Going into the background records nothing; only the return, with false, adds the "resume"
    // connect.
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    AttributionManager::CustomEvent(AttributionManager::EventType::ShopOpen);
    AttributionManager::CustomEvent(AttributionManager::EventType::BundlePurchase);
    AttributionManager::CustomEvent(AttributionManager::EventType::ContinueMatch);
    AttributionManager::CustomEvent(AttributionManager::EventType::Get25Coins);
    // The value 4 matches none of the four named events and must be dropped without a record.
    AttributionManager::CustomEvent(static_cast<AttributionManager::EventType>(4));
    EXPECT_EQ(analytics->calls, (std::vector<Call>{{"connect", "start"},
                                                   {"connect", "resume"},
                                                   {"event", "SHOP_OPEN"},
                                                   {"event", "BUNDLE_PURCHASE"},
                                                   {"event", "CONTINUE_MATCH_WITH_REWARDED_AD"},
                                                   {"event", "GET_25_EXTRA_COINS_AD"}}));
}

TEST_F(Analytics, OpeningTheShopPanelRecordsTheShopEventAndOtherPanelsNothing) {
    GameObject* button = GameObject::Create("Button");
    auto* menus = button->AddComponent<AnimationManager>();
    // Only the first name stands for the shop. "ShopMenu" is there to show that a name merely
    // containing "Shop" is not enough.
    for (const char* name : {"MenuCurrencyShop", "MenuPause", "ShopMenu"}) {
        GameObject* panel = GameObject::Create(name);
        panel->SetActive(false);
        menus->ShowMenu(panel);
        EXPECT_TRUE(panel->activeSelf()) << name;
    }
    // No manager was started, so there is no connect in the list, yet the event arrives:
    // CustomEvent is static and works without one.
    EXPECT_EQ(analytics->calls, (std::vector<Call>{{"event", "SHOP_OPEN"}}));
}

TEST_F(Analytics, ASecondManagerGoesAndConnectsNothing) {
    AttributionManager* first = StartGame();
    StartGame();
    // One more frame gives the second manager time to go before the instance is checked.
    Frames(1);
    EXPECT_EQ(AttributionManager::Instance(), first);
    EXPECT_EQ(analytics->calls, (std::vector<Call>{{"connect", "start"}}));
}

TEST_F(Analytics, AMalformedKeyTurnsAnalyticsOffWithOneWarning) {
    // Two keys have the wrong length, 31 and 33 characters. The last three have the right 32 and
    // fall on a character: lower case, a dash, and a byte outside ASCII. What remains acceptable
    // is 32 capitals and digits.
    for (const char* key :
         {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456",
          "abcdefghijklmnopqrstuvwxyz012345", "ABCDEFGHIJKLMNOP-RSTUVWXYZ012345",
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\xc3"}) {
        SCOPED_TRACE(key);
        // Each pass starts from nothing: the old manager goes with the engine, and the collected
        // log lines are emptied so that the single warning expected below belongs to this key
        // alone.
        engine().Reset();
        lines.clear();
        analytics->calls.clear();
        ServiceSettings settings = ServiceSettings::Get();
        settings.attributionApiKey = key;
        ServiceSettings::Use(settings);
        // The key is a static member and outlives the engine reset, so without this a value from
        // an earlier pass could remain.
        AttributionManager::API_KEY.clear();
        auto fresh = std::make_unique<RecordingAnalytics>();
        // The pointer is taken before ownership moves to the service holder; afterwards `fresh` is
        // empty.
        analytics = fresh.get();
        AnalyticsService::Use(std::move(fresh));

        StartGame();
        engine().SendApplicationPause(false);
        AttributionManager::CustomEvent(AttributionManager::EventType::ShopOpen);
        EXPECT_TRUE(analytics->calls.empty());
        // Start, resume and event were all tried, but only one warning may come of it.
        EXPECT_EQ(CountLines(log::Level::Warning, "analytics is off"), 1);
        // An empty text is found at position 0 of every line, so this check only makes sense for a
        // key with characters in it. A rejected key must not be quoted in the log.
        if (*key) {
            for (const auto& line : lines) EXPECT_EQ(line.second.find(key), std::string::npos);
        }
    }
}

TEST_F(Analytics, SwitchedOffNothingIsRecorded) {
    ServiceSettings::SetAnalyticsOn(false);
    StartGame();
    AttributionManager::CustomEvent(AttributionManager::EventType::ShopOpen);
    EXPECT_TRUE(analytics->calls.empty());
    // Switching analytics off is a choice and not a mistake, so unlike a malformed key it gives no
    // warning.
    EXPECT_EQ(CountLines(log::Level::Warning, "analytics"), 0);
}

TEST(JsonlAnalytics, OneJsonLinePerCallWithTimeKindAndNameAndNoKey) {
    ark_test::ScratchDir dir("analytics");
    WallClock::Pin(*DateTime::Parse("2026-03-05 09:00:00"));
    JsonlAnalytics file(dir.path() / JsonlAnalytics::kFile);
    file.Connect("start");
    file.SendEvent("SHOP_OPEN");
    // The quotes and the line break must be escaped in the file: a raw line break would split this
    // record in two, and neither half would parse.
    file.SendEvent("a \"quoted\"\nname");
    // Restored before the first ASSERT, which would leave the test early and keep the clock pinned
    // for later ones.
    WallClock::UseDeviceClock();

    // The writer is still open here, so each call must have put its line in the file by the time
    // it returned.
    std::ifstream in(dir.path() / JsonlAnalytics::kFile);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        const json::ParseResult parsed = json::Parse(line);
        ASSERT_TRUE(parsed) << line;
        // Exactly three fields leave no room for a key or anything else beside time, kind and
        // name.
        ASSERT_EQ(parsed.value.AsObject()->size(), 3u) << line;
        rows.push_back({*parsed.value.Find("time")->AsString(),
                        *parsed.value.Find("kind")->AsString(),
                        *parsed.value.Find("name")->AsString()});
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"2026-03-05 09:00:00", "connect", "start"},
                        {"2026-03-05 09:00:00", "event", "SHOP_OPEN"},
                        {"2026-03-05 09:00:00", "event", "a \"quoted\"\nname"}}));
}

}  // namespace
}  // namespace ark::test
