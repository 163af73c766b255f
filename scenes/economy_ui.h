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

class BundlesScreenManager;
class DailyRewardOffer;
class MenuManager;
class ShopScript;
class Startup;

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

/// The three pre-round boost buttons under `buttonParent` (the first at `first` from
/// `anchor`, then `step` apart), the boost shop panel on `canvas`, and in the round the
/// aim-boost look of the launcher cell.
void BuildBoostButtons(ark::GameObject* canvas, ark::GameObject* buttonParent, ark::Vector2 anchor,
                       ark::Vector2 first, ark::Vector2 step);
/// The daily reward panel of `offer`; returns the panel.
ark::GameObject* BuildDailyReward(ark::GameObject* canvas, DailyRewardOffer* offer);
/// The coin offers screen of `offers`.
void BuildCoinOffers(ark::GameObject* canvas, BundlesScreenManager* offers);
/// The round's coin offers after a failure: the screen lies over the failed menu and under the
/// shops, and the switchboard `menus` shows it as its SuperiorBundle.
void BuildRoundCoinOffers(ark::GameObject* canvas, MenuManager* menus);
/// The map's economy: the coin label with the daily reward, the shop button and its shop, the
/// coins-for-an-advertisement popup of `startup` and the boost buttons of the play menu's
/// `playMenuBody`.
void BuildMapEconomy(ark::GameObject* canvas, ark::GameObject* playMenuBody, Startup* startup);
/// The map's shop: advertisements for a booster (with the progress) and for coins; hidden.
ShopScript* BuildMapShop(ark::GameObject* canvas);

}  // namespace scenes::economy_ui
