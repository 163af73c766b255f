/*
 * Fills the play menu either for the daily round or for the level number stored in "OpenLevel".
 * Title, target, stars, best score and the load check each ask DailyRound::Playing() first, so a
 * running daily round takes precedence over the stored number. Opening hides the stars and the
 * error panel, OnAnimationFinished then lights the earned stars, and closing hides both level bars
 * and sets the state to Map.
 */
#include "screens/menu_play.h"

#include "daily/daily_cache.h"
#include "daily/daily_round.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "level/target_type.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/ui_text.h"
#include "progress/levels_map.h"
#include "round/game_event.h"
#include "screens/menu_manager.h"

namespace {

int OpenLevel() {
    return ark::PlayerPrefs::GetInt("OpenLevel");
}

}  // namespace

// Without a target the text is empty, and a value outside the three cases also ends in the empty
// text after the switch.
std::string MenuPlay::TargetText(std::optional<TargetType> target) {
    if (!target) return "";
    switch (*target) {
        case TargetType::Top:
            return "Clear the top row";
        case TargetType::Round:
            return "Free the centre ball";
        case TargetType::RescuePets:
            return "Rescue every pet";
    }
    return "";
}

void MenuPlay::OnEnable() {
    // The stars start hidden because only OnAnimationFinished decides how many to light; otherwise
    // those of the previous level would show during the opening.
    for (const auto& star : stars)
        if (ark::GameObject* o = star.get()) o->SetActive(false);
    const int level = OpenLevel();
    const bool dailyLevel = daily::DailyRound::Playing().has_value();
    if (ark::Text* text = title.get())
        text->text = dailyLevel ? daily::DailyRound::Title() : "Level " + std::to_string(level);
    if (ark::Text* text = target.get())
        text->text = TargetText(dailyLevel ? daily::DailyRound::Target()
                                           : LevelData::GetTargetOnLevel(level));
    // A message left by an earlier refused attempt must not greet the next level.
    if (ark::GameObject* panel = errorPanel.get()) panel->SetActive(false);
}

void MenuPlay::OnDisable() {
    // The bar is chosen again by the next button; a hard level's bar must not stay for it.
    if (const MenuManager* menus = MenuManager::Instance.get())
        for (const auto* bar : {&menus->HardLevelBar, &menus->normalBar})
            if (ark::GameObject* o = bar->get()) o->SetActive(false);
    GameEvent::SetCurrent(GameState::Map);
}

void MenuPlay::OnAnimationFinished() {
    const auto& day = daily::DailyRound::Playing();
    const int n = day ? daily::BestStars(*day)
                      : LevelsMap::_mapProgressManager->LoadLevelStarsCount(OpenLevel());
    // With n = 2, indexes 0 and 1 are switched on and 2 is switched off; n = 0 leaves all three
    // dark.
    for (size_t i = 0; i < stars.size(); ++i)
        if (ark::GameObject* o = stars[i].get()) o->SetActive(static_cast<int>(i) < n);
}

bool MenuPlay::LevelCanBePlayed() {
    if (!LevelEditorBase::THIS) LevelEditorBase::CreateFromResource();
    std::string error;
    if (daily::DailyRound::Playing()) {
        // CanBePlayed gets the error text by reference, so a refused daily round continues to the
        // same panel code below as a level file that failed to load.
        if (daily::DailyRound::CanBePlayed(error)) return true;
    } else {
        const LevelLoadResult loaded = LevelData::LoadDataFromLocal(OpenLevel());
        if (loaded) return true;
        error = loaded.error;
    }
    if (ark::Text* text = errorText.get()) text->text = error;
    if (ark::GameObject* panel = errorPanel.get()) panel->SetActive(true);
    return false;
}

ark::Text* Offlineleadboard::Label() const {
    ark::Transform* found = transform().Find("Slot/Score");
    return found ? found->gameObject().GetComponent<ark::Text>() : nullptr;
}

void Offlineleadboard::OnEnable() {
    const auto& day = daily::DailyRound::Playing();
    if (ark::Text* text = Label())
        text->text =
            std::to_string(day ? daily::BestScore(*day)
                               : ark::PlayerPrefs::GetInt("Score" + std::to_string(OpenLevel())));
}

void Offlineleadboard::OnDisable() {
    if (ark::Text* text = Label()) text->text.clear();
}
