/*
 * Keeps an on-screen number in step with the game by recomputing its text every frame instead of
 * listening for changes. Update uses the object's name as a key, TextFor turns that key into text
 * from saved preferences, level data, the round score or the player object, and the result goes to
 * the label that Awake cached. The moves label branches off into UpdateMoves, which also handles
 * the red warning.
 */
#include "screens/counter.h"

#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "screens/custom_outline.h"
#include "screens/number_format.h"

#include <cmath>

void Counter::Awake() {
    label = GetComponent<ark::Text>();
}

std::string Counter::GetPlus(int n) {
    return n < 1 ? "+" : std::to_string(n);
}

std::string Counter::TextFor(const std::string& name) {
    using InitScriptName::InitScript;
    if (name == "Moves") return std::to_string(LevelData::LimitAmount());
    if (name == "Scores" || name == "Score") return std::to_string(mainscript::Score());
    if (name == "Level") return std::to_string(ark::PlayerPrefs::GetInt("OpenLevel"));
    // With 2 of 6 reached this gives "2/6". Without a target the name falls through to the empty
    // string at the end.
    if (name == "Target" && LevelData::GetTarget())
        return std::to_string(LevelData::GetTargetCount()) + "/" +
               std::to_string(LevelData::GetTotalTargetCount());
    if (name == "Coins") return NumberFormat::N0(ark::PlayerPrefs::GetInt("Coins"));
    if (name == "Lifes")
        if (InitScript* player = InitScript::Instance.get())
            return std::to_string(player->GetLife());
    if (name == "Gems")
        if (const InitScript* player = InitScript::Instance.get())
            return std::to_string(player->Gems);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (name == "PriceRefill" && settings) return std::to_string(settings->CostIfRefill);
    if (name == "FailedCost" && settings) return std::to_string(settings->FailedCost);
    if (name == "FailedExtraMoves" && settings)
        return "+" + std::to_string(settings->ExtraFailedMoves);
    return {};
}

void Counter::Update() {
    ark::Text* text = label.get();
    if (!text) return;
    const std::string& name = gameObject().name();
    if (name == "Moves") return UpdateMoves(*text);
    // Every kind of level shows how far its target is: pets freed, top-row stars, the centre
    // ball; before the level is known there is nothing to count.
    if (name == "Target" && !LevelData::GetTarget()) {
        dispMsg = true;
        return;
    }
    // An unknown name, or one whose source object is missing, gives an empty string, and the label
    // then keeps the text it already has.
    std::string shown = TextFor(name);
    if (!shown.empty()) text->text = std::move(shown);
}

void Counter::UpdateMoves(ark::Text& text) {
    text.text = TextFor("Moves");
    // Once red, the label stays red for the rest of the scene, also after a continue.
    if (LevelData::LimitAmount() <= kFewMoves && GameEvent::Current() == GameState::Playing) {
        red_ = true;
        // The animation is started again only after it has run out, so it repeats while few moves
        // are left instead of jumping back to its first frame on every update.
        if (ark::Animation* animation = GetComponent<ark::Animation>())
            if (!animation->isPlaying()) animation->Play();
    }
    if (!red_) return;
    text.color = kFewMovesColor;
    // A CustomOutline on the object takes charge of the label's outline; the plain outline flag is
    // set directly only when there is none.
    if (CustomOutline* outline = GetComponent<CustomOutline>()) {
        if (!outline->enabled()) outline->SetEnabled(true);
    } else {
        text.outline = true;
    }
}
