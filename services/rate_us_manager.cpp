/*
 * A single preference number serves as both the count of showPopup calls and, at -1, the mark that
 * the rate button was pressed, which makes later calls return before counting.
 */
#include "services/rate_us_manager.h"

#include "platform/player_prefs.h"
#include "services/service_settings.h"
#include "services/store_review.h"

void RateUsManager::Awake() {
    instance = this;
    popupShowInterval = ServiceSettings::Get().popupShowInterval;
    googlePlayURL = ServiceSettings::Get().googlePlayURL;
}

void RateUsManager::Start() {
    if (popup) popup->SetActive(false);
    if (!ark::PlayerPrefs::HasKey(RATE_US_POPUP)) {
        ark::PlayerPrefs::SetInt(RATE_US_POPUP, 0);
        ark::PlayerPrefs::Save();
    }
}

void RateUsManager::OnDestroy() {
    // Leaves the pointer alone when another manager has already taken it over in its own Awake.
    if (instance.get() == this) instance.reset();
}

void RateUsManager::showPopup() {
    int count = ark::PlayerPrefs::GetInt(RATE_US_POPUP, 0);
    if (count == -1) return;
    ++count;
    ark::PlayerPrefs::SetInt(RATE_US_POPUP, count);
    ark::PlayerPrefs::Save();
    const int i = popupShowInterval;
    // With an interval of 4 the popup shows on calls 4, 8 and 12; with 1 it shows from call 2 on.
    // Testing i > 0 first keeps the remainder from dividing by 0.
    if (count != 1 && (i == -1 || (i > 0 && count % i == 0)) && popup) popup->SetActive(true);
}

void RateUsManager::rateUsButtonPressed() {
    ark::PlayerPrefs::SetInt(RATE_US_POPUP, -1);
    ark::PlayerPrefs::Save();
    if (popup) popup->SetActive(false);
    StoreReview::Current().OpenStorePage(googlePlayURL);
}

bool RateUsManager::isPopupOn() const {
    return popup && popup->activeSelf();
}

void RateUsManager::closePopup() {
    if (popup) popup->SetActive(false);
}
