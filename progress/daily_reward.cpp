/*
 * Offers a random coin reward when the stored claim day lies before today. Start waits and then
 * runs CheckForDailyReward, which picks the amount and opens the panel; Claim stores the day, adds
 * the coins and starts the flight. _reward carries the amount from the offer to the claim, so the
 * check must come first. The flight is only decoration and the balance does not depend on it.
 */
#include "progress/daily_reward.h"

#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "progress/init_script.h"
#include "utils/logs_manager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

using Vennic::Utils::Logs::LogsManager;

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
/// Seconds from 0001-01-01 to 1970-01-01 on the proleptic Gregorian calendar.
constexpr int64_t kEpochOffsetSeconds = 62'135'596'800;

// Works on its own copy, so the caller's time of day is kept.
ark::DateTime Midnight(ark::DateTime t) {
    t.hour = t.minute = t.second = 0;
    return t;
}
}  // namespace

// The offset moves the zero point from 1970 to year 1: 1970-01-01 gives 621355968000000000.
std::string DailyRewardOffer::DayText(const ark::DateTime& date) {
    const int64_t seconds = Midnight(date).ToSeconds() + kEpochOffsetSeconds;
    return std::to_string(seconds * kTicksPerSecond);
}

ark::DateTime DailyRewardOffer::ParseDayText(const std::string& text) {
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    // The latest day a date can hold: 9999-12-31.
    const int64_t last =
        (ark::DateTime{9999, 12, 31}.ToSeconds() + kEpochOffsetSeconds) * kTicksPerSecond;
    // The whole text must be one number: an empty text, trailing characters, a negative value or
    // an overflow is refused. The upper limit keeps the conversion below within dates that can be
    // held.
    if (text.empty() || ec != std::errc() || ptr != end || ticks < 0 || ticks > last)
        throw std::invalid_argument("\"" + text + "\" is not a date value");
    return ark::DateTime::FromSeconds(ticks / kTicksPerSecond - kEpochOffsetSeconds);
}

void DailyRewardOffer::Awake() {
    Instance = this;
}

void DailyRewardOffer::Start() {
    if (checkOnStart) StartCoroutine(CheckAfterShow());
}

void DailyRewardOffer::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

ark::Sequence DailyRewardOffer::CheckAfterShow() {
    const float wait = mapShownBefore ? kLaterMapWait : kFirstMapWait;
    // Set before the wait, so a map left during its first wait still counts as shown and the next
    // one uses the shorter wait. The flag is static and outlives this component.
    mapShownBefore = true;
    co_await ark::WaitForSeconds(wait);
    CheckForDailyReward();
}

bool DailyRewardOffer::CheckForDailyReward() {
    if (!Boosters::Economy().dailyReward) return false;
    // True only while the stored day is read and parsed. It lets the handler tell a damaged day,
    // which it replaces, from another failure, such as one while opening the panel, which must not
    // use up today's reward.
    bool readingSavedDay = false;
    try {
        if (ark::PlayerPrefs::HasKey(kDateSavedKey)) {
            readingSavedDay = true;
            const ark::DateTime saved = ParseDayText(ark::PlayerPrefs::GetString(kDateSavedKey));
            readingSavedDay = false;
            const ark::DateTime today = Midnight(ark::WallClock::Now());
            LogsManager::Log("Old: " + saved.ToText() + " Current: " + today.ToText());
            // The same day, or a clock set back before the day of the claim: nothing yet.
            if (today.ToSeconds() <= saved.ToSeconds()) return false;
        }
        EnableDailyRewardPanel();
        return true;
    } catch (const std::exception& failure) {
        ark::CrashReports::Log(
            std::string("MenuManager.CheckForDailyReward() exception in gameobject CanvasMenu: ") +
            failure.what());
        ark::CrashReports::RecordNonFatal(failure);
        // A damaged day would hold the reward back on every later visit too: today takes its
        // place, so the reward is offered again from tomorrow, and still not twice today.
        if (readingSavedDay)
            ark::PlayerPrefs::SetString(kDateSavedKey, DayText(ark::WallClock::Now()));
        return false;
    }
}

// The amount is picked once and kept in _reward, so the claim adds exactly what the label
// promised.
void DailyRewardOffer::EnableDailyRewardPanel() {
    _reward =
        kRewards[static_cast<size_t>(ark::Random::Range(0, static_cast<int>(kRewards.size())))];
    if (rewardText) rewardText->text = std::to_string(_reward) + " coins.";
    if (DailyReward) DailyReward->SetActive(true);
}

// The day is set before the coins are added, because the save inside AddCoins then writes both
// together.
void DailyRewardOffer::Claim() {
    RewardClaimed();
    ClaimDailyReward(coinsCount.get());
    if (DailyReward) DailyReward->SetActive(false);
}

// Sets the value without saving; a caller other than Claim has to see to the save itself.
void DailyRewardOffer::RewardClaimed() {
    ark::PlayerPrefs::SetString(kDateSavedKey, DayText(ark::WallClock::Now()));
}

void DailyRewardOffer::ClaimDailyReward(ark::Text* label) {
    // Read before AddCoins, so the label can show old balance plus reward: 120 and 25 give 145.
    // Reading it afterwards would count the reward twice.
    const int coins = InitScriptName::InitScript::GetCoins();
    PlayCoinAnim();
    // Saved here too: a claim must survive the app being killed on the map.
    InitScriptName::InitScript::AddCoins(_reward);
    if (label) label->text = std::to_string(coins + _reward);
    UpdateCoinCounter();
}

void DailyRewardOffer::UpdateCoinCounter() {
    if (coinsCount) coinsCount->text = std::to_string(InitScriptName::InitScript::GetCoins());
}

void DailyRewardOffer::PlayCoinAnim() {
    StartCoroutine(CoinFlight());
}

ark::Sequence DailyRewardOffer::CoinFlight() {
    // A few coins fly from the middle of the screen to the coin label, one after another.
    ark::GameObject* label = coinsCount ? &coinsCount->gameObject() : nullptr;
    ark::Transform* parent =
        label && label->transform().parent() ? label->transform().parent() : nullptr;
    const ark::RectTransform* target = label ? label->GetComponent<ark::RectTransform>() : nullptr;
    // Without a label that has a parent and a RectTransform there is nowhere to fly to, and the
    // coins are simply not shown.
    if (!parent || !target) co_return;
    const ark::Vector2 to = target->anchoredPosition();
    constexpr int kCoins = 6;
    constexpr float kFlight = 0.6f;
    // The coins live across many frames and may be destroyed meanwhile, so handles are kept and
    // checked on each use.
    std::vector<ark::Handle<ark::GameObject>> coins;
    for (int i = 0; i < kCoins; ++i) {
        ark::GameObject* coin = ark::GameObject::Create("FlyingCoin", parent);
        auto* rect = coin->AddComponent<ark::RectTransform>();
        // Sharing the label's parent and anchors makes the anchored positions of coin and label
        // comparable, so the path is a plain line between the two.
        rect->SetAnchors(target->anchorMin(), target->anchorMax());
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({90, 90});
        auto* image = coin->AddComponent<ark::UiImage>();
        image->sprite = "ui_coin";
        // Keeps the flying coins from catching taps meant for the buttons beneath them.
        image->raycastTarget = false;
        coins.emplace_back(coin);
    }
    // From the middle of the reference screen, measured from the label's anchor.
    const ark::Vector2 anchor = target->anchorMin();
    // For a label anchored at the top right (1, 1), this gives (-540, -960).
    const ark::Vector2 from{(0.5f - anchor.x) * 1080.0f, (0.5f - anchor.y) * 1920.0f};
    float t = 0;
    // Runs for 1.2 seconds. The last coin starts at 0.5 and lands at 1.1, so all have arrived
    // before the loop ends.
    while (t < kFlight + 0.1f * kCoins) {
        for (int i = 0; i < kCoins; ++i) {
            ark::GameObject* coin = coins[static_cast<size_t>(i)].get();
            if (!coin) continue;
            // Each coin starts 0.1 seconds after the one before and takes 0.6 seconds. At t = 0.4,
            // coin 1 has flown for 0.3 seconds, so k is 0.5 and it is halfway.
            const float k = std::clamp((t - 0.1f * i) / kFlight, 0.0f, 1.0f);
            const ark::Vector2 at{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
            coin->GetComponent<ark::RectTransform>()->SetAnchoredPosition(at);
            // Hides a coin that has not set off yet, and again once it has landed.
            coin->SetActive(k > 0 && k < 1);
        }
        co_await ark::NextFrame();
        t += ark::Time::deltaTime();
    }
    for (auto& coin : coins)
        if (ark::GameObject* c = coin.get()) ark::Destroy(c);
}
