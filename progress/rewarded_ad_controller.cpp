/*
 * Carries a chosen reward from the button that asks for it to the grant. A caller sets rewardType
 * and calls ShowRewardBasedVideo, which hands the request to AdManager.
 * HandleRewardBasedVideoRewarded later reads the type and grants a continue, coins or a step
 * towards a booster. There is one rewardType for all callers, so the last value set before the
 * grant decides. Scene changes are followed separately, for the banner.
 */
#include "progress/rewarded_ad_controller.h"

#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "progress/boosters.h"
#include "progress/init_script.h"
#include "progress/shop_script.h"
#include "round/game_event.h"
#include "services/ad_manager.h"
#include "services/attribution_manager.h"
#include "utils/logs_manager.h"

#include <string>

using Vennic::Utils::Logs::LogsManager;

RewardedAdController& RewardedAdController::Get() {
    if (RewardedAdController* live = instance.get()) return *live;
    return *ark::GameObject::Create("RewardedAdController")->AddComponent<RewardedAdController>();
}

void RewardedAdController::Awake() {
    SingletonMono<RewardedAdController>::Awake();
    // A controller that is not the instance leaves without subscribing, and its sceneToken_ stays
    // 0.
    if (!isInstance()) return;
    sceneToken_ = ark::Engine::Get().activeSceneChanged.Subscribe(
        [this](const std::string&, const std::string& next) { ShouldPresentBanner(next); }, this);
}

void RewardedAdController::OnDestroy() {
    // The subscribed function captures this, so it has to be removed before the object goes. A
    // token of 0 means there was no subscription.
    if (sceneToken_) ark::Engine::Get().activeSceneChanged.Unsubscribe(sceneToken_);
    sceneToken_ = 0;
    SingletonMono<RewardedAdController>::OnDestroy();
}

void RewardedAdController::ShowRewardedVideo() {
    // Reported when asked for, before the advertisement or the grant.
    AttributionManager::CustomEvent(AttributionManager::EventType::ContinueMatch);
    RewardedAdController& ads = Get();
    ads.rewardType = RewardType::ExtraLives;
    ads.ShowRewardBasedVideo();
}

void RewardedAdController::ShowRewardedVideoForCoins() {
    AttributionManager::CustomEvent(AttributionManager::EventType::Get25Coins);
    RewardedAdController& ads = Get();
    ads.rewardType = RewardType::Coins;
    ads.ShowRewardBasedVideo();
}

void RewardedAdController::ShowRewardBasedVideo() {
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardedVideo();
    else
        LogsManager::Log("Rewarded Ad Failed To Show: no advertisement manager");
}

void RewardedAdController::HandleRewardBasedVideoRewarded() {
    // Copied and cleared before the grant, so a second report for the same advertisement finds
    // None and grants nothing.
    const RewardType granted = rewardType;
    rewardType = RewardType::None;
    switch (granted) {
        case RewardType::ExtraLives:
            preFailedLives += 1;
            GoOnFailed(kPreFailedPanel);
            break;
        case RewardType::Coins: {
            InitScriptName::InitScript::AddCoins(Boosters::Economy().rewardedCoins);
            OnCoinsGranted.Invoke(InitScriptName::InitScript::GetCoins());
            break;
        }
        case RewardType::Booster: {
            const int n = ark::PlayerPrefs::GetInt(kRandomBoosterKey, 0);
            int next = n + 1;
            bool won = false;
            // The stored number counts advertisements since the last booster. A stored 3 becomes 4
            // without a win; a stored 4 meets the limit of 5 - 1, wins and goes back to 0, so the
            // fifth one pays.
            if (n >= kVideosPerBooster - 1) {
                next = 0;
                won = true;
                Boosters::Add(ark::Random::Range(0, Boosters::kCount), 1);
            }
            ShopScript* shop = ShopScript::shared.get();
            if (shop) shop->rewardBoosterEarned = won;
            LogsManager::Log("Booster earned: " + std::string(won ? "True" : "False") +
                             " Count: " + std::to_string(next));
            // Saved before the shop and the listeners are told, so code that reads the key in
            // response finds the new count.
            ark::PlayerPrefs::SetInt(kRandomBoosterKey, next);
            ark::PlayerPrefs::Save();
            if (shop) {
                shop->rewardBoosterEarned = false;
                shop->ShowProgress(next);
                if (won) shop->ShowSuccessPanel();
            }
            OnBoosterProgress.Invoke(next, won);
            break;
        }
        case RewardType::None:
            break;
    }
}

void RewardedAdController::ShouldPresentBanner(const std::string& scene) {
    if (scene == "map")
        AdManager::ShowBanner();
    else
        AdManager::HideBanner();
}

// LimitAmount reads without an argument and writes with one, so a limit of 0 becomes 3. A panel
// that is not found is skipped, which lets the same steps serve whichever menus are present.
void RewardedAdController::GoOnFailed(const char* panelName) {
    LevelData::LimitAmount(LevelData::LimitAmount() + kContinueMoves);
    GameEvent::SetCurrent(GameState::WaitAfterClose);
    // The continue offer opens over the failed menu, and the failed menu's own advertisement
    // button asks for the same reward: the round goes on with neither left over it.
    for (const char* name : {panelName, kFailedPanel})
        if (ark::GameObject* panel = ark::GameObject::Find(name)) panel->SetActive(false);
}
