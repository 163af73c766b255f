// The coin offers after a failed round and their pacing, the shops' reward popups, the map's
// coins-for-an-advertisement popup and the advertisement-event counts.
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/bundles_screen_manager.h"
#include "progress/init_script.h"
#include "progress/reward_popups.h"
#include "round/game_event.h"
#include "services/ad_manager.h"
#include "services/ads_events.h"
#include "services/recording_ad_service.h"
#include "support/engine_fixture.h"

#include <vector>

namespace ark::test {
namespace {

// Gives each test an empty in-memory store and an offers screen wired by hand, with extra balls at
// 150 coins and the booster bundle at 400. The offers and the currency shop start hidden, so
// finding one active means the tested call opened it. Tear-down stops the engine before closing
// the store, so that whatever saves while it is being removed still finds the store open.
class CoinOffersTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        offers = GameObject::Create("BundlesScreen")->AddComponent<BundlesScreenManager>();
        offers->extraBallsCost = 150;
        offers->ballBoosterCost = 400;
        offers->screen = GameObject::Create("Offers");
        offers->screen->SetActive(false);
        offers->ShopMenu = GameObject::Create("MenuCurrencyShop");
        offers->ShopMenu->SetActive(false);
        offers->moneyText = GameObject::Create("Money")->AddComponent<Text>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerPrefs::Close();
    }
    BundlesScreenManager* offers = nullptr;
};

// Each call of canShowSuperiorBundle counts as one failed menu, so asking is not free of effect.
// With interval 3 the calls 3, 6 and 9 answer true. Zero switches the offers off, and -1 behaves
// like 1.
TEST_F(CoinOffersTest, TheOffersComeWithEveryIntervalthFailedMenu) {
    struct Case {
        int interval;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {3, {false, false, true, false, false, true, false, false, true}},
        {1, {true, true, true}},
        {0, {false, false, false}},
        {-1, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Dropping the counter starts each case from zero. It also means that the 3 checked after
        // the loop comes from the last case's three calls alone.
        PlayerPrefs::DeleteKey("SUPERIOR_BUNDLE");
        offers->superiorBundleInterval = c.interval;
        std::vector<bool> shown;
        for (size_t i = 0; i < c.shown.size(); ++i)
            shown.push_back(offers->canShowSuperiorBundle());
        EXPECT_EQ(shown, c.shown) << "interval " << c.interval;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("SUPERIOR_BUNDLE"), 3) << "counted over the installation";
}

// The cheaper offer decides: 149 coins buy neither, while 150 just cover the extra balls. With
// showIfNotEnoughCoins set, the balance does not matter and the screen opens even at 0.
TEST_F(CoinOffersTest, TheScreenShowsUnlessNeitherOfferIsAffordableAndThatIsOff) {
    struct Case {
        bool showIfNotEnough;
        int coins;
        bool shown;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, 149, false}, Case{false, 150, true},
                         Case{false, 5000, true}}) {
        // Hidden again before each case, since a refused show would otherwise be judged by the
        // screen the case before it left open.
        offers->screen->SetActive(false);
        offers->showIfNotEnoughCoins = c.showIfNotEnough;
        PlayerPrefs::SetInt("Coins", c.coins);
        BundlesScreenManager::ShowScreen();
        EXPECT_EQ(offers->screen->activeSelf(), c.shown) << c.coins;
    }
    // The text is the balance of the last case, 5000, written with its separator.
    EXPECT_EQ(offers->moneyText->text, "5,000");
}

TEST_F(CoinOffersTest, TheBoosterBundleRaisesEveryBoosterAndTooFewCoinsOpenTheShop) {
    // One coin short of the bundle's 400, the closest balance that still has to be refused.
    PlayerPrefs::SetInt("Coins", 399);
    // Showing the screen takes in the stored balance, which the purchase is then measured against,
    // so it comes before the buy call.
    offers->showScreen();
    offers->buyBallBoosterBundle();
    EXPECT_TRUE(offers->ShopMenu->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 399) << "the balance never changes";
    // Nothing has been stored for the boosters yet, so this 3 is the default that Count reports
    // and the refused purchase has left it alone.
    for (int id = 0; id < Boosters::kCount; ++id) EXPECT_EQ(Boosters::Count(id), 3);

    // Coins bought in the currency shop count once it closes.
    PlayerPrefs::SetInt("Coins", 1000);
    offers->ShopMenu->SetActive(false);
    // The new balance is noticed while frames run after the shop has closed. Writing the
    // preference alone does not update the screen's own coins.
    Frames(2);
    EXPECT_EQ(offers->coins, 1000);
    // Now 1000 - 400 = 600 coins remain. Each booster goes from its default 3 to a stored 4, so
    // the loop can read the keys directly.
    offers->buyBallBoosterBundle();
    for (int id = 0; id < Boosters::kCount; ++id)
        EXPECT_EQ(PlayerPrefs::GetInt(Boosters::Key(id)), 4) << "from the implicit 3";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 600);
    EXPECT_EQ(offers->moneyText->text, "600");
}

// Buying extra balls takes 150 of the 200 coins, raises the limit from 0 to 3 and moves the state
// on from GameOver to WaitAfterClose, closing both the failed menu and the offers on the way.
TEST_F(CoinOffersTest, ExtraBallsContinueTheFailedRound) {
    auto* state = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    state->GameStatus(GameState::GameOver);
    // No pointer to this menu is handed to the offers, so the purchase has to find it by itself in
    // order to close it.
    GameObject* failed = GameObject::Create("MenuFailed");
    LevelData::LimitAmount(0);
    PlayerPrefs::SetInt("Coins", 200);
    offers->showScreen();
    offers->buyExtraBalls();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 50);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 3);
    EXPECT_EQ(GameEvent::Current(), GameState::WaitAfterClose);
    EXPECT_FALSE(failed->activeSelf());
    EXPECT_FALSE(offers->screen->activeSelf());
}

// Groups of three are counted from the right and the minus sign stays outside them, so -4500 has
// one separator and 999 has none.
TEST_F(CoinOffersTest, TheNumbersShowWithThousandsSeparators) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(BundlesScreenManager::FormatN0(value), text);
}

TEST_F(CoinOffersTest, TheRewardPopupsAndTheMapsAdvertisementOffer) {
    auto* settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
    // The cap has to be known before lives are restored: GetLifes below fills them from 1 up to
    // this 5.
    settings->CapOfLife = 5;
    auto* player = GameObject::Create("MainCamera")->AddComponent<InitScriptName::InitScript>();
    player->SetGems(3);
    InitScriptName::InitScript::Lifes = 1;
    GameObject* popup = GameObject::Create("RewardPopup");
    auto* icon = popup->AddComponent<RewardIcon>();
    // Sprites and captions are parallel lists, with the gems entry first and the lives entry
    // second. Reordering one without the other would pair a picture with the wrong words.
    icon->sprites = {"ui_coin", "ui_heart"};
    icon->strings = {"Gems!", "Lives!"};
    icon->icon = GameObject::Create("Icon")->AddComponent<UiImage>();
    icon->text = GameObject::Create("Caption")->AddComponent<Text>();
    popup->SetActive(false);
    auto* video = GameObject::Create("Shop")->AddComponent<RewardedVideo>();
    video->RewardPopup = popup;
    // The panel to close is the component's own object, so the component switches itself off when
    // the reward is given. GetLifes is still called on it afterwards and has to work while it is
    // inactive.
    video->shopPanel = &video->gameObject();
    // 3 + 10 = 13 gems. Despite the method's name, the stored coins are not what grows here.
    video->GetCoins(10);
    EXPECT_EQ(InitScriptName::InitScript::Gems, 13) << "the currency shop's reward is gems";
    EXPECT_EQ(icon->text->text, "Gems!");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(video->gameObject().activeSelf());
    video->GetLifes();
    EXPECT_EQ(InitScriptName::InitScript::Lifes, 5);
    EXPECT_EQ(icon->icon->sprite, "ui_heart");

    // The map's popup only while a rewarded advertisement is ready.
    ads::RecordingAdService* recording = nullptr;
    // The factory has to be in place before the manager starts, since the manager builds its
    // service through it. The manager takes ownership of the service, and the raw pointer is kept
    // only so the test can raise events on it.
    AdManager::serviceFactory = [&] {
        auto s = std::make_unique<ads::RecordingAdService>();
        recording = s.get();
        return s;
    };
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    // The frame lets the manager start and call the factory. Until then recording is null.
    Frames(1);
    recording->RaiseReady();
    // The case without an advertisement comes first, because once the loaded event has been raised
    // the advertisement stays ready. Each pass needs a new StartupAdPopup, since the decision is
    // made when the component starts.
    for (bool ready : {false, true}) {
        if (ready) recording->Find(ads::AdFormat::Rewarded)->RaiseLoaded();
        auto* startup = GameObject::Create("Startup")->AddComponent<StartupAdPopup>();
        startup->RedeemCoinsPopup = GameObject::Create("RedeemCoinsPopup");
        Frames(1);
        // The popup is created active, so the first pass proves that it is actively hidden and not
        // merely left alone.
        EXPECT_EQ(startup->RedeemCoinsPopup->activeSelf(), ready);
    }
    // The factory is static and its lambda refers to a local of this test, so it is cleared before
    // that local goes out of scope.
    AdManager::serviceFactory = nullptr;
}

// Only the second entry matches: WinMenu is entered once and its count is 1. The other two stay at
// 0 although Pause is entered twice, so a state change has to match an entry to be counted.
TEST_F(CoinOffersTest, StateChangesAreCountedAgainstTheAdvertisementEvents) {
    auto* settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
    settings->adsEvents = {{5, 0, 3, 0}, {11, 1, 2, 0}, {5, 1, 1, 0}};
    GameObject::Create("AdsEvents")->AddComponent<AdsEvents>();
    auto* state = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    state->GameStatus(GameState::Pause);
    state->GameStatus(GameState::WinMenu);
    state->GameStatus(GameState::Pause);
    EXPECT_EQ(settings->adsEvents[0].calls, 0);
    EXPECT_EQ(settings->adsEvents[1].calls, 1);
    EXPECT_EQ(settings->adsEvents[2].calls, 0);
}

}  // namespace
}  // namespace ark::test
