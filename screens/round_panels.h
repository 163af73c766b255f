#pragma once
// The round's start: on PrePlayBanner a "Level N" banner shows for 1.5 s or until a tap, then
// the tutorial panel takes over (it shows the level's page or starts the round at once).
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace ark {
class GameObject;
class Text;
}  // namespace ark

enum class GameState : int32_t;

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
    /// The tutorial panel shown after the banner; without one the round starts.
    ark::Handle<ark::GameObject> tutorial;

    /// Listens to the state from creation on, so the first state of the round is seen.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The banner's text for a level: "Level 7".
    static std::string BannerText(int level);
    /// The packaged level `level` exists.
    static bool HasLevel(int level);

  private:
    void OnStatus(GameState state);
    ark::Sequence ShowBanner();
    bool bannerRunning_ = false;
};
