#pragma once
// The player state: lives and their cap, gems and the boost-activated flag. This holds what the
// round needs of it: loading the lives when a scene starts, the first start, and the life given
// back on a win and taken on a loss. The refill timer, saving on pause and the map's level
// choice are added with the player's wallet.
#include "platform/component.h"
#include "platform/object.h"

#include <cstdint>

namespace InitScriptName {

class InitScript final : public ark::Component {
  public:
    /// The player state of the running scene; every scene makes its own.
    static inline ark::Handle<InitScript> Instance;

    /// The preference keys this component keeps.
    static constexpr const char* kLifesKey = "Lifes";
    static constexpr const char* kGemsKey = "Gems";
    static constexpr const char* kLaunchedKey = "Lauched";

    int32_t Lifes = 0;
    int32_t CapOfLife = 5;
    int32_t Gems = 0;
    /// A boost was activated for the next launch; the launch clears it.
    bool BoostActivated = false;
    /// This run is the first start of the game on this device.
    bool FirstTime = false;

    /// On creation: becomes Instance, makes the settings if none exist yet, loads "Lifes" and
    /// "Gems", takes the life cap from the settings and, on the very first start, hands out the
    /// first lives and gems and switches music and sound on.
    void Awake() override;
    void OnDestroy() override;

    /// Lifes += count, kept at or below the cap; stores "Lifes".
    void AddLife(int count);
    /// With lives left: Lifes -= count; stores "Lifes". Nothing at 0 lives.
    void SpendLife(int count);
    /// The lives, first clamped (and stored) when above the cap.
    int GetLife();
    /// Gems -= count; stores "Gems". Callers check the price first.
    void SpendGems(int count);
    /// Gems += count; stores "Gems".
    void AddGems(int count);
    /// Lives back to the cap; stores "Lifes".
    void RestoreLifes();
};

}  // namespace InitScriptName
