/*
 * Sells the two coin offers and counts when they are due. showScreen reads the stored balance into
 * coins, the buy methods compare their cost with that copy, and takeMoney writes the reduced copy
 * back. The copy must therefore be read again whenever coins may have changed elsewhere, as
 * RefreshAfterShop does once the currency shop closes.
 */
#include "progress/bundles_screen_manager.h"

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/rewarded_ad_controller.h"
#include "services/attribution_manager.h"

#include <cstdlib>
#include <string>

std::string BundlesScreenManager::FormatN0(int value) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    // Works from the right so that earlier insertions do not shift later positions: 1234567
    // becomes 1234,567 at i = 4, then 1,234,567 at i = 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return value < 0 ? "-" + digits : digits;
}

// The costs must be set here, before Start writes them on the price labels.
void BundlesScreenManager::Awake() {
    instance = this;
    const EconomySettings& economy = Boosters::Economy();
    showIfNotEnoughCoins = economy.showIfNotEnoughCoins;
    extraBallsCost = economy.extraBallsCost;
    ballBoosterCost = economy.ballBoosterCost;
    superiorBundleInterval = economy.superiorBundleInterval;
}

void BundlesScreenManager::Start() {
    if (extraBallsText) extraBallsText->text = FormatN0(extraBallsCost);
    if (ballBoosterText) ballBoosterText->text = FormatN0(ballBoosterCost);
}

void BundlesScreenManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void BundlesScreenManager::ShowScreen() {
    if (BundlesScreenManager* live = instance.get()) live->showScreen();
}

void BundlesScreenManager::showScreen() {
    coins = ark::PlayerPrefs::GetInt(SAVE_COINS);
    // Stays closed only if the setting is off and neither offer is affordable. With 50 coins and
    // costs of 100 and 40, it opens.
    if (!showIfNotEnoughCoins && coins < extraBallsCost && coins < ballBoosterCost) return;
    updateMoneyText();
    if (screen) screen->SetActive(true);
}

void BundlesScreenManager::buyExtraBalls() {
    if (coins < extraBallsCost) {
        if (ShopMenu) ShopMenu->SetActive(true);
        StartCoroutine(RefreshAfterShop());
        return;
    }
    if (extraBallsAnimator) extraBallsAnimator->SetTrigger("Start");
    takeMoney(extraBallsCost);
    RewardedAdController::GoOnFailed(RewardedAdController::kFailedPanel);
    if (screen) screen->SetActive(false);
}

void BundlesScreenManager::buyBallBoosterBundle() {
    if (coins < ballBoosterCost) {
        if (ShopMenu) ShopMenu->SetActive(true);
        StartCoroutine(RefreshAfterShop());
        return;
    }
    if (ballBoosterAnimator) ballBoosterAnimator->SetTrigger("Start");
    // Adds one to every id from 0 to 3. The screen stays open, unlike after buyExtraBalls.
    for (int id = 0; id < Boosters::kCount; ++id) Boosters::Add(id, 1);
    takeMoney(ballBoosterCost);
}

// Has no balance check of its own; both buy methods make it first. The label reads the store, so
// the new balance is written before the text is updated.
void BundlesScreenManager::takeMoney(int amount) {
    AttributionManager::CustomEvent(AttributionManager::EventType::BundlePurchase);
    coins -= amount;
    ark::PlayerPrefs::SetInt(SAVE_COINS, coins);
    ark::PlayerPrefs::Save();
    updateMoneyText();
}

void BundlesScreenManager::updateMoneyText() {
    if (moneyText) moneyText->text = FormatN0(ark::PlayerPrefs::GetInt(SAVE_COINS));
}

// Waits frame by frame until the shop is hidden, since coins bought there reach the store but not
// the copy in coins.
ark::Sequence BundlesScreenManager::RefreshAfterShop() {
    while (ShopMenu && ShopMenu->activeInHierarchy()) co_await ark::WaitForEndOfFrame();
    coins = ark::PlayerPrefs::GetInt(SAVE_COINS);
    updateMoneyText();
}

// Each call advances the stored counter, even when the interval is 0 or -1, so call it once per
// opening. With an interval of 3, it returns true at counts 3, 6 and 9.
bool BundlesScreenManager::canShowSuperiorBundle() {
    if (!ark::PlayerPrefs::HasKey(SUPERIOR_BUNDLE)) ark::PlayerPrefs::SetInt(SUPERIOR_BUNDLE, 0);
    const int count = ark::PlayerPrefs::GetInt(SUPERIOR_BUNDLE) + 1;
    ark::PlayerPrefs::SetInt(SUPERIOR_BUNDLE, count);
    ark::PlayerPrefs::Save();
    // Must come before the remainder below, which would divide by zero.
    if (superiorBundleInterval == 0) return false;
    if (superiorBundleInterval == -1) return true;
    return count % superiorBundleInterval == 0;
}
