#pragma once
// The component on each menu panel: its buttons' operations, the panel's short opening
// animation, and the scene changes that every menu uses (each covers the screen first).
// Several operations act by the panel's object name ("MenuPlay", "MenuGameOver", ...).
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <functional>

class AnimationManager final : public ark::Component {
  public:
    /// The last panel that opened.
    static inline ark::Handle<AnimationManager> instance;
    /// Shows an interstitial advertisement; the advertisement service sets it. Until then
    /// nothing is shown.
    static inline std::function<void()> showInterstitial;
    /// How long the covering fade is given before the scene is replaced.
    static constexpr float kFadeWait = 0.5f;
    /// Length of the opening animation (the panel grows to its size).
    static constexpr float kOpenTime = 0.25f;

    bool PlayOnEnable = true;

    void OnEnable() override;

    // Button operations.
    void Play();
    void CloseMenu();
    void GoToMap();
    void RestartLevel();
    void ReloadLevel();
    void NextLevel();
    /// The opening animation ended.
    void OnFinished();

    // Scene changes.
    ark::Sequence GoToMapEnum();
    ark::Sequence GoToGame();
    ark::Sequence NextLevelEnum();
    ark::Sequence RestartLevelEnum();
    ark::Sequence ReloadLevelEnum();

    /// With fewer lives than the cap, sets 10 lives in memory; the lives counter clamps them to
    /// the cap when it next reads them. The panel stays open.
    static void BuyLifeShop();

  private:
    static void ShowInterstitialFor(int level);
    ark::Sequence Open();
    ark::Sequence CoverThenLoad(const char* scene, int openLevelStep);
};
