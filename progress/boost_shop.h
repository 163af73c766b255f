#pragma once
// The small shop panel of one pre-round boost: its picture, title, description and gem price,
// and the buy button.
#include "platform/component.h"
#include "platform/object.h"
#include "progress/boost_type.h"

#include <array>
#include <functional>
#include <string>

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

class BoostShop final : public ark::Component {
  public:
    /// The boost shop of the scene (the menus' MenuBoostShop).
    static inline ark::Handle<BoostShop> Instance;
    /// Name of the currency shop panel, opened when the gems are not enough.
    static constexpr const char* kCurrencyShopName = "MenuCurrencyShop";

    // Indexed by BoostType.
    std::array<std::string, 3> icons;
    std::array<std::string, 3> titles;
    std::array<std::string, 3> descriptions;
    std::array<int, 3> prices{};

    ark::Handle<ark::UiImage> icon;
    ark::Handle<ark::Text> title;
    ark::Handle<ark::Text> description;
    ark::Handle<ark::Text> price;
    BoostType boostType = BoostType::ExtraSwitchBallsBoost;
    /// The purchase, set by the button that opened the panel; takes the price.
    std::function<void(int)> buySuccess;
    /// The currency shop panel (found by name when unset).
    ark::Handle<ark::GameObject> currencyShop;

    /// Becomes Instance; the prices come from the settings.
    void Awake() override;
    /// What Awake does, for a panel built hidden (whose Awake waits until it is first shown).
    void Register();
    void OnDestroy() override;

    /// Shows the panel for boost t with the purchase to run.
    void SetBoost(BoostType t, std::function<void(int)> buyCallback);
    /// The buy button: with enough gems, the purchase and the panel closes; otherwise the
    /// currency shop opens over it.
    void BuyBoost();
    /// Closes the panel as a menu: a paused round plays on after a moment.
    void Close();
};
