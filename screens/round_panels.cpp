/*
 * Runs the opening of a round. The PrePlayBanner state starts a coroutine that shows the banner,
 * waits for time or a tap, and then either opens the tutorial panel or sets Playing. The state
 * arrives through the subscription made in Awake or is picked up by the check in Start, and
 * bannerRunning_ keeps the two from running the banner twice.
 */
#include "screens/round_panels.h"

#include "daily/daily_round.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui_text.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"

#include <filesystem>
#include <string>

namespace {

int CurrentLevel() {
    // The live round decides; without one the saved "OpenLevel" is used, or 1 when nothing was
    // saved.
    if (const mainscript* round = mainscript::Instance()) return round->currentLevel;
    return ark::PlayerPrefs::GetInt("OpenLevel", 1);
}

}  // namespace

void RoundPanels::Awake() {
    GameEvent::OnStatus.Subscribe([this](GameState state) { OnStatus(state); }, this);
}

void RoundPanels::Start() {
    // A rounded level is ready at once: its banner state may come before this first frame.
    if (GameEvent::Current() == GameState::PrePlayBanner && !bannerRunning_)
        StartCoroutine(ShowBanner());
}

void RoundPanels::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the component.
    GameEvent::OnStatus.UnsubscribeOwner(this);
}

std::string RoundPanels::BannerText(int level) {
    return "Level " + std::to_string(level);
}

bool RoundPanels::HasLevel(int level) {
    std::error_code error;
    // With the error_code overload a failed lookup answers false instead of throwing.
    return std::filesystem::exists(
        ark::paths::AssetsDir() / "Levels" / (std::to_string(level) + ".txt"), error);
}

void RoundPanels::OnStatus(GameState state) {
    switch (state) {
        case GameState::PrePlayBanner:
            if (!bannerRunning_) StartCoroutine(ShowBanner());
            break;
        default:
            break;
    }
}

ark::Sequence RoundPanels::ShowBanner() {
    bannerRunning_ = true;
    if (!autoStart) {
        if (ark::Text* text = bannerText.get())
            text->text = daily::DailyRound::Playing() ? daily::DailyRound::Title()
                                                      : BannerText(CurrentLevel());
        if (ark::GameObject* panel = banner.get()) panel->SetActive(true);
        // A tap ends the banner when it is released, so that the same release cannot shoot.
        const float until = ark::Time::time() + kBannerTime;
        // The frame is yielded before the test, so a release in the very frame that opened the
        // banner does not close it.
        do {
            co_await ark::NextFrame();
        } while (ark::Time::time() < until && !ark::Input::GetMouseButtonUp(0));
        if (ark::GameObject* panel = banner.get()) panel->SetActive(false);
        SoundBase::PlayAt(&SoundBase::swish, 1);
    }
    // The state is changed from here, never from inside its own announcement.
    co_await ark::NextFrame();
    // Cleared before the early return below, so that a later PrePlayBanner can start the banner
    // again.
    bannerRunning_ = false;
    // The state may have moved on during the waits; then neither the tutorial nor Playing may be
    // forced on it.
    if (GameEvent::Current() != GameState::PrePlayBanner) co_return;
    if (ark::GameObject* page = tutorial.get(); page && !autoStart)
        page->SetActive(true);
    else
        GameEvent::SetCurrent(GameState::Playing);
}
