/*
 * Reports app starts, resumes and four player actions to the analytics service. Every report asks
 * GetInstance for the service with the run's key and is dropped when that returns nullptr, so
 * callers need not know whether analytics is on.
 */
#include "services/attribution_manager.h"

#include "services/analytics_service.h"
#include "services/service_settings.h"

void AttributionManager::Awake() {
    SingletonMono<AttributionManager>::Awake();
    // A duplicate instance leaves the shared static key alone.
    if (!isInstance()) return;
    API_KEY = ServiceSettings::Get().attributionApiKey;
}

void AttributionManager::Start() {
    if (isInstance()) Connect("start");
}

void AttributionManager::OnApplicationPause(bool paused) {
    // The callback with false means that the app is running again, hence "resume".
    if (!paused && isInstance()) Connect("resume");
}

namespace {

/// The key of the run, also for events recorded before the first instance woke.
const std::string& Key() {
    return AttributionManager::API_KEY.empty() ? ServiceSettings::Get().attributionApiKey
                                               : AttributionManager::API_KEY;
}

}  // namespace

const char* AttributionManager::EventName(EventType type) {
    switch (type) {
        case EventType::ShopOpen:
            return "SHOP_OPEN";
        case EventType::BundlePurchase:
            return "BUNDLE_PURCHASE";
        case EventType::ContinueMatch:
            return "CONTINUE_MATCH_WITH_REWARDED_AD";
        case EventType::Get25Coins:
            return "GET_25_EXTRA_COINS_AD";
    }
    // Reached only by a value cast from outside the enum; CustomEvent then returns before it looks
    // for a service. A new enumerator needs its own case above to be recorded.
    return nullptr;
}

void AttributionManager::Connect(const char* reason) {
    if (AnalyticsService* service = AnalyticsService::GetInstance(Key())) service->Connect(reason);
}

void AttributionManager::CustomEvent(EventType type) {
    const char* name = EventName(type);
    if (!name) return;
    if (AnalyticsService* service = AnalyticsService::GetInstance(Key())) service->SendEvent(name);
}
