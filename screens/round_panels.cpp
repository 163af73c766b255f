#include "screens/round_panels.h"

#include "grid/creator_ball.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"
#include "screens/animation_manager.h"

#include <filesystem>
#include <string>

namespace {

int CurrentLevel() {
    if (const mainscript* round = mainscript::Instance()) return round->currentLevel;
    return ark::PlayerPrefs::GetInt("OpenLevel", 1);
}

}  // namespace

void RoundPanels::Awake() {
    GameEvent::OnStatus.Subscribe([this](GameState state) { OnStatus(state); }, this);
    if (ark::GameObject* button = retryButton.get())
        if (ark::Button* retry = button->GetComponent<ark::Button>())
            retry->onClick.Subscribe([this] { Retry(); }, this);
    if (ark::GameObject* button = nextButton.get())
        if (ark::Button* next = button->GetComponent<ark::Button>())
            next->onClick.Subscribe([this] { Next(); }, this);
    if (ark::GameObject* button = mapButton.get())
        if (ark::Button* map = button->GetComponent<ark::Button>())
            map->onClick.Subscribe([this] { Map(); }, this);
}

void RoundPanels::Start() {
    // A rounded level is ready at once: its banner state may come before this first frame.
    if (GameEvent::Current() == GameState::PrePlayBanner && !bannerRunning_)
        StartCoroutine(ShowBanner());
}

void RoundPanels::OnDestroy() {
    GameEvent::OnStatus.UnsubscribeOwner(this);
}

std::string RoundPanels::BannerText(int level) {
    return "Level " + std::to_string(level);
}

bool RoundPanels::HasLevel(int level) {
    std::error_code error;
    return std::filesystem::exists(
        ark::paths::AssetsDir() / "Levels" / (std::to_string(level) + ".txt"), error);
}

void RoundPanels::OnStatus(GameState state) {
    switch (state) {
        case GameState::PrePlayBanner:
            if (!bannerRunning_) StartCoroutine(ShowBanner());
            break;
        case GameState::WinMenu:
            ShowResult(true);
            break;
        case GameState::GameOver:
            ShowResult(false);
            break;
        default:
            break;
    }
}

ark::Sequence RoundPanels::ShowBanner() {
    bannerRunning_ = true;
    if (!autoStart) {
        if (ark::Text* text = bannerText.get()) text->text = BannerText(CurrentLevel());
        if (ark::GameObject* panel = banner.get()) panel->SetActive(true);
        // A tap ends the banner when it is released, so that the same release cannot shoot.
        const float until = ark::Time::time() + kBannerTime;
        do {
            co_await ark::NextFrame();
        } while (ark::Time::time() < until && !ark::Input::GetMouseButtonUp(0));
        if (ark::GameObject* panel = banner.get()) panel->SetActive(false);
        SoundBase::PlayAt(&SoundBase::swish, 1);
    }
    // The state is changed from here, never from inside its own announcement.
    co_await ark::NextFrame();
    bannerRunning_ = false;
    if (GameEvent::Current() == GameState::PrePlayBanner) GameEvent::SetCurrent(GameState::Playing);
}

void RoundPanels::ShowResult(bool won) {
    ark::GameObject* panel = resultPanel.get();
    if (!panel) return;
    const mainscript* round = mainscript::Instance();
    // A lost round earns no stars, whatever thresholds its score passed.
    const int stars = won && round ? round->stars : 0;
    const int level = CurrentLevel();
    if (ark::Text* title = resultTitle.get())
        title->text = won ? BannerText(level) + " complete!" : "Out of moves";
    if (ark::Text* score = resultScore.get())
        score->text = "Score " + std::to_string(mainscript::Score());
    for (size_t i = 0; i < resultStars.size(); ++i)
        if (ark::UiImage* star = resultStars[i].get())
            star->sprite = static_cast<int>(i) < stars ? "ui_star_full" : "ui_star_empty";
    // After a win the switchboard decides about "Next": the last level has none.
    if (ark::GameObject* next = nextButton.get(); next && !won) next->SetActive(false);
    if (ark::GameObject* map = mapButton.get()) map->SetActive(ark::Engine::Get().HasScene("map"));
    panel->SetActive(true);
}

AnimationManager* RoundPanels::Panel() const {
    ark::GameObject* panel = resultPanel.get();
    return panel ? panel->GetComponent<AnimationManager>() : nullptr;
}

void RoundPanels::Retry() {
    if (AnimationManager* panel = Panel()) panel->RestartLevel();
}

void RoundPanels::Next() {
    // "OpenLevel" follows the round, also when it was started by another way than the map.
    ark::PlayerPrefs::SetInt("OpenLevel", CurrentLevel());
    if (AnimationManager* panel = Panel()) panel->NextLevel();
}

void RoundPanels::Map() {
    if (AnimationManager* panel = Panel()) panel->GoToMap();
}
