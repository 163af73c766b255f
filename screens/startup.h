#pragma once
// The map's start-up piece: the first-opening animation of a run, and the offer of coins for
// watching an advertisement when one is ready.
#include "platform/component.h"
#include "platform/object.h"

namespace ark {
class GameObject;
}

class Startup final : public ark::Component {
  public:
    static inline ark::Handle<Startup> instance;
    ark::Handle<ark::GameObject> startAnimation;
    ark::Handle<ark::GameObject> RedeemCoinsPopup;
    /// Whether a rewarded advertisement is ready; none is until the advertisement service exists.
    static inline bool (*isRewardedVideoReady)() = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Plays the first-opening animation when this is the first map of the run; true when it
    /// started.
    static bool CheckAnimation();
    /// The coins-for-an-advertisement popup is up.
    static bool PopupShown();
};
