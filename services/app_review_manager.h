#pragma once
// The review prompt after a won level: the store's review dialog when it is due (first from
// level 3, then again when the last request is more than 31 days old), otherwise our own
// custom popup on level 3 and on every tenth level, each shown once.
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui_button.h"
#include "services/store_review.h"
#include "utils/singleton_mono.h"

#include <cstdint>
#include <memory>

enum class GameState : int32_t;

class AppReviewManager final : public Vennic::Utils::SingletonMono<AppReviewManager> {
  public:
    static constexpr const char* KEY_LAST_POPUP_SHOWN_LEVEL_NO = "k_KEY_LAST_POPUP_SHOWN_LEVEL_NO";
    static constexpr const char* KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO =
        "k_KEY_UCSTOME_LAST_POPUP_SHOWN_LEVEL_NO";
    static constexpr const char* KEY_RateUSPopupShownTimeStamp = "k_RateUSPopupShownTimeStamp";
    /// The store dialog is due again when its last request is more than this many days old.
    static constexpr double kDaysBetweenStoreDialogs = 31;

    ark::Handle<ark::GameObject> customReviewPopup;    ///< hidden until shown
    ark::Handle<ark::Button> customReviewButton;       ///< opens the store page
    ark::Handle<ark::Button> closeCustomReviewButton;  ///< hides the popup

    void Awake() override;
    /// Logs the open level, listens to the game state and wires the popup's buttons.
    void Start() override;
    void OnDestroy() override;

    /// Whether the store dialog may be requested after winning level `n`.
    bool CanShowInGameReviewPopup(int n) const;
    /// Stores the level and the moment (whole UTC seconds) and requests the store dialog.
    void ShowReviewPopup(int n);
    /// Whether the custom popup may be shown after winning level `n`.
    bool CanShowCustomReviewPopup(int n) const;
    /// Stores the level, shows the custom popup and brings its canvas to the front.
    void ShowCustomReviewPopup(int n);
    void OnClickedCustomReviewButton();
    void CloseCustomReviewPopup();

    /// Now, as whole seconds since 1970-01-01 UTC, on the game's wall clock.
    static int64_t UtcNowSeconds();

  private:
    void OnStatusChanged(GameState state);
    ark::Sequence RequestReview();

    std::shared_ptr<ReviewRequest> reviewInfo_;  ///< kept while the store dialog runs
    uint64_t statusToken_ = 0;
};
