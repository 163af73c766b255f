/*
 * Decides after each win whether to ask for a review, and through which popup. A change to WinMenu
 * reads the open level from the player prefs; the store dialog is considered first and the custom
 * popup only if the store dialog is not due. Both routes save what they showed before showing it,
 * and those saved values drive the next decision. The store dialog then runs as a coroutine, while
 * the custom popup waits for one of its two buttons.
 */
#include "services/app_review_manager.h"

#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "round/game_event.h"
#include "services/service_settings.h"
#include "utils/logs_manager.h"

#include <charconv>
#include <ctime>
#include <string>

using Vennic::Utils::Logs::LogsManager;

namespace {

constexpr const char* kOpenLevelKey = "OpenLevel";
// Used when no level is stored. It fails each level test below, so no popup appears.
constexpr int kNoOpenLevel = -121;
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

// Reads the wall clock's local date and time and lets mktime apply the device's time zone, so
// stored moments stay comparable when the zone changes.
int64_t AppReviewManager::UtcNowSeconds() {
    const ark::DateTime local = ark::WallClock::Now();
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: May 2024 becomes 124 and 4.
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // the device's rules say whether summer time applies
    const std::time_t utc = std::mktime(&tm);
    // mktime reports failure as -1; the wall clock's own second count, without the zone shift, is
    // used then.
    return utc == static_cast<std::time_t>(-1) ? local.ToSeconds() : static_cast<int64_t>(utc);
}

void AppReviewManager::Awake() {
    SingletonMono<AppReviewManager>::Awake();
}

void AppReviewManager::Start() {
    // Only the singleton subscribes, so a duplicate component cannot prompt a second time for the
    // same win.
    if (!isInstance()) return;
    LogsManager::Log("Trel-OpenLevel:" +
                     std::to_string(ark::PlayerPrefs::GetInt(kOpenLevelKey, kNoOpenLevel)));
    statusToken_ = GameEvent::OnStatus.Subscribe([this](GameState s) { OnStatusChanged(s); }, this);
    if (customReviewButton)
        customReviewButton->onClick.Subscribe([this] { OnClickedCustomReviewButton(); }, this);
    if (closeCustomReviewButton)
        closeCustomReviewButton->onClick.Subscribe([this] { CloseCustomReviewPopup(); }, this);
}

// The handlers capture this, so they have to be removed before the object goes away.
void AppReviewManager::OnDestroy() {
    GameEvent::OnStatus.UnsubscribeOwner(this);
    if (customReviewButton) customReviewButton->onClick.UnsubscribeOwner(this);
    if (closeCustomReviewButton) closeCustomReviewButton->onClick.UnsubscribeOwner(this);
    SingletonMono<AppReviewManager>::OnDestroy();
}

void AppReviewManager::OnStatusChanged(GameState state) {
    if (state != GameState::WinMenu) return;
    const int n = ark::PlayerPrefs::GetInt(kOpenLevelKey, kNoOpenLevel);
    LogsManager::Log("Trel-OnStatusChanged:" + std::string(NameOf(state)));
    LogsManager::Log("Trel-OnStatusChanged OpenLevel:" + std::to_string(n));
    // On a fresh install, winning level 3 asks for the store dialog and the custom popup is not
    // considered. Winning level 10 a few days later finds the store dialog not due and shows the
    // custom popup.
    if (CanShowInGameReviewPopup(n))
        ShowReviewPopup(n);
    else if (CanShowCustomReviewPopup(n))
        ShowCustomReviewPopup(n);
}

bool AppReviewManager::CanShowInGameReviewPopup(int n) const {
    if (n <= 2) return false;
    try {
        const std::string text = ark::PlayerPrefs::GetString(KEY_RateUSPopupShownTimeStamp, "0");
        int64_t t = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), t);
        // Text that is not a whole number from end to end, such as "12x", counts as no earlier
        // request, which makes the dialog due.
        if (ec != std::errc() || end != text.data() + text.size()) t = 0;
        if (t == 0) return true;
        // Dividing as double keeps part days: exactly 2678400 seconds gives 31.0, which is not yet
        // more than 31, and one second later the dialog is due. A clock set back before the stored
        // moment gives a negative age, so the dialog is not due.
        const double days = static_cast<double>(UtcNowSeconds() - t) / kSecondsPerDay;
        LogsManager::Log("checiiggnitt: " + ark::DateTime::FromSeconds(t).ToText() + " UTC", t,
                         days);
        return days > kDaysBetweenStoreDialogs;
    } catch (const std::exception&) {
        return false;
    }
}

// The level and moment are saved before the request starts, so a request that ends in an error
// still begins the 31-day wait.
void AppReviewManager::ShowReviewPopup(int n) {
    ark::PlayerPrefs::SetInt(KEY_LAST_POPUP_SHOWN_LEVEL_NO, n);
    // Whole UTC seconds as 64-bit text: the same digits a 32-bit value gives until 2038, and
    // no wrap after it.
    ark::PlayerPrefs::SetString(KEY_RateUSPopupShownTimeStamp, std::to_string(UtcNowSeconds()));
    ark::PlayerPrefs::Save();
    StartCoroutine(RequestReview());
}

// Works in two stages, each polled through isDone: the first obtains the review info, the second
// launches the dialog. An error in the first ends the coroutine before anything is launched.
ark::Sequence AppReviewManager::RequestReview() {
    LogsManager::LogInLine(ClassMethodName());
    // The waits capture plain pointers: the shared ones below keep the requests alive, and a
    // lambda holding a shared_ptr inside a co_await expression is destroyed twice by GCC 12.
    std::shared_ptr<ReviewRequest> request = StoreReview::Current().RequestReviewFlow();
    ReviewRequest* requested = request.get();
    co_await ark::WaitUntil([requested] { return requested->isDone; });
    LogsManager::LogInLine(ClassMethodName(), "11", request->error);
    if (request->error != StoreReview::kNoError) {
        LogsManager::LogInLine(ClassMethodName(), "11-11", request->error);
        co_return;
    }
    reviewInfo_ = request;
    LogsManager::LogInLine(ClassMethodName(), "22");
    std::shared_ptr<ReviewRequest> launch = StoreReview::Current().LaunchReviewFlow();
    ReviewRequest* launched = launch.get();
    co_await ark::WaitUntil([launched] { return launched->isDone; });
    // The info is held only while the launch runs; the launch error is logged and changes nothing
    // else.
    reviewInfo_.reset();
    LogsManager::LogInLine(ClassMethodName(), "33", launch->error);
}

bool AppReviewManager::CanShowCustomReviewPopup(int n) const {
    const int last = ark::PlayerPrefs::GetInt(KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO, -1);
    LogsManager::Log("AppReviewManagerClassCanShowCustomReviewPopup", last, n);
    // With nothing stored, last is -1 and level 3 qualifies. Showing the popup stores 3, so
    // winning level 3 again does not.
    if (n == 3 && last <= 2) return true;
    // Level 20 after a popup on 10 qualifies, since 10 < 20. Replaying level 10 afterwards does
    // not, because last is then 20.
    return n >= 10 && n % 10 == 0 && last < n;
}

void AppReviewManager::ShowCustomReviewPopup(int n) {
    ark::PlayerPrefs::SetInt(KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO, n);
    ark::PlayerPrefs::Save();
    if (customReviewPopup) customReviewPopup->SetActive(true);
    UpdateCanvasSortingOrder();
}

void AppReviewManager::OnClickedCustomReviewButton() {
    if (customReviewPopup) customReviewPopup->SetActive(false);
    StoreReview::Current().OpenStorePage(ServiceSettings::Get().StorePageAddress());
}

void AppReviewManager::CloseCustomReviewPopup() {
    if (customReviewPopup) customReviewPopup->SetActive(false);
}
