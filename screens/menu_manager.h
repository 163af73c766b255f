#pragma once
// The switchboard of the scene's panels: it holds every panel, shows them when the game state
// changes, spends the life of a lost round, runs the scene changes and the start-up show that
// uncovers a new scene, and keeps the coin label of the map current. It also carries the flag
// the rocket and acid bursts raise while they run.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>

namespace ark {
class GameObject;
class Text;
}  // namespace ark

enum class GameState : int32_t;

class MenuManager final : public ark::Component {
  public:
    /// The switchboard of the running scene.
    static inline ark::Handle<MenuManager> Instance;

    // Panels (scene values).
    ark::Handle<ark::GameObject> MenuPlay;
    ark::Handle<ark::GameObject> HardLevelBar, normalBar;
    ark::Handle<ark::GameObject> MenuPause;
    /// Contains the child "Image/Buttons/Next".
    ark::Handle<ark::GameObject> MenuWin;
    ark::Handle<ark::GameObject> MenuFailed;
    ark::Handle<ark::GameObject> MenuCurrencyShop;
    ark::Handle<ark::GameObject> PreFailedBanner;
    ark::Handle<ark::GameObject> RewardPopup;
    ark::Handle<ark::GameObject> MenuLifeShop;
    /// Carries a PurchasedMenu.
    ark::Handle<ark::GameObject> MenuPurchased;
    /// The first child of "CanvasLoading", found on creation.
    ark::Handle<ark::GameObject> Loading;
    ark::Handle<ark::GameObject> SuperiorBundle;
    ark::Handle<ark::GameObject> CongratulationsMenu;
    ark::Handle<ark::GameObject> MenuSettings;
    ark::Handle<ark::GameObject> PrePlayBanner, PreWinBanner, MenuBoostShop, MenuSettingQuit,
        ShopPanel;
    ark::Handle<ark::Text> coinsCount;

    /// Set while a rocket or acid burst runs: destroyed balls skip their standard burst effect.
    bool extraEffect = false;
    /// The last level: the win menu hides "Next" on it and the congratulations follow it.
    int maxLevel = 0;
    /// Levels given 3 stars on creation in a development build.
    int testUnlockLevels = 0;

    /// On creation: becomes Instance, finds the loading indicator and, in a development build,
    /// unlocks the first testUnlockLevels levels.
    void Awake() override;
    /// Listens to the game state while enabled and starts the start-up show; in the scene
    /// "map" also shows the coins and forgets the last level.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Whether the running scene's switchboard has extraEffect set.
    static bool ExtraEffect();
    /// Sets extraEffect on the running scene's switchboard, if there is one.
    static void ExtraEffect(bool value);

    void ChangeHardLevel(bool isHard);
    void UpdateCoinCounter();
    void ShowCurrencyShop();
    void ShowLifeShop();
    /// The confirmation after a boost was bought: picture 2 for the extra balls, 1 for the aim,
    /// 0 for the colour ball.
    void ShowPurchased(int boostType);
    /// The coin flight, when the scene has one.
    void PlayCoinAnim();
    void OnStatusChanged(GameState state);

    // Scene changes (AnimationManager::CoverThenLoad), run here so that they outlive the
    // panel that asked for them; a second request during the wait is ignored.
    void GoToMapEnum();
    void GoToGame();
    void NextLevelEnum();
    void RestartLevelEnum();
    void ReloadLevelEnum();

  private:
    ark::Sequence Change(std::string scene, int levelStep);
    ark::Sequence StartupShow(bool checkReward);
    bool changing_ = false;
};
