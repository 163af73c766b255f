/*
 * Shows one boost at a time and runs its purchase. SetBoost fills the panel and stores the
 * caller's callback; BuyBoost checks the gems, calls it with the price and closes. The panel takes
 * no gems itself: that is the callback's work.
 */
#include "progress/boost_shop.h"

#include "platform/game_object.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"

#include <string>

void BoostShop::Awake() {
    Register();
}

void BoostShop::Register() {
    Instance = this;
    const auto& configured = Boosters::Economy().boostPrices;
    // Stops at the shorter list, so a boost without a configured price keeps the one it had.
    for (size_t i = 0; i < prices.size() && i < configured.size(); ++i) prices[i] = configured[i];
}

void BoostShop::OnDestroy() {
    // Another panel may have registered since; its entry must stay.
    if (Instance.get() == this) Instance.reset();
}

void BoostShop::SetBoost(BoostType t, std::function<void(int)> buyCallback) {
    const auto i = static_cast<size_t>(t);
    if (i >= prices.size()) return;
    boostType = t;
    // Activated before the labels are filled: a panel built hidden runs Awake on first showing,
    // which loads the prices read below.
    gameObject().SetActive(true);
    if (icon) icon->sprite = icons[i];
    if (title) title->text = titles[i];
    if (description) description->text = descriptions[i];
    if (price) price->text = std::to_string(prices[i]);
    buySuccess = std::move(buyCallback);
}

void BoostShop::BuyBoost() {
    const auto i = static_cast<size_t>(boostType);
    if (i >= prices.size()) return;
    const int cost = prices[i];
    // An exact balance is enough: 50 gems buy a boost costing 50. When short, the panel stays open
    // with its callback, so the player can try again.
    if (InitScriptName::InitScript::Gems < cost) {
        if (!currencyShop) currencyShop = ark::GameObject::Find(kCurrencyShopName);
        if (currencyShop) currencyShop->SetActive(true);
        return;
    }
    if (buySuccess) buySuccess(cost);
    Close();
}

void BoostShop::Close() {
    SoundBase::Play(&SoundBase::click);
    gameObject().SetActive(false);
    if (mainscript::Instance()) GameEvent::SetCurrent(GameState::WaitAfterClose);
}
