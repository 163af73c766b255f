/*
 * Turns a mode name and the times in the settings into a house advertisement service, and creates
 * the objects that use it. StartAdvertisements stores a factory instead of a finished service, so
 * the settings are read when that factory is called.
 */
#include "services/ad_setup.h"

#include "items/level_editor_base.h"
#include "platform/game_object.h"
#include "progress/rewarded_ad_controller.h"
#include "services/ad_manager.h"
#include "services/ads_events.h"
#include "services/local_ad_service.h"

namespace ark::ads {

bool IsAdMode(const std::string& mode) {
    return mode == "normal" || mode == "fail" || mode == "slow" || mode == "none";
}

std::unique_ptr<AdService> MakeHouseAdService(const std::string& mode) {
    AdSettings settings;
    if (const LevelEditorBase* live = LevelEditorBase::THIS.get()) {
        settings = live->ads;
    } else {
        // Before the player state has made the settings object, read the packaged file.
        LevelEditorData data;
        // A non-empty result leaves the AdSettings defaults in place, so a service can still be
        // built from them.
        if (LevelEditorBase::LoadPackagedData(data).empty()) settings = data.ads;
    }
    const std::string chosen = mode.empty() ? settings.mode : mode;
    if (chosen == "none") return nullptr;
    LocalAdConfig config;
    // A name that IsAdMode would refuse also ends up as Normal here.
    config.mode = chosen == "fail"   ? LocalAdConfig::Mode::Fail
                  : chosen == "slow" ? LocalAdConfig::Mode::Slow
                                     : LocalAdConfig::Mode::Normal;
    config.loadSeconds = settings.loadSeconds;
    config.slowLoadSeconds = settings.slowLoadSeconds;
    config.interstitialCloseSeconds = settings.interstitialCloseSeconds;
    config.rewardedSeconds = settings.rewardedSeconds;
    return std::make_unique<LocalAdService>(config);
}

void StartAdvertisements(const std::string& mode) {
    // Set before AddComponent, so the factory is in place when the new manager first needs it. The
    // mode is captured by value because the stored lambda outlives this call.
    AdManager::serviceFactory = [mode] { return MakeHouseAdService(mode); };
    if (!AdManager::Instance()) {
        GameObject* object = GameObject::Create("AdManager");
        object->AddComponent<AdManager>();
        object->AddComponent<AdsEvents>();
    }
    RewardedAdController::Get();
}

}  // namespace ark::ads
