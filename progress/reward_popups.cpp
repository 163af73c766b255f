/*
 * Gives out the shops' rewards and drives the popups around them. RewardedVideo shows the popup,
 * grants gems or lives and closes the shop, and a missing object skips only its own step.
 * StartupAdPopup decides once, in Start, whether to show its offer.
 */
#include "progress/reward_popups.h"

#include "platform/game_object.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "services/ad_manager.h"

using InitScriptName::InitScript;

void RewardIcon::SetIconSprite(int i) {
    // Negative values leave before the cast, which would turn -1 into a huge index. Each list has
    // its own bounds check, so a missing string does not stop the picture.
    if (i < 0) return;
    const auto at = static_cast<size_t>(i);
    if (icon && at < sprites.size()) icon->sprite = sprites[at];
    if (text && at < strings.size()) text->text = strings[at];
}

void RewardedVideo::GetCoins(int addCoins) {
    ShowPopup(0);
    if (InitScript* player = InitScript::Instance.get()) player->AddGems(addCoins);
    CloseShop();
}

void RewardedVideo::GetLifes() {
    ShowPopup(1);
    if (InitScript* player = InitScript::Instance.get()) player->RestoreLifes();
    CloseShop();
}

void RewardedVideo::ShowPopup(int icon) {
    ark::GameObject* popup = RewardPopup.get();
    if (!popup) return;
    if (RewardIcon* reward = popup->GetComponent<RewardIcon>()) reward->SetIconSprite(icon);
    popup->SetActive(true);
}

void RewardedVideo::CloseShop() {
    if (shopPanel) shopPanel->SetActive(false);
}

void StartupAdPopup::Awake() {
    instance = this;
}

void StartupAdPopup::Start() {
    if (RedeemCoinsPopup) RedeemCoinsPopup->SetActive(AdManager::RewardedReady());
}

void StartupAdPopup::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void StartupAdPopup::WatchAdsToRedeemCoins() {
    RewardedAdController& ads = RewardedAdController::Get();
    // Set before the request, because the controller reads this field when it grants.
    ads.rewardType = RewardType::Coins;
    ads.ShowRewardBasedVideo();
    if (RedeemCoinsPopup) RedeemCoinsPopup->SetActive(false);
}
