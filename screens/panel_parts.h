#pragma once
// The small components of the panels: the win menu's stars, the pause menu, the back key, the
// boost confirmation, and the sound, music and symbol switches with the preferences behind
// them.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

class AnimationManager;

/// The win menu: its stars appear one by one once it has opened.
class MenuComplete final : public ark::Component {
  public:
    static constexpr float kStarInterval = 0.5f;
    std::array<ark::Handle<ark::GameObject>, 3> stars;
    ark::Handle<ark::Text> score;

    /// Hides the stars and shows the round's score.
    void OnEnable() override;
    /// Shows the round's stars, 0.5 s apart.
    void OnAnimationFinished();

  private:
    ark::Sequence ShowStars(int count);
};

/// The pause menu: hidden while paused, the round resumes.
class MenuPause final : public ark::Component {
  public:
    void OnDisable() override;
    /// Plays the click and loads the round again at once, without a fade.
    void Reload();
};

/// Escape (the back key on phones) closes the panel on top, once per press.
class BackButton final : public ark::Component {
  public:
    /// What the key does on this panel; CloseMenu when empty.
    std::function<void(AnimationManager&)> action;
    void Update() override;
};

/// The confirmation shown after a boost was bought.
class PurchasedMenu final : public ark::Component {
  public:
    /// Pictures and captions by index: 0 colour ball, 1 aim, 2 extra balls.
    std::vector<std::string> sprites;
    std::vector<std::string> strings;
    ark::Handle<ark::UiImage> icon;
    ark::Handle<ark::Text> text;

    /// The picture of a boost type: 2 for the extra balls (0), 1 for the aim (2), else 0.
    static int PictureIndex(int boostType);
    void Present(int boostType);
};

/// The switches' preferences: "Sound" (int), "Music" (float) and "Symbols" (int), applied to
/// the mixer's "soundVolume" and "musicVolume", the scene's music source "Music" and the balls'
/// colour symbols.
class AudioSettings {
  public:
    static bool SoundOn();
    static bool MusicOn();
    static bool SymbolsOn();
    static void SetSound(bool on);
    static void SetMusic(bool on);
    static void SetSymbols(bool on);
    /// Brings the mixer and the music source in line with the stored switches.
    static void Apply();
};

/// On a switch ("SoundOn", "MusicOn", "SymbolsOn"): its first child, the off marker, shows
/// whether the switch is off; its label "Text" reads "ON" or "OFF".
class AudioSettingsUI final : public ark::Component {
  public:
    void OnEnable() override;
    /// The caption follows the marker.
    static void ShowCaption(ark::GameObject& switchObject);
};
