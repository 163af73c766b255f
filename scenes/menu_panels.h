#pragma once
// The round's panels, as a scene editor would hold them: every menu under the scene object
// "Canvas", the loading indicator under "CanvasLoading", the pause button, and the
// switchboard's references to them.
//
// Panels by object name, each with an AnimationManager and the back key, hidden until shown:
//   "MenuPause"        Resume, Retry, Settings, Map
//   "MenuComplete"     the stars one by one, the score; "Image/Buttons/Next", Retry, Map
//   "MenuFailed"       Continue (opens the offer), Retry, Map; Escape shows the game-over panel;
//                      "Image/Buttons/Ads" waits for the advertisement service
//   "MenuGameOver"     Map, Retry
//   "PreFailedBanner"  +moves for gems: Continue, No thanks
//   "MenuCurrencyShop" gem offers (disabled until rewarded videos exist)
//   "MenuLifeShop"     the lives and a refill for gems ("PriceRefill" inside "Refill")
//   "MenuSettings"     the "SoundOn", "MusicOn" and "SymbolsOn" switches
//   "MenuPurchased"    the boost confirmation
//   "CongratulationsMenu", "Tutorial", "PreTutorial", "PreWinBanner"
#include <string>
#include <vector>

namespace ark {
class GameObject;
}

class MenuManager;

namespace scenes {

/// Seconds the pre-tutorial panel and the win banner stay.
inline constexpr float kShortBannerTime = 1.5f;
/// Levels a development run (--dev) gives 3 stars on start.
inline constexpr int kTestUnlockLevels = 60;

/// The tutorial pages: captions and pictures, page 0 to 12.
const std::vector<std::string>& TutorialCaptions();
const std::vector<std::string>& TutorialPictures();

/// Builds the panels under `canvas` and hands them to the scene's switchboard.
void BuildRoundMenus(ark::GameObject* canvas);
/// The map's panels under `canvas`: the settings (its button in the bottom left corner), the
/// life shop (a tap on the lives of "TopBar") and the currency shop (a tap on the gems), the
/// boost confirmation and the loading indicator; they are handed to `menus`, with the
/// development unlock.
void BuildMapMenus(ark::GameObject* canvas, MenuManager* menus);

}  // namespace scenes
