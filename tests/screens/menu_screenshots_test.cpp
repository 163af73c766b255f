// Writes a picture of every panel of the round when asked (ARK_MENU_SHOTS=DIR, and
// ARK_MENU_SHOTS_SIZE=WxH, 540x960 by default): docs/menus.md shows them.
#include "ball/ball.h"
#include "level/level_data.h"
#include "platform/display.h"
#include "platform/player_prefs.h"
#include "platform/textures.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/animation_manager.h"
#include "screens/menu_manager.h"
#include "screens/panel_parts.h"
#include "screens/round_panels.h"
#include "support/engine_fixture.h"
#include "support/round_start.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace ark::test {
namespace {

// Starts a fresh round for each picture, brings up one panel, lets it settle and saves the drawn
// frame as a PNG named after the panel and the picture size. Without a target directory it skips,
// so an ordinary run writes nothing. The shots come first, each with its own opening action; the
// tutorial pages follow, which open by themselves when the round is not started automatically.
// Preferences live in memory for the whole run and are shared by all pictures, so a switch set by
// one shot carries over to the next.
TEST(MenuScreenshots, WritesEveryPanelWhenAsked) {
    const char* dir = std::getenv("ARK_MENU_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set ARK_MENU_SHOTS=DIR to write the pictures";
    int width = 540, height = 960;
    // A size that cannot be read keeps the defaults, number by number: "720" alone sets the width
    // and leaves the height at 960.
    if (const char* size = std::getenv("ARK_MENU_SHOTS_SIZE"))
        std::sscanf(size, "%dx%d", &width, &height);
    const std::string suffix = "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";

    Engine::Get().Reset();
    DisplayOptions options;
    options.headless = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(Display::Open(options));
    // A headless display has to be told to draw, as the pictures are taken from what it renders.
    Display::SetDrawHeadless(true);
    Screen::SetSize(width, height);
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("Coins", 1234567);

    struct Shot {
        const char* name;
        int level;
        std::function<void()> open;
    };
    // Takes a pointer to member and looks the panel up when the shot runs. The engine is reset
    // before each shot, so a panel fetched here would belong to a scene that is gone.
    const auto show = [](ark::Handle<GameObject> MenuManager::*panel) {
        return [panel] { AnimationManager::Show((MenuManager::Instance.get()->*panel).get()); };
    };
    const auto state = [](GameState s) { return [s] { GameEvent::SetCurrent(s); }; };
    const std::vector<Shot> shots = {
        {"hud_few_moves", 11, [] { LevelData::LimitAmount(4); }},
        {"MenuPause", 11, state(GameState::Pause)},
        {"MenuComplete", 11,
         [] {
             // Stars and score are set before the state change that opens the menu.
             mainscript::Instance()->stars = 2;
             mainscript::score = 4620;
             GameEvent::SetCurrent(GameState::WinMenu);
         }},
        {"MenuFailed", 11, state(GameState::GameOver)},
        {"MenuGameOver", 11,
         [] {
             AnimationManager::Show(
                 &GameObject::Find("Canvas")->transform().Find("MenuGameOver")->gameObject());
         }},
        {"PreFailedBanner", 11, show(&MenuManager::PreFailedBanner)},
        {"MenuCurrencyShop", 11, show(&MenuManager::MenuCurrencyShop)},
        {"MenuLifeShop", 11, show(&MenuManager::MenuLifeShop)},
        {"MenuSettings", 11, show(&MenuManager::MenuSettings)},
        {"MenuPurchased", 11, [] { MenuManager::Instance->ShowPurchased(1); }},
        {"CongratulationsMenu", 11, show(&MenuManager::CongratulationsMenu)},
        {"PreWinBanner", 11, show(&MenuManager::PreWinBanner)},
        {"Loading", 11, [] { MenuManager::Instance->Loading->SetActive(true); }},
        // Last: the switch stays on for the rest of the run.
        {"hud_symbols", 11, [] { AudioSettings::SetSymbols(true); }},
    };
    std::vector<std::pair<std::string, int>> pages;
    // The levels that have a tutorial page. Pictures are named after the level, not after the
    // page's index.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 11, 15, 17, 26, 41})
        pages.emplace_back("Tutorial_level" + std::to_string(level), level);

    // Runs until the round is playing, for 400 frames at most. With a tutorial page Playing does
    // not come without a press, so the wait ends once i passes 200. The frame is run in the if's
    // initialiser, which means on every pass.
    const auto start = [](int level, bool autoStart) {
        Engine::Get().Reset();
        ASSERT_TRUE(LoadRound(level, autoStart));
        // The field scrolls in and the start banner goes; a tutorial page then waits.
        for (int i = 0; i < 400 && GameEvent::Current() != GameState::Playing; ++i)
            if (Engine::Get().RunFrames(1); i > 200 && !autoStart) break;
    };
    // The 90 frames let the panel's opening animation end before the picture is drawn.
    const auto save = [&](const std::string& name) {
        Engine::Get().RunFrames(90);
        Display::Render();
        EXPECT_TRUE(Display::SaveScreenshot(std::string(dir) + "/" + name + suffix)) << name;
    };
    for (const Shot& shot : shots) {
        start(shot.level, true);
        // The player is made anew with each round, so the gems have to be set again.
        if (InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get())
            player->Gems = 31;
        shot.open();
        save(shot.name);
    }
    for (const auto& [name, level] : pages) {
        start(level, false);
        save(name);
    }
    Engine::Get().Reset();
    PlayerPrefs::Close();
    Display::Close();
    // A static flag, switched off again for the tests that follow.
    RoundPanels::autoStart = false;
}

}  // namespace
}  // namespace ark::test
