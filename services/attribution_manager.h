#pragma once
// App starts, resumes and four named events for the analytics service (a file on the
// player's machine, see AnalyticsService). Events are recorded when the player asks, before
// the advertisement or the grant happens.
#include "utils/singleton_mono.h"

#include <string>

class AttributionManager final : public Vennic::Utils::SingletonMono<AttributionManager> {
  public:
    enum class EventType : int {
        ShopOpen = 0,
        BundlePurchase = 1,
        ContinueMatch = 2,
        Get25Coins = 3
    };

    /// The service's key, from the settings; never logged.
    static inline std::string API_KEY;

    /// Takes the key from the settings (the first instance).
    void Awake() override;
    /// Connects before the first frame.
    void Start() override;
    /// Connects again when the app comes back; a pause sends nothing.
    void OnApplicationPause(bool paused) override;

    /// Records the event of `type`; any other value records nothing.
    static void CustomEvent(EventType type);
    /// The event name of `type`, or nullptr.
    static const char* EventName(EventType type);
    /// Connects for `reason` ("start", "resume").
    static void Connect(const char* reason);
};
