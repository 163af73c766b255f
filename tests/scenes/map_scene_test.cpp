// The map scene and the scene chain in one process: the shipped map, the play menu a tap opens,
// the scene changes that cover the screen first, and the screen fitting.
#include "scenes/map_scene.h"

#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "progress/boost_variables.h"
#include "progress/daily_reward.h"
#include "progress/init_script.h"
#include "progress/levels_map.h"
#include "progress/map_level.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/background.h"
#include "scenes/game_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/scene_registry.h"
#include "screens/animation_manager.h"
#include "screens/camera_size.h"
#include "screens/fade_screen.h"
#include "screens/menu_manager.h"
#include "screens/panel_parts.h"
#include "screens/preload.h"
#include "screens/resolution_adjuster.h"
#include "screens/startup.h"
#include "support/engine_fixture.h"

#include <string>

namespace ark::test {
namespace {

// Drives the map, the menus over it and the round by loading scenes, feeding pointer and key input
// and stepping frames, then reads active flags, preferences and static state. Much of that state
// is static and outlives a scene, so SetUp and TearDown clear it around each test. TapLevel aims
// at a world position and Click at the centre of a screen rectangle, so a test can also aim at a
// level that a menu covers. The chosen level travels in the "OpenLevel" preference: a tap on the
// map sets it and the game scene reads it, which lets tests start a round without the map.
class MapSceneTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to come before the SetString below and before any scene load, because both use the
        // open store.
        PlayerPrefs::OpenInMemory();
        InitScriptName::InitScript::ResetClassState();
        LevelData::ResetState();
        GameEvent::OnStatus.Clear();
        // The fade's opacity is static, so a test that ended with the screen covered would hand
        // its value to the next one.
        FadeScreen::lastOpacity = 0;
        // Claimed today: no daily reward panel over the levels these tests tap.
        PlayerPrefs::SetString(DailyRewardOffer::kDateSavedKey,
                               DailyRewardOffer::DayText(WallClock::Now()));
        scenes::RegisterAll();
    }
    void TearDown() override {
        // The engine goes down first and the preferences close last, so whatever runs while the
        // scene is taken down still finds an open store.
        EngineFixture::TearDown();
        // Boosts are static and meant to survive a scene change, so taking down the engine does
        // not clear them.
        BoostVariables::ResetBoosts();
        LevelData::ResetState();
        GameEvent::OnStatus.Clear();
        PlayerPrefs::Close();
    }
    // Writes under the progress manager's own key. Call it before the map is loaded: two stars on
    // level 15 are what let level 16 open.
    static void Stars(int level, int stars) {
        PlayerPrefs::SetInt(PreferenceMapProgressManager::Key(level), stars);
    }
    // Needs a loaded scene with a Canvas. It walks the transforms, so it finds hidden children
    // too, and it gives null for a path that does not exist. The object belongs to the loaded
    // scene, so look it up again after a load.
    static GameObject* CanvasChild(const std::string& path) {
        Transform* found = Find("Canvas")->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    /// A tap at the centre of a map button.
    void TapLevel(int n) {
        GameObject* button = Find("Level" + std::to_string(n));
        // ASSERT macros return without a value, which is why this helper and OpenMap are void.
        ASSERT_TRUE(button);
        TapWorld(Vector2(button->transform().position()), 1);
    }
    // Press and release get a frame each, so the UI sees both edges and the handler has run on
    // return. The object must have a RectTransform. A rectangle at x 100 with width 40 is clicked
    // at x 120.
    void Click(const GameObject* o) {
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedPointer(at, true);
        Frames(1);
        Input::FeedPointer(at, false);
        Frames(1);
    }
    void OpenMap() {
        ASSERT_TRUE(Load(scenes::kMapScene));
        Frames(90);  // the start-up show uncovers the map after 1 s
    }
};

TEST_F(MapSceneTest, TheMapHasAButtonPerLevelFileAndItsHardLevelsAtTwentyAndForty) {
    OpenMap();
    LevelsMap* map = LevelsMap::_instance.get();
    ASSERT_TRUE(map);
    const std::vector<MapLevel*> levels = map->GetMapLevels();
    ASSERT_EQ(levels.size(), 60u);
    EXPECT_EQ(GameEvent::Current(), GameState::Map);
    // The remainder is zero for 20, 40 and also 60, so the last level counts as hard too.
    for (MapLevel* level : levels)
        EXPECT_EQ(level->isHardLevel, level->Number % 20 == 0) << level->Number;
    // No stars are stored, so the character stands on the first level.
    EXPECT_EQ(map->CharacterLevel->Number, 1);
    EXPECT_EQ(MenuManager::Instance->maxLevel, 60);
}

TEST_F(MapSceneTest, ATapOpensThePlayMenuAndClicksAreIgnoredWhileItShows) {
    OpenMap();
    TapLevel(1);
    EXPECT_EQ(GameEvent::Current(), GameState::PlayMenu);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 1);
    GameObject* menu = CanvasChild("MenuPlay");
    ASSERT_TRUE(menu->activeSelf());
    EXPECT_TRUE(CanvasChild("MenuPlay/Image/GemsIcon")->activeSelf());
    EXPECT_FALSE(CanvasChild("MenuPlay/Image/Variation")->activeSelf());

    // If the tap got through, "OpenLevel" would become 2; the 1 from the first tap shows that it
    // was ignored.
    TapLevel(2);  // under the menu
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 1);

    Click(CanvasChild("MenuPlay/Image/Close"));
    Frames(15);  // the closing shrink
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(GameEvent::Current(), GameState::Map) << "closing the menu returns to the map";

    // The back key (a phone's back gesture) closes it too.
    TapLevel(1);
    ASSERT_TRUE(menu->activeSelf());
    // The key is released one frame later so that it is not still held when the next steps run.
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    Input::FeedKey(KeyCode::Escape, false);
    Frames(15);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(GameEvent::Current(), GameState::Map);

    // A level that introduces a new kind shows it while it has no stars.
    Stars(15, 2);
    // The map is loaded again so that it reads the new stars. From here on, the menu pointer above
    // belongs to the scene that is gone.
    OpenMap();
    TapLevel(16);  // the fire ball's level
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 16);
    // 16 is not a multiple of 20, so the normal bar is expected.
    EXPECT_TRUE(CanvasChild("MenuPlay/Image/normalBar")->activeSelf());
    EXPECT_FALSE(CanvasChild("MenuPlay/Image/HardLevelBar")->activeSelf());
    EXPECT_TRUE(CanvasChild("MenuPlay/Image/Variation")->activeSelf());
    EXPECT_EQ(CanvasChild("MenuPlay/Image/Variation/Text")->GetComponent<Text>()->text,
              "The fire ball burns every ball it touches.");
    EXPECT_EQ(CanvasChild("MenuPlay/Image/Variation/Picture1")->GetComponent<UiImage>()->sprite,
              "powerup_FIRE");
    // The gems icon and the variation exclude each other: level 1 showed the icon alone, level 16
    // shows the variation alone.
    EXPECT_FALSE(CanvasChild("MenuPlay/Image/GemsIcon")->activeSelf());
}

TEST_F(MapSceneTest, PlayWithNoLivesRefillsThemAndASecondPressStartsTheRound) {
    OpenMap();
    InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    player->Lifes = 0;
    TapLevel(1);
    GameObject* play = CanvasChild("MenuPlay/Image/Play");
    Frames(20);
    Click(play);
    // 10 in memory, brought to the cap by the lives label of the map the same frame.
    EXPECT_EQ(player->Lifes, 5);
    EXPECT_EQ(Find("Lifes")->GetComponent<Text>()->text, "5");
    EXPECT_TRUE(CanvasChild("MenuPlay")->activeSelf());
    EXPECT_EQ(engine().activeSceneName(), "map");
    player->Lifes = 0;
    AnimationManager::BuyLifeShop();
    // No frame has run since the purchase, so the lives label has not yet cut the 10 down to 5 as
    // it did above.
    EXPECT_EQ(player->Lifes, 10);
    Click(play);
    // Play leaves through a scene change that covers the screen first, so the game scene is active
    // only some frames after the click.
    Frames(40);
    EXPECT_EQ(engine().activeSceneName(), "game");
    EXPECT_EQ(mainscript::Instance()->currentLevel, 1);
}

TEST_F(MapSceneTest, TheFirstMapOfARunPlaysItsOpeningAndAReturnDoesNot) {
    PlayerPrefs::SetInt(Preload::FIRST_OPEN, 1);  // as the preload scene leaves it
    OpenMap();
    EXPECT_TRUE(CanvasChild("StartAnimation")->activeSelf());
    // The map uses up the flag when it plays the opening, which is why the second load below does
    // not play it.
    EXPECT_EQ(PlayerPrefs::GetInt(Preload::FIRST_OPEN), 0);
    ASSERT_TRUE(Load(scenes::kMapScene));
    Frames(90);
    EXPECT_FALSE(CanvasChild("StartAnimation")->activeSelf());
    EXPECT_EQ(FadeScreen::Opacity(), 0) << "uncovered 1 s after the map starts";
}

TEST_F(MapSceneTest, NextLevelCoversTheScreenThenPlaysTheNextLevel) {
    // Must be stored before the load, since the game scene takes its level from it.
    PlayerPrefs::SetInt("OpenLevel", 7);
    ASSERT_TRUE(Load(scenes::kGameScene));
    Frames(2);
    // The argument includes inactive objects, so the panel is found even while it is hidden.
    AnimationManager* panel = FindObjectOfType<AnimationManager>(true);
    ASSERT_TRUE(panel);
    panel->StartCoroutine(panel->NextLevelEnum());
    // After 10 frames the cover is more than half opaque and the old round, level 7, is still
    // loaded. After 25 more the scene has been replaced and level 8 runs.
    Frames(10);
    EXPECT_GT(FadeScreen::Opacity(), 0.5f);
    EXPECT_EQ(mainscript::Instance()->currentLevel, 7);
    Frames(25);
    EXPECT_EQ(engine().activeSceneName(), "game");
    EXPECT_EQ(mainscript::Instance()->currentLevel, 8);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 8);
}

TEST_F(MapSceneTest, TheLivesAndGemsOpenTheirShopsAndSettingsHasItsButton) {
    OpenMap();
    Click(CanvasChild("TopBar/LifesButton"));
    Frames(20);
    ASSERT_TRUE(CanvasChild("MenuLifeShop")->activeSelf());
    TapLevel(1);  // under the shop
    EXPECT_NE(GameEvent::Current(), GameState::PlayMenu);
    Click(CanvasChild("MenuLifeShop/Image/Buttons/Close"));
    Frames(20);
    EXPECT_FALSE(CanvasChild("MenuLifeShop")->activeSelf());

    Click(CanvasChild("TopBar/GemsButton"));
    Frames(20);
    EXPECT_TRUE(CanvasChild("MenuCurrencyShop")->activeSelf());
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    Input::FeedKey(KeyCode::Escape, false);
    Frames(20);
    EXPECT_FALSE(CanvasChild("MenuCurrencyShop")->activeSelf());

    Click(CanvasChild("SettingsButton"));
    Frames(20);
    EXPECT_TRUE(CanvasChild("MenuSettings")->activeSelf());
    EXPECT_EQ(MenuManager::Instance->testUnlockLevels, scenes::kTestUnlockLevels);
}

TEST_F(MapSceneTest, ABoostBoughtOnThePlayMenuShowsWhatWasBoughtAndLastsIntoTheRound) {
    OpenMap();
    InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    player->SetGems(3);
    TapLevel(1);
    ASSERT_TRUE(CanvasChild("MenuPlay")->activeSelf());
    Frames(20);

    // Too few gems for the rainbow ball: the currency shop comes over the boost shop.
    Click(CanvasChild("MenuPlay/Image/Boost1"));
    ASSERT_TRUE(CanvasChild("MenuBoostShop")->activeSelf());
    Click(CanvasChild("MenuBoostShop/Panel/Buy"));
    Frames(20);
    ASSERT_TRUE(CanvasChild("MenuCurrencyShop")->activeSelf());
    // Only the top shop closes: the boost shop below stays open and the failed purchase has cost
    // nothing.
    Click(CanvasChild("MenuCurrencyShop/Image/Buttons/Close"));
    Frames(20);
    EXPECT_FALSE(CanvasChild("MenuCurrencyShop")->activeSelf()) << "the shop is on top";
    EXPECT_TRUE(CanvasChild("MenuBoostShop")->activeSelf());
    EXPECT_EQ(player->Gems, 3);
    Click(CanvasChild("MenuBoostShop/Panel/Close"));

    // The aim boost: the confirmation shows its picture and caption.
    player->SetGems(20);
    Click(CanvasChild("MenuPlay/Image/Boost2"));
    Click(CanvasChild("MenuBoostShop/Panel/Buy"));
    // 20 gems down to 14 means that the aim boost costs 6.
    EXPECT_EQ(player->Gems, 14);
    EXPECT_FALSE(CanvasChild("MenuBoostShop")->activeSelf());
    GameObject* purchased = CanvasChild("MenuPurchased");
    ASSERT_TRUE(purchased->activeSelf());
    // The manager must still refer to the boost shop after the purchase, not to the confirmation
    // that took its place on screen.
    EXPECT_EQ(MenuManager::Instance->MenuBoostShop.get(), CanvasChild("MenuBoostShop"));
    const PurchasedMenu* menu = purchased->GetComponent<PurchasedMenu>();
    // The lists count from 0, so the second boost has entry 1.
    EXPECT_EQ(menu->icon->sprite, menu->sprites[1]);
    EXPECT_EQ(menu->text->text, menu->strings[1]);
    EXPECT_TRUE(CanvasChild("MenuPlay/Image/Boost2/Check")->activeSelf());
    EXPECT_TRUE(BoostVariables::AimBoost);
    Frames(20);
    Click(CanvasChild("MenuPurchased/Image/Buttons/Ok"));
    Frames(20);
    EXPECT_FALSE(purchased->activeSelf());
    EXPECT_TRUE(CanvasChild("MenuPlay")->activeSelf()) << "back on the play menu";

    Click(CanvasChild("MenuPlay/Image/Play"));
    Frames(60);
    ASSERT_EQ(engine().activeSceneName(), "game");
    EXPECT_TRUE(BoostVariables::AimBoost) << "the boost lasts into the round";
}

TEST_F(MapSceneTest, TheDailyRewardWaitsUntilTheFreeCoinsPopupIsAnswered) {
    // Undoes the claim made in SetUp, so the daily reward is due.
    PlayerPrefs::DeleteKey(DailyRewardOffer::kDateSavedKey);
    // Set before the map loads so that the start-up finds a video ready. The hook is static and
    // TearDown leaves it alone, hence the reset at the end.
    Startup::isRewardedVideoReady = [] { return true; };
    OpenMap();
    GameObject* popup = CanvasChild("RedeemCoinsPopup");
    GameObject* daily = CanvasChild("DailyReward");
    ASSERT_TRUE(popup->activeSelf());
    Frames(600);  // well past the end of the start-up show, where the reward is offered
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(daily->activeSelf()) << "never both at once";
    Click(CanvasChild("RedeemCoinsPopup/Panel/Later"));
    Frames(2);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(daily->activeSelf()) << "the reward comes next";
    Startup::isRewardedVideoReady = nullptr;
}

TEST_F(MapSceneTest, TheLastLevelsWinShowsNoNext) {
    for (int level : {59, 60}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt("OpenLevel", level);
        ASSERT_TRUE(Load(scenes::kGameScene));
        Frames(2);
        // Setting the state directly brings up the win menu without playing the round.
        GameEvent::SetCurrent(GameState::WinMenu);
        // Level 59 is the last one with a successor, so it expects the button and 60 does not.
        EXPECT_EQ(CanvasChild("MenuComplete/Image/Buttons/Next")->activeSelf(), level != 60);
        EXPECT_TRUE(CanvasChild("MenuComplete/Image/Buttons/Map")->activeSelf());
    }
}

TEST(CameraSize, BothTablesAsGiven) {
    struct Case {
        int width, height;
        float map, game;  // 0: the scene's own size stays
    };
    // The sizes do not grow steadily with the shape: 1000x2060 gives 15.70 on the map but the
    // taller 1000x2100 gives 15.00. 1000x2300 is in neither table.
    for (const Case& c : {Case{1080, 1920, 13.60f, 0}, Case{1080, 2340, 16.45f, 8.40f},
                          Case{1000, 2300, 0, 0}, Case{1000, 2000, 15.00f, 7.68f},
                          Case{1000, 2060, 15.70f, 8.00f}, Case{1000, 2100, 15.00f, 7.80f},
                          Case{1000, 2120, 15.22f, 7.80f}, Case{768, 1024, 10.16f, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const float r = CameraSize::RoundedRatio(c.width, c.height);
        // A shape without an entry gives an empty optional, turned into the 0 that marks such
        // cases above.
        EXPECT_EQ(CameraSize::SizeFor("map", r).value_or(0), c.map);
        EXPECT_EQ(CameraSize::SizeFor("game", r).value_or(0), c.game);
    }
}

TEST(Background, OnePicturePerTwentyLevels) {
    struct Case {
        int level, picture;
    };
    // The cases fit (level - 1) / 20 in whole numbers: level 20 gives 19 / 20 = 0 and level 21
    // gives 20 / 20 = 1.
    for (const Case& c : {Case{1, 0}, Case{20, 0}, Case{21, 1}, Case{40, 1}, Case{61, 3}})
        EXPECT_EQ(Background::PictureIndex(c.level), c.picture) << c.level;
}

// Gives these tests a suite name of their own while keeping the set-up and helpers of
// MapSceneTest.
class BackgroundSceneTest : public MapSceneTest {};

TEST_F(BackgroundSceneTest, ALevelPastThePicturesKeepsTheSceneOne) {
    // Level 61 asks for index 3, which has no picture, so the scene's own bg_1 stays.
    for (const auto& [level, picture] :
         std::vector<std::pair<int, std::string>>{{20, "bg_1"}, {21, "bg_2"}, {61, "bg_1"}}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt("OpenLevel", level);
        ASSERT_TRUE(Load(scenes::kGameScene));
        EXPECT_EQ(Find("Background")->GetComponent<SpriteRenderer>()->sprite(), picture);
    }
}

TEST_F(BackgroundSceneTest, OneBackdropOfTheListShowsAndAnAdjusterFollowsTheCameraSize) {
    Engine::Get().Build([] {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->SetOrthographicSize(13.6f);
        auto* manager = GameObject::Create("Backgrounds")->AddComponent<BackgroundManager>();
        for (int i = 0; i < 3; ++i)
            manager->backgrounds.emplace_back(GameObject::Create("Back" + std::to_string(i)));
        auto* adjuster = GameObject::Create("Sign")->AddComponent<ResolutionAdjuster>();
        // The camera size 13.6 matches two entries and the first one wins, so the sign goes to (2,
        // 3, 0) and not to (9, 9, 0).
        adjuster->ratioList = {{12.23f, {1, 1, 0}}, {13.6f, {2, 3, 0}}, {13.6f, {9, 9, 0}}};
    });
    Frames(1);
    int shown = 0;
    // Find skips inactive objects, so each hidden backdrop adds 0. Which of the three stays is
    // left open.
    for (int i = 0; i < 3; ++i) shown += Find("Back" + std::to_string(i)) != nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Find("Sign")->transform().position(), (Vector3{2, 3, 0}));
}

}  // namespace
}  // namespace ark::test
