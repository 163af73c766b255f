/*
 * Shows the progress towards a booster earned with advertisements and announces the win.
 * RewardForBoosters names the reward and asks the controller, which reaches this shop again
 * through shared to update the label and open the success panel.
 */
#include "progress/shop_script.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "progress/rewarded_ad_controller.h"

#include <string>

std::string ShopScript::ProgressText(int c) {
    return std::to_string(c) + " / " + std::to_string(RewardedAdController::kVideosPerBooster);
}

void ShopScript::Start() {
    shared = this;
    // In other scenes the label keeps its text until ShowProgress is called.
    if (ark::Engine::Get().activeSceneName() == "map")
        ShowProgress(ark::PlayerPrefs::GetInt(RewardedAdController::kRandomBoosterKey, 0));
}

void ShopScript::OnDestroy() {
    if (shared.get() == this) shared.reset();
}

void ShopScript::RewardForBoosters() {
    RewardedAdController& ads = RewardedAdController::Get();
    ads.rewardType = RewardType::Booster;
    ads.ShowRewardBasedVideo();
}

void ShopScript::ShowSuccessPanel() {
    if (sucesPanel) sucesPanel->SetActive(true);
}

void ShopScript::UpdateText(const std::string& text) {
    if (shopProgText) shopProgText->text = text;
    ShowSuccessPanel();
}

void ShopScript::ShowProgress(int c) {
    if (rewardBoostText) rewardBoostText->text = ProgressText(c);
}
