// The round's menus in the game scene: pause and resume, the failed menu and the continue
// offer, the win menu, the shops, the switches, the tutorial pages and the confirmation of a
// boost, driven through their buttons as a player would.
#include "ball/ball.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/scratch_dir.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "progress/bundles_screen_manager.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/scene_registry.h"
#include "scenes/sound/sound_base.h"
#include "screens/animation_manager.h"
#include "screens/colour_symbol.h"
#include "screens/counter.h"
#include "screens/menu_manager.h"
#include "screens/panel_parts.h"
#include "screens/round_panels.h"
#include "screens/tutorial.h"
#include "services/ad_manager.h"
#include "services/recording_ad_service.h"
#include "support/engine_fixture.h"
#include "support/round_start.h"

#include <string>
#include <vector>

namespace ark::test {
namespace {

using InitScriptName::InitScript;

// Loads the game scene on level 4 and works its menus by pressing buttons, found by their path
// under the canvas. A click is a pointer press and release at the button's centre, so a panel
// lying on top receives it instead. After each step the tests compare the visible panels, the
// round's state, the preferences and the clips started. Lose and ContinueForGems together make one
// full trip out of the round and back, which several tests repeat. Panels need frames to open and
// close, so a check of what is shown usually follows Settle or UntilState.
class MenusTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A file rather than memory, because the restart test closes the store and reads it back.
        PlayerPrefs::Open(scratch.path() / "prefs.sqlite");
        AudioMixer::Reset();
        Start(4, true);
        // Hooked after the round has started, so `played` holds none of the sounds of the start.
        AudioSource::onOneShot = [this](const AudioSource&, std::string_view clip) {
            played.emplace_back(clip);
        };
    }
    void TearDown() override {
        // The hook captures this fixture and goes first, before the engine's objects are taken
        // down.
        AudioSource::onOneShot = nullptr;
        EngineFixture::TearDown();
        LevelData::ResetState();
        GameEvent::OnStatus.Clear();
        RoundPanels::autoStart = false;
        PlayerPrefs::Close();
        AudioMixer::Reset();
    }
    /// Loads the game scene on `level` and waits for the round to be ready.
    void Start(int level, bool autoStart) {
        ASSERT_TRUE(LoadRound(level, autoStart));
        // Without the automatic start a tutorial level waits for a press, so the caller chooses
        // which state to wait for.
        if (autoStart) UntilState(GameState::Playing);
    }
    // Runs frames until the state is reached or the limit runs out. A failed ASSERT leaves this
    // helper, not the test that called it.
    void UntilState(GameState state, int frames = 600) {
        for (int i = 0; i < frames && GameEvent::Current() != state; ++i) Frames(1);
        ASSERT_EQ(GameEvent::Current(), state);
    }
    // Gives null for an unknown path, but needs a Canvas in the scene.
    static GameObject* Child(const std::string& path) {
        Transform* found = Find("Canvas")->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    // The path must exist and carry a Text; nothing is checked here.
    static std::string TextOf(const std::string& path) {
        return Child(path)->GetComponent<Text>()->text;
    }
    // Asks for the whole chain of parents, so a child of a closed panel counts as hidden. So does
    // a path that does not exist.
    static bool Shown(const std::string& path) {
        const GameObject* object = Child(path);
        return object && object->activeInHierarchy();
    }
    // The button must be active, but it need not be the thing that gets hit: a test can click a
    // covered button to prove that nothing happens.
    void Click(const std::string& path) {
        GameObject* button = Child(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        const Rect r = button->GetComponent<RectTransform>()->screenRect();
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release need a frame each, or the input would not see them as two separate
        // steps.
        Input::FeedPointer(centre, true);
        Frames(1);
        Input::FeedPointer(centre, false);
        Frames(1);
    }
    /// Lets a panel's opening or closing animation end.
    void Settle() { Frames(30); }
    // Counts over everything since the hook was set or `played` was last cleared.
    int Count(const std::string& clip) const {
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    static InitScript& Player() { return *InitScript::Instance.get(); }
    // Sets both the player's count in memory and the stored one, as the tests compare both
    // afterwards.
    static void SetGems(int gems) {
        Player().Gems = gems;
        PlayerPrefs::SetInt("Gems", gems);
    }
    // Runs out of moves and waits for the round to reach the failed menu by itself. It leaves the
    // limit at 0, which is why the moves after a continue equal the moves bought.
    void Lose() {
        LevelData::LimitAmount(0);
        GameEvent::SetCurrent(GameState::OutOfMoves);
        UntilState(GameState::GameOver, 300);
        Settle();
    }
    /// From the failed menu back into the round, for gems (past the coin offers, if they came).
    void ContinueForGems() {
        // The offers lie over the failed menu and would take the next click.
        if (Shown("SuperiorBundle")) Click("SuperiorBundle/Panel/Close");
        Click("MenuFailed/Image/Buttons/Continue");
        Settle();
        // The player needs the price of 12 gems at this point; with fewer the shop opens and the
        // wait below fails.
        Click("PreFailedBanner/Image/Buttons/Play");
        UntilState(GameState::Playing, 90);
    }

    // A member, so it outlives TearDown, where the store inside it is closed.
    ark_test::ScratchDir scratch{"menus"};
    std::vector<std::string> played;
};

TEST_F(MenusTest, PauseAndResumeWithTheButtonOrEscape) {
    Click("PauseButton");
    EXPECT_EQ(GameEvent::Current(), GameState::Pause);
    Settle();
    ASSERT_TRUE(Shown("MenuPause"));
    EXPECT_EQ(Count("swish1"), 1) << "the opening swish";
    Click("MenuPause/Image/Buttons/Resume");
    // Resuming does not return to Playing at once: the round passes through WaitAfterClose while
    // the panel closes.
    EXPECT_EQ(GameEvent::Current(), GameState::WaitAfterClose);
    Settle();
    EXPECT_FALSE(Shown("MenuPause"));
    EXPECT_EQ(Count("swish2"), 1) << "the closing swish";
    EXPECT_GE(Count("click"), 2);
    UntilState(GameState::Playing, 90);

    // Escape closes the panel on top only: the settings over the pause menu first.
    Click("PauseButton");
    Settle();
    Click("MenuPause/Image/Buttons/Settings");
    Settle();
    ASSERT_TRUE(Shown("MenuSettings"));
    // One press, held for a frame and released. It has to close one panel and leave the one below.
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    Input::FeedKey(KeyCode::Escape, false);
    Settle();
    EXPECT_FALSE(Shown("MenuSettings"));
    EXPECT_TRUE(Shown("MenuPause"));
    EXPECT_EQ(GameEvent::Current(), GameState::Pause);
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    Input::FeedKey(KeyCode::Escape, false);
    Settle();
    EXPECT_FALSE(Shown("MenuPause"));
    UntilState(GameState::Playing, 90);

    // A shot being resolved cannot be paused: resuming would hand the round back too early.
    GameEvent::SetCurrent(GameState::BlockedGame);
    Click("PauseButton");
    EXPECT_EQ(GameEvent::Current(), GameState::BlockedGame);
    EXPECT_FALSE(Shown("MenuPause"));
}

// Goes through one lost round, a paid continue and a win, following the gems, the lives and the
// moves on the way.
TEST_F(MenusTest, LoseContinueForGemsAndWin) {
    // Read before losing, since the lost round takes a life.
    const int lives = Player().GetLife();
    SetGems(20);
    Lose();
    ASSERT_TRUE(Shown("MenuFailed"));
    EXPECT_FALSE(Shown("MenuFailed/Image/Buttons/Ads")) << "no advertisement service yet";
    EXPECT_EQ(Player().Lifes, lives - 1) << "the lost round's life";
    Click("MenuFailed/Image/Buttons/Continue");
    Settle();
    ASSERT_TRUE(Shown("PreFailedBanner"));
    EXPECT_EQ(TextOf("PreFailedBanner/Image/FailedExtraMoves"), "+5");
    EXPECT_EQ(TextOf("PreFailedBanner/Image/Buttons/Play/FailedCost"), "12");
    Click("PreFailedBanner/Image/Buttons/Play");
    // 20 gems less the price of 12 leave 8, in memory and in the store, and the limit goes from 0
    // to the 5 extra moves.
    EXPECT_EQ(Player().Gems, 8);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 8);
    EXPECT_EQ(LevelData::LimitAmount(), 5);
    Settle();
    EXPECT_FALSE(Shown("PreFailedBanner"));
    EXPECT_FALSE(Shown("MenuFailed"));
    UntilState(GameState::Playing, 90);

    // The win sequence is left to run to its menu by itself, hence the long limit of 1200 frames.
    GameEvent::SetCurrent(GameState::WinProccess);
    UntilState(GameState::WinMenu, 1200);
    Settle();
    ASSERT_TRUE(Shown("MenuComplete"));
    EXPECT_TRUE(Shown("MenuComplete/Image/Buttons/Next"));
    // Compared with the live score, as the win sequence may still add to it.
    EXPECT_EQ(TextOf("MenuComplete/Image/Score"), std::to_string(mainscript::Score()));
}

// Loses nine times in a row with an interval of 3, so the offers are due at openings 3, 6 and 9.
TEST_F(MenusTest, TheCoinOffersComeWithEveryThirdFailedMenuOpening) {
    BundlesScreenManager* offers = BundlesScreenManager::instance.get();
    ASSERT_NE(offers, nullptr);
    offers->superiorBundleInterval = 3;
    offers->showIfNotEnoughCoins = true;
    // Plenty for the eight continues paid in gems, 8 × 12 = 96. The sixth is paid in coins.
    SetGems(1000);
    std::vector<bool> shown;
    for (int opening = 1; opening <= 9; ++opening) {
        SCOPED_TRACE(opening);
        // Set before the loss, so the offers open with the right amount: 200 at the sixth opening
        // covers the purchase, 0 at the others does not.
        PlayerPrefs::SetInt("Coins", opening == 6 ? 200 : 0);
        Lose();
        ASSERT_TRUE(Shown("MenuFailed"));
        shown.push_back(Shown("SuperiorBundle"));
        if (opening == 3) {
            EXPECT_EQ(TextOf("SuperiorBundle/Panel/Money/Text"), "0");
            // Too few coins: the currency shop opens over the offers and closes again.
            Click("SuperiorBundle/Panel/ExtraBalls/Buy");
            Settle();
            ASSERT_TRUE(Shown("MenuCurrencyShop"));
            Click("MenuCurrencyShop/Image/Buttons/Close");
            Settle();
            EXPECT_FALSE(Shown("MenuCurrencyShop")) << "the shop lies over the offers";
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
        }
        if (opening == 6) {
            // The 3 more balls for coins continue the round.
            EXPECT_EQ(TextOf("SuperiorBundle/Panel/Money/Text"), "200");
            Click("SuperiorBundle/Panel/ExtraBalls/Buy");
            // The balls cost 150 coins: 200 - 150 = 50.
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 50);
            EXPECT_EQ(LevelData::LimitAmount(), 3);
            EXPECT_FALSE(Shown("SuperiorBundle"));
            EXPECT_FALSE(Shown("MenuFailed"));
            UntilState(GameState::Playing, 90);
            // The round is already running again, so the continue for gems at the end of the loop
            // must be skipped.
            continue;
        }
        ContinueForGems();
    }
    EXPECT_EQ(shown,
              (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    // All nine openings are counted, including the six that showed no offer.
    EXPECT_EQ(PlayerPrefs::GetInt("SUPERIOR_BUNDLE"), 9);
}

// Replaces the advertisement service with one that the test drives by hand: it says when the
// service is ready, when an advertisement has loaded and how it was closed.
TEST_F(MenusTest, TheFailedMenuOffersAnAdvertisementAsTheAdRulesAllowAndItContinues) {
    // Just a view of the service: ownership passes to the caller of the factory.
    ads::RecordingAdService* recording = nullptr;
    // Must be in place before the AdManager is created below, which is what asks for the service.
    AdManager::serviceFactory = [&recording] {
        auto service = std::make_unique<ads::RecordingAdService>();
        recording = service.get();
        return service;
    };
    AnimationManager::rewardedReady = &AdManager::RewardedReady;
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    Frames(1);
    ASSERT_NE(recording, nullptr);
    recording->RaiseReady();
    ads::RecordingAdService::Ad* rewarded = recording->Find(ads::AdFormat::Rewarded);
    SetGems(1000);

    // Nothing loaded: no offer, and the rule's counters stay.
    Lose();
    EXPECT_FALSE(Shown("MenuFailed/Image/Buttons/Ads"));
    // A loss with nothing loaded does not use up a turn, so the four failures below start the
    // pattern from its beginning.
    EXPECT_EQ(PlayerPrefs::GetInt("EXTRA_3_BUBBLES_AMOUNT"), 1);
    ContinueForGems();

    // Loaded: failures 1, 2 and 4 of one level offer it, the 3rd does not.
    rewarded->RaiseLoaded();
    std::vector<bool> offered;
    for (int failure = 1; failure <= 4; ++failure) {
        Lose();
        offered.push_back(Shown("MenuFailed/Image/Buttons/Ads"));
        // The fourth loss is left open, as its advertisement is the one watched next.
        if (failure < 4) ContinueForGems();
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, true, false, true}));

    // Watched to its end, the advertisement continues the round with 3 more moves.
    if (Shown("SuperiorBundle")) Click("SuperiorBundle/Panel/Close");
    Click("MenuFailed/Image/Buttons/Ads");
    EXPECT_EQ(rewarded->shows, 1);
    // The argument says that the advertisement was watched to its end, which is what earns the
    // reward.
    rewarded->RaiseClosed(true);
    // The limit was 0 after the loss, so the 3 extra moves are all there is.
    EXPECT_EQ(LevelData::LimitAmount(), 3);
    UntilState(GameState::Playing, 90);
    Settle();
    EXPECT_FALSE(Shown("MenuFailed"));
    EXPECT_EQ(RewardedAdController::instance->preFailedLives, 2);

    // Both are static and would reach the next test. The factory also refers to a local variable
    // of this one.
    AnimationManager::rewardedReady = nullptr;
    AdManager::serviceFactory = nullptr;
}

// Presses the same kind of button with a panel open and without, so an unchanged stock can be put
// down to the panel and not to a dead button.
TEST_F(MenusTest, TheRoundsBoosterButtonsLieUnderEveryPanel) {
    // A booster or a boost pressed through an open panel would be spent on a round that is
    // paused or over.
    Click("PauseButton");
    Settle();
    ASSERT_TRUE(Shown("MenuPause"));
    for (const char* button : {"BoostGroup/Rocket", "Boost2"}) {
        SCOPED_TRACE(button);
        Click(button);
        // Nothing stored counts as the starting stock of 3, so the default passed here is also the
        // expected value.
        EXPECT_EQ(PlayerPrefs::GetInt("Booster2", 3), 3);
        EXPECT_FALSE(Shown("ShopMenu"));
        EXPECT_FALSE(Shown("MenuBoostShop"));
    }
    Click("MenuPause/Image/Buttons/Resume");
    UntilState(GameState::Playing, 90);
    Settle();
    Click("BoostGroup/Rocket");
    // The same button, now uncovered, takes one: 3 - 1 = 2.
    EXPECT_EQ(PlayerPrefs::GetInt("Booster2", 3), 2) << "in play the bar is there";
    Lose();
    Click("BoostGroup/Water");
    EXPECT_EQ(PlayerPrefs::GetInt("Booster0", 3), 3) << "under the failed menu";
}

// A refused purchase must leave the gems, the lives, the moves and the state as they were, with
// the shop opened over the offer.
TEST_F(MenusTest, TooFewGemsOpenTheShopAndChangeNothing) {
    SetGems(11);  // the continue costs 12
    Lose();
    // Read after the loss, which has already taken its life, so it must stay the same from here
    // on.
    const int lives = Player().Lifes;
    Click("MenuFailed/Image/Buttons/Continue");
    Settle();
    Click("PreFailedBanner/Image/Buttons/Play");
    Settle();
    EXPECT_TRUE(Shown("MenuCurrencyShop"));
    EXPECT_TRUE(Shown("PreFailedBanner"));
    EXPECT_EQ(Player().Gems, 11);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 11);
    EXPECT_EQ(Player().Lifes, lives);
    EXPECT_EQ(LevelData::LimitAmount(), 0);
    EXPECT_EQ(GameEvent::Current(), GameState::GameOver);
    EXPECT_FALSE(
        Child("MenuCurrencyShop/Image/Buttons/Watch1")->GetComponent<Button>()->interactable)
        << "no gems from videos until they exist";
}

TEST_F(MenusTest, TheLifeShopRefillsForGems) {
    // One life leaves room for a refill, and 5 gems are short of its price of 12.
    Player().Lifes = 1;
    SetGems(5);
    MenuManager::Instance->ShowLifeShop();
    Settle();
    EXPECT_EQ(TextOf("MenuLifeShop/Image/Buttons/Refill/PriceRefill"), "12");
    Click("MenuLifeShop/Image/Buttons/Refill");
    Settle();
    EXPECT_TRUE(Shown("MenuCurrencyShop")) << "too few gems";
    EXPECT_EQ(Player().Lifes, 1);
    Click("MenuCurrencyShop/Image/Buttons/Close");
    Settle();

    // Now 30 - 12 = 18 gems remain, and the lives go up to the player's own cap, in memory and in
    // the store.
    SetGems(30);
    Click("MenuLifeShop/Image/Buttons/Refill");
    Settle();
    EXPECT_EQ(Player().Gems, 18);
    EXPECT_EQ(Player().Lifes, Player().CapOfLife);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), Player().CapOfLife);
    EXPECT_FALSE(Shown("MenuLifeShop"));
}

// Sets the three switches, rebuilds everything from the file and checks the stored values, the
// mixer and the look of the panel.
TEST_F(MenusTest, TheSwitchesSurviveARestart) {
    MenuManager::Instance->MenuSettings->SetActive(true);
    Settle();
    Click("MenuSettings/Image/SoundOn");
    Click("MenuSettings/Image/MusicOn");
    Click("MenuSettings/Image/SymbolsOn");
    EXPECT_TRUE(Shown("MenuSettings/Image/SoundOn/Off"));
    EXPECT_EQ(TextOf("MenuSettings/Image/SoundOn/Text"), "OFF");
    EXPECT_TRUE(SoundBase::Muted());

    // A restart: a fresh engine, mixer and store read from the same file.
    Engine::Get().Reset();
    PlayerPrefs::Close();
    // Without this the mixer would still be muted from before, and the checks below would prove
    // nothing about the file.
    AudioMixer::Reset();
    PlayerPrefs::Open(scratch.path() / "prefs.sqlite");
    Start(4, true);
    // The default is the opposite of the expected value, so a key missing from the file fails the
    // test. The same goes for the music.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Symbols"), 1);
    EXPECT_TRUE(SoundBase::Muted());
    // Music off is stored as 0 and reaches the mixer as its lowest level in decibels.
    float music = 0;
    AudioMixer::GetFloat("musicVolume", music);
    EXPECT_EQ(music, AudioMixer::kMinDecibels);
    MenuManager::Instance->MenuSettings->SetActive(true);
    Settle();
    // Sound and music were switched off, the symbols (off at first) on.
    for (const auto& [name, off] : std::vector<std::pair<std::string, bool>>{
             {"SoundOn", true}, {"MusicOn", true}, {"SymbolsOn", false}}) {
        EXPECT_EQ(Shown("MenuSettings/Image/" + name + "/Off"), off) << name;
        EXPECT_EQ(TextOf("MenuSettings/Image/" + name + "/Text"), off ? "OFF" : "ON") << name;
    }
    Click("MenuSettings/Image/SoundOn");
    EXPECT_FALSE(SoundBase::Muted());
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
}

// Compares an ordinary level with the last one, then follows Next from level 4 to level 5.
TEST_F(MenusTest, TheLastLevelHasNoNextAndEndsWithCongratulations) {
    const int last = MenuManager::Instance->maxLevel;
    // 41 is the highest level with a tutorial page, so there must be at least that many levels.
    ASSERT_GE(last, 41);
    for (const int level : {4, last}) {
        SCOPED_TRACE(level);
        Start(level, true);
        // Setting the state directly skips the win sequence and opens the menu at once.
        GameEvent::SetCurrent(GameState::WinMenu);
        Settle();
        ASSERT_TRUE(Shown("MenuComplete"));
        EXPECT_EQ(Shown("MenuComplete/Image/Buttons/Next"), level != last);
        EXPECT_EQ(Shown("CongratulationsMenu"), level == last);
    }
    // Next on an earlier level plays the one after it.
    Start(4, true);
    GameEvent::SetCurrent(GameState::WinMenu);
    Settle();
    Click("MenuComplete/Image/Buttons/Next");
    // Time for the menu to close and the next round to load.
    Frames(40);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 5);
    EXPECT_EQ(mainscript::Instance()->currentLevel, 5);
}

// Measures the gap between stars from the frame the first one appears, so the length of the
// opening animation does not matter.
TEST_F(MenusTest, TheWinStarsComeOneByOneHalfASecondApart) {
    mainscript::Instance()->stars = 3;
    GameEvent::SetCurrent(GameState::WinMenu);
    const auto stars = [] {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            n += Shown("MenuComplete/Image/Star" + std::to_string(i) + "/Full");
        return n;
    };
    EXPECT_EQ(stars(), 0) << "hidden while the menu opens";
    int frames = 0;
    while (stars() == 0 && frames < 60) Frames(1), ++frames;
    EXPECT_EQ(stars(), 1);
    // Brackets the half second: at 28 frames there is still one star, at 32 there are two.
    Frames(28);
    EXPECT_EQ(stars(), 1);
    Frames(4);
    EXPECT_EQ(stars(), 2);
    // 62 frames after the first star, two gaps of about 30 have passed.
    Frames(30);
    EXPECT_EQ(stars(), 3);
}

TEST_F(MenusTest, NextClicksAndClosesTheWinMenu) {
    GameEvent::SetCurrent(GameState::WinMenu);
    Settle();
    // Drops the sounds of the opening, so the count below covers the press alone.
    played.clear();
    // Next clicks, and so does the closing it leads to; both fall in one frame, where the sound
    // layer starts a clip once.
    Child("MenuComplete")->GetComponent<AnimationManager>()->Next();
    EXPECT_EQ(Count("click"), 1);
    Frames(40);
    EXPECT_EQ(Engine::Get().activeSceneName(), "map") << "closing the win menu goes to the map";
}

// First checks the table from level to page, then plays a level without a page and one with a
// page.
TEST_F(MenusTest, TutorialPagesByLevel) {
    struct Case {
        int level;
        int page;  // -1: the round starts at once
    };
    // Pages run on from 0 without gaps while the levels do not: level 8 has page 7, and the next
    // page, 8, belongs to level 11.
    for (const Case c : {Case{1, 0}, Case{8, 7}, Case{9, -1}, Case{10, -1}, Case{11, 8},
                         Case{15, 9}, Case{17, 10}, Case{26, 11}, Case{41, 12}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Tutorial::PageFor(c.level), c.page);
    }
    for (const int level : {9, 11}) {
        SCOPED_TRACE(level);
        // The automatic start would pass over the page, so it is left off here.
        Start(level, false);
        UntilState(GameState::PrePlayBanner);
        Frames(100);  // the start banner
        if (level == 9) {
            EXPECT_EQ(GameEvent::Current(), GameState::Playing);
            // Two more frames, in case a page would open just after the round has begun.
            Frames(2);
            EXPECT_FALSE(Shown("Tutorial"));
            continue;
        }
        ASSERT_TRUE(Shown("Tutorial"));
        EXPECT_EQ(GameEvent::Current(), GameState::PrePlayBanner);
        // Index 8 is the page of level 11 from the table above; caption and picture have to agree
        // on it.
        EXPECT_EQ(TextOf("Tutorial/Image/Caption"), scenes::TutorialCaptions()[8]);
        EXPECT_EQ(Child("Tutorial/Image/Picture")->GetComponent<UiImage>()->sprite, "tutorial_8");
        Settle();
        // The page's own button starts the round, in the same frame as the click.
        Click("Tutorial/Image/Buttons/Play");
        EXPECT_EQ(GameEvent::Current(), GameState::Playing);
        Settle();
        EXPECT_FALSE(Shown("Tutorial"));
    }
}

TEST_F(MenusTest, BoostConfirmationPictures) {
    MenuManager& menus = *MenuManager::Instance.get();
    auto* purchased = menus.MenuPurchased->GetComponent<PurchasedMenu>();
    // The pictures are shifted by one against the boosts: boost 1 has picture 0, boost 2 has
    // picture 1, and boost 0 takes the last, 2. The same index picks the text.
    for (const auto& [boost, picture] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {0, 2}}) {
        SCOPED_TRACE(boost);
        menus.ShowPurchased(boost);
        EXPECT_EQ(purchased->icon->sprite, purchased->sprites[static_cast<size_t>(picture)]);
        EXPECT_EQ(purchased->text->text, purchased->strings[static_cast<size_t>(picture)]);
        EXPECT_EQ(purchased->icon->transform().localScale(), Vector3(2, 2, 1));
    }
    EXPECT_TRUE(menus.MenuPurchased->activeSelf());
}

// The first press with no lives refills them and does no more; the second one starts the round.
// The label in between turns the refill into the stored value.
TEST_F(MenusTest, NoLivesPlayRefillsInMemoryThenStarts) {
    // The map's play menu: a panel of that name on this scene's canvas.
    GameObject* menu = GameObject::Create("MenuPlay", &Find("Canvas")->transform());
    menu->AddComponent<RectTransform>()->StretchToParent();
    auto* play = menu->AddComponent<AnimationManager>();
    // The name makes the Counter added below show the lives.
    GameObject* lives = GameObject::Create("Lifes", &menu->transform());
    Text* counter = lives->AddComponent<Text>();
    lives->AddComponent<::Counter>();
    // Zero in memory and in the store, so the later checks can tell which of the two has been
    // written.
    Player().Lifes = 0;
    PlayerPrefs::SetInt("Lifes", 0);
    play->Play();
    EXPECT_EQ(Player().Lifes, 10) << "in memory";
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 0);
    // One frame lets the label clamp the 10 in memory to 5 and store it.
    Frames(1);
    EXPECT_EQ(counter->text, "5");
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
    // Turns false once the current round is destroyed, which is how the test sees whether a press
    // has loaded a new one.
    Handle<mainscript> round = mainscript::Instance();
    Frames(40);
    EXPECT_TRUE(round) << "the first press starts nothing";
    play->Play();
    Frames(40);
    EXPECT_FALSE(round) << "the second press starts the round";
}

TEST_F(MenusTest, TheSymbolsSwitchShowsAShapeOnEveryColouredBall) {
    // The symbol follows the colour after the prefix, so a ball and a pet of one colour share a
    // shape. A sprite without a colour has none.
    EXPECT_EQ(ColourSymbol::SymbolFor("ball_RED"), "symbol_RED");
    EXPECT_EQ(ColourSymbol::SymbolFor("pet_BLUE"), "symbol_BLUE");
    EXPECT_EQ(ColourSymbol::SymbolFor("stone"), "");
    // Returns how many coloured balls show their shape and how many coloured balls there are.
    const auto symbols = [] {
        int shown = 0, coloured = 0;
        for (GameObject* ball : GameObject::FindGameObjectsWithTag("Ball")) {
            const Transform* child = ball->transform().Find("Symbol");
            const auto* own = ball->GetComponent<SpriteRenderer>();
            // Balls without a Symbol child, a renderer or a colour are left out of both counts.
            if (!child || !own || ColourSymbol::SymbolFor(own->sprite()).empty()) continue;
            ++coloured;
            const auto* shape = child->gameObject().GetComponent<SpriteRenderer>();
            // The shape must also match the ball's present sprite; one left over from another
            // colour does not count.
            if (shape->enabled() && shape->sprite() == ColourSymbol::SymbolFor(own->sprite()))
                ++shown;
        }
        return std::pair{shown, coloured};
    };
    Frames(1);
    EXPECT_EQ(symbols().first, 0) << "off at first";
    // Without enough coloured balls the comparison further down could pass as 0 == 0.
    ASSERT_GT(symbols().second, 10);
    AnimationManager::Show(MenuManager::Instance->MenuSettings.get());
    Settle();
    Click("MenuSettings/Image/SymbolsOn");
    // The balls take up the changed switch in the next frame.
    Frames(1);
    const auto [shown, coloured] = symbols();
    EXPECT_EQ(shown, coloured);
    Click("MenuSettings/Image/SymbolsOn");
    Frames(1);
    EXPECT_EQ(symbols().first, 0);
}

TEST_F(MenusTest, ADevelopmentRunUnlocksTheLevels) {
    EXPECT_EQ(PlayerPrefs::GetInt(GameEvent::StarsKey(2)), 0) << "not in a player's run";
    // The flag has to be on while the scene starts, as that is when the levels are unlocked. It is
    // static, so it goes off again before the checks.
    GameEvent::developmentKeys = true;
    Start(4, true);
    GameEvent::developmentKeys = false;
    // Samples the first level, one in between and the highest one that is unlocked; three stars
    // mark a level as done.
    for (const int level : {1, 30, scenes::kTestUnlockLevels})
        EXPECT_EQ(PlayerPrefs::GetInt(GameEvent::StarsKey(level)), 3) << level;
}

}  // namespace
}  // namespace ark::test
