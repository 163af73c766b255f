#pragma once
// The round's start and end until the menus exist: on PrePlayBanner a "Level N" banner hands
// the state to Playing after a tap or 1.5 s; on WinMenu and GameOver a panel shows the result,
// the stars and the score, with "Retry", "Map" and, after a win, "Next"; they change the
// scene through the panel's AnimationManager, so the screen is covered first.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <array>

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

enum class GameState : int32_t;

class AnimationManager;

class RoundPanels final : public ark::Component {
  public:
    /// How long the start banner stays without a tap.
    static constexpr float kBannerTime = 1.5f;
    /// Skips the start banner: the round goes to Playing as soon as it is ready (--auto-start).
    static inline bool autoStart = false;
    /// The class-wide state as a fresh process has it.
    static void ResetState() { autoStart = false; }

    // Scene values.
    ark::Handle<ark::GameObject> banner;
    ark::Handle<ark::Text> bannerText;
    ark::Handle<ark::GameObject> resultPanel;
    ark::Handle<ark::Text> resultTitle;
    ark::Handle<ark::Text> resultScore;
    std::array<ark::Handle<ark::UiImage>, 3> resultStars;
    ark::Handle<ark::GameObject> retryButton;
    ark::Handle<ark::GameObject> nextButton;
    ark::Handle<ark::GameObject> mapButton;

    /// Listens to the state from creation on, so the first state of the round is seen.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The banner's text for a level: "Level 7".
    static std::string BannerText(int level);
    /// Plays the round again.
    void Retry();
    /// Plays the next packaged level.
    void Next();
    /// Back to the level map.
    void Map();
    /// The packaged level `level` exists.
    static bool HasLevel(int level);

  private:
    AnimationManager* Panel() const;
    void OnStatus(GameState state);
    void ShowResult(bool won);
    ark::Sequence ShowBanner();
    bool bannerRunning_ = false;
};
