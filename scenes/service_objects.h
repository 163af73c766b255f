#pragma once
// The objects of the outside services, made once at start-up and kept across scenes: the
// analytics connection, the daily reminder, the review prompt with its custom popup, the
// rate-us popup and, with --dev, the development panel.
namespace service_objects {

/// Object names, for tests and look-ups.
inline constexpr const char* kReviewName = "AppReviewManager";
inline constexpr const char* kCustomPopupName = "CustomReviewPopup";
inline constexpr const char* kRateUsName = "RateUsManager";
inline constexpr const char* kRateUsPopupName = "RateUsPopup";
inline constexpr const char* kDevPanelName = "DevPanel";

/// Makes the service objects that do not exist yet; `devPanel` adds the development panel.
/// Also points the development shortcuts (GameDebugScript) at the review prompt and the
/// notifications.
void Create(bool devPanel);

}  // namespace service_objects
