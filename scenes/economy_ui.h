#pragma once
// The economy's scene set-up: the booster bar and booster shop of the round, and the small
// interface pieces (panels, buttons, labels) the economy's panels are made of.
#include "platform/math.h"

#include <functional>
#include <string>

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

namespace scenes::economy_ui {

// Canvas units of the 1080 x 1920 reference screen.
inline constexpr float kPanelWidth = 900;

ark::GameObject* Centred(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size);
ark::GameObject* FullScreen(ark::GameObject* parent, const std::string& name);
ark::Text* Label(ark::GameObject* object, const std::string& text, float size,
                 bool onButton = false);
ark::UiImage* Picture(ark::GameObject* object, const std::string& sprite, bool catchesPointer);
/// A light panel with rounded corners.
ark::UiImage* Panel(ark::GameObject* object);
/// A green button with a caption that runs `onClick`.
ark::GameObject* Button(ark::GameObject* parent, const std::string& name,
                        const std::string& caption, ark::Vector2 position, ark::Vector2 size,
                        std::function<void()> onClick);
/// A full-screen dimmed layer with a centred panel of `height`, hidden; returns the layer.
ark::GameObject* Popup(ark::GameObject* canvas, const std::string& name, float height,
                       ark::GameObject** panel);

/// The round's booster bar (NewBoost) at the bottom of `canvas` and its booster shop, bound
/// to the launcher cell `launcher`.
void BuildBoosterBar(ark::GameObject* canvas, ark::GameObject* launcher);

/// The three pre-round boost buttons of the round, the boost shop panel and the aim-boost
/// look of the launcher cell.
void BuildBoostButtons(ark::GameObject* canvas);

}  // namespace scenes::economy_ui
