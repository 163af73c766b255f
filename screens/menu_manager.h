#pragma once
// The switchboard of menus, one per scene: it holds the panels, shows them when the game state
// changes (the play menu on PlayMenu, the result panel on WinMenu and GameOver), runs the
// start-up show that uncovers a new scene, and spends the life of a lost round.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace ark {
class GameObject;
}

enum class GameState : int32_t;

class MenuManager final : public ark::Component {
  public:
    /// The switchboard of the running scene.
    static inline ark::Handle<MenuManager> Instance;

    // Panels (scene values; any may be missing).
    ark::Handle<ark::GameObject> MenuPlay;
    ark::Handle<ark::GameObject> HardLevelBar, normalBar;
    ark::Handle<ark::GameObject> MenuWin;
    /// The next button inside MenuWin.
    ark::Handle<ark::GameObject> MenuWinNext;
    ark::Handle<ark::GameObject> MenuFailed;
    ark::Handle<ark::GameObject> MenuCurrencyShop;
    ark::Handle<ark::GameObject> MenuLifeShop;
    /// Number of the last level: its win shows no next button.
    int maxLevel = 0;

    /// Set while a rocket or acid burst runs: destroyed balls skip their standard burst effect.
    bool extraEffect = false;

    /// On creation: becomes Instance.
    void Awake() override;
    /// Listens to the game state; starts the start-up show.
    void OnEnable() override;
    void OnDisable() override;
    /// When it is removed: Instance is cleared if it was this one.
    void OnDestroy() override;

    /// Shows the hard-level bar of the play menu when isHard, otherwise the normal bar; it
    /// never hides the other one.
    void ChangeHardLevel(bool isHard);

    /// Whether the running scene's switchboard has extraEffect set.
    static bool ExtraEffect();
    /// Sets extraEffect on the running scene's switchboard, if there is one.
    static void ExtraEffect(bool value);

  private:
    void OnStatusChanged(GameState state);
    ark::Sequence StartupShow(bool checkReward);
};
