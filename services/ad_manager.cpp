#include "services/ad_manager.h"

#include "platform/player_prefs.h"
#include "utils/logs_manager.h"

#include <string>

using Vennic::Utils::Logs::LogsManager;

void AdManager::Awake() {
    SingletonMono<AdManager>::Awake();
    if (!isInstance()) return;
    ark::PlayerPrefs::SetInt(kMatchAmountKey, 0);
    ark::PlayerPrefs::Save();
}

bool AdManager::canShowAds(int level) {
    countMatch = true;
    if (level <= kMinLevel) {
        LogsManager::Log("Can't show Interstitial Ads: Low levels (Min level: " +
                         std::to_string(kMinLevel) + ")");
        return false;
    }
    if (!ark::PlayerPrefs::HasKey(kMatchAmountKey)) ark::PlayerPrefs::SetInt(kMatchAmountKey, 0);
    const int count = ark::PlayerPrefs::GetInt(kMatchAmountKey);
    const bool answer = count % kInterval == 0;
    LogsManager::Log("Can show Interstitial Ads?: " + std::string(answer ? "True" : "False") +
                     " , Amount: " + std::to_string(count) +
                     " , Interval: " + std::to_string(kInterval));
    return answer;
}

void AdManager::matchFinished() {
    if (!ark::PlayerPrefs::HasKey(kMatchAmountKey)) ark::PlayerPrefs::SetInt(kMatchAmountKey, 0);
    if (!countMatch) return;
    const int count = ark::PlayerPrefs::GetInt(kMatchAmountKey) + 1;
    ark::PlayerPrefs::SetInt(kMatchAmountKey, count);
    LogsManager::Log("Match finished, match amount: " + std::to_string(count));
    ark::PlayerPrefs::Save();
    countMatch = false;
}

void AdManager::MatchFinished() {
    if (AdManager* live = instance.get()) live->matchFinished();
}
