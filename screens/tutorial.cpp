/*
 * Drives the panels around a round through the game state. Tutorial picks a page by level and
 * stays until the state leaves PrePlayBanner; on a level without a page it sets Playing at once
 * and hides in its next Update. The timed panels wait showTime seconds, set the state that follows
 * and switch themselves off.
 */
#include "screens/tutorial.h"

#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "screens/animation_manager.h"

#include <array>
#include <utility>

int Tutorial::PageFor(int level) {
    if (level >= 1 && level <= 8) return level - 1;
    constexpr std::array<std::pair<int, int>, 5> later{
        {{11, 8}, {15, 9}, {17, 10}, {26, 11}, {41, 12}}};
    for (const auto& [at, page] : later)
        if (level == at) return page;
    return -1;
}

void Tutorial::OnEnable() {
    // shown_ is not reset, so enabling the panel again keeps the first page and does not set
    // Playing a second time.
    if (shown_) return;
    shown_ = true;
    const mainscript* round = mainscript::Instance();
    const int level = round ? round->currentLevel : ark::PlayerPrefs::GetInt("OpenLevel", 1);
    page_ = PageFor(level);
    if (page_ < 0) {
        GameEvent::SetCurrent(GameState::Playing);
        // Hidden on its first frame: an object is not switched off inside its own enabling.
        leave_ = true;
        return;
    }
    shownAt_ = ark::Time::time();
    const size_t index = static_cast<size_t>(page_);
    // A page beyond the end of a list leaves the caption or picture as it was.
    if (ark::Text* caption = label.get(); caption && index < labels.size())
        caption->text = labels[index];
    if (ark::UiImage* image = picture.get(); image && index < pictures.size())
        image->sprite = pictures[index];
}

void Tutorial::Update() {
    if (page_ >= 0 && !leave_) {
        // Once the time is up this returns before the state check, so leaving waits for a later
        // Update. Without an AnimationManager the check below still runs.
        if (autoPlayAfter > 0 && ark::Time::time() - shownAt_ >= autoPlayAfter)
            if (AnimationManager* manager = GetComponent<AnimationManager>())
                return manager->PlayTutorial();
        leave_ = GameEvent::Current() != GameState::PrePlayBanner;
    }
    if (!leave_) return;
    leave_ = false;
    if (AnimationManager* manager = GetComponent<AnimationManager>())
        manager->Hide();
    else
        gameObject().SetActive(false);
}

void TimedPanel::OnEnable() {
    StartCoroutine(Run());
}

ark::Sequence TimedPanel::Run() {
    co_await ark::WaitForSeconds(showTime);
    // Stop is the last step, so switching the object off inside it cuts no later work short.
    Stop();
}

void PreTutorial::Stop() {
    GameEvent::SetCurrent(GameState::Tutorial);
    gameObject().SetActive(false);
}

void PreWinBanner::Stop() {
    GameEvent::SetCurrent(GameState::WinMenu);
    gameObject().SetActive(false);
}
