#pragma once
// The older rate-us popup with a counter of its own: every popupShowInterval-th call of
// showPopup shows it, until the player presses rate.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

#include <string>

class RateUsManager final : public ark::Component {
  public:
    static constexpr const char* RATE_US_POPUP = "RATE_US_POPUP";

    static inline ark::Handle<RateUsManager> instance;

    /// -1: every call but the first; 0: never; n: every n-th call. From the settings.
    int popupShowInterval = 4;
    ark::Handle<ark::GameObject> popup;
    /// The store page the rate button opens. From the settings.
    std::string googlePlayURL;

    void Awake() override;
    /// Hides the popup and starts the counter at 0 when there is none.
    void Start() override;
    void OnDestroy() override;

    /// Counts a call and shows the popup when its turn has come.
    void showPopup();
    /// The player rated: the popup never shows again, and the store page opens.
    void rateUsButtonPressed();
    bool isPopupOn() const;
    void closePopup();
};
