#pragma once
// One on every panel. Its operations are what the panel's buttons do; several of them depend
// on the panel's object name ("MenuPlay", "MenuFailed", "MenuGameOver", "PreFailedBanner",
// "MenuComplete", "MenuPause", "PlayMain", "ShopMenu").
//
// A panel opens with the first swish and a short pop-in of its contents; it closes with the
// second swish and a shrink, and is hidden when the shrink ends. Buttons play the click.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace ark {
class GameObject;
}

class AnimationManager final : public ark::Component {
  public:
    /// The panel opened last.
    static inline ark::Handle<AnimationManager> instance;
    /// The open panels in the order they opened; Escape closes the last.
    static const std::vector<ark::Handle<AnimationManager>>& OpenPanels();

    /// Shows an interstitial advertisement; the advertisement service sets it. Until then
    /// nothing is shown.
    static inline std::function<void()> showInterstitial;
    /// Whether a rewarded advertisement is loaded; the failed menu offers one only then.
    static inline std::function<bool()> rewardedReady;
    /// How long the covering fade is given before the scene is replaced.
    static constexpr float kFadeWait = 0.5f;
    /// Seconds of the opening pop-in and of the closing shrink.
    static constexpr float kOpenTime = 0.3f;
    static constexpr float kCloseTime = 0.15f;

    /// The opening plays the first swish.
    bool PlayOnEnable = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Button operations.
    void Play();
    void Next();
    void CloseMenu();
    void PlaySoundButton();
    void Pause();
    void PlayTutorial();
    void GoToMap();
    void LoseLifeAndGoMap();
    void Quit();
    void RestartLevel();
    void ReloadLevel();
    void NextLevel();
    void GoOnFailed();
    /// The price is the number in the label "PriceRefill" inside the pressed button.
    void BuyLife(ark::GameObject* button);
    void BuyGems();
    void ShowMenu(ark::GameObject* panel);
    void ShowSettings(ark::GameObject* panel);
    void SoundOff(ark::GameObject* marker);
    void MusicOff(ark::GameObject* marker);
    /// The colour-blind symbols on the balls, on and off like the sound switch.
    void SymbolsOff(ark::GameObject* marker);
    void ShowGameOver();
    void ShowAds();
    void WatchAdsButtonPressed();
    void ShowLoading(ark::GameObject* panel);
    void Info() {}
    void QuitGame() {}
    /// The opening animation has ended.
    void OnFinished();

    /// Hides the panel with its closing animation and the second swish.
    void Hide();
    /// Shows a panel (with its opening, when it carries an AnimationManager).
    static void Show(ark::GameObject* panel);

    /// Runs when the opening animation ends; panels with stars to show set it.
    std::function<void()> onOpened;

    // Scene changes: the screen is covered, and kFadeWait later the scene is replaced.
    ark::Sequence GoToMapEnum();
    ark::Sequence GoToGame();
    ark::Sequence NextLevelEnum();
    ark::Sequence RestartLevelEnum();
    ark::Sequence ReloadLevelEnum();
    /// Covers the screen, waits, moves "OpenLevel" on by `openLevelStep` and loads `scene`
    /// (the active scene when empty).
    static ark::Sequence CoverThenLoad(std::string scene, int openLevelStep);

    /// With fewer lives than the cap, sets 10 lives in memory; the lives counter clamps them to
    /// the cap when it next reads them. The panel stays open.
    static void BuyLifeShop();

    /// Shows the switchboard's coin offers panel (SuperiorBundle), through the coin offers
    /// screen when it is that screen.
    static void ShowSuperiorBundle();

  private:
    static void ShowInterstitialFor(int level);
    bool closing_ = false;
};
