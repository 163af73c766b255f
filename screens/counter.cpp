#include "screens/counter.h"

#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <cmath>

void Counter::Awake() {
    label = GetComponent<ark::Text>();
}

std::string Counter::GetPlus(int n) {
    return n < 1 ? "+" : std::to_string(n);
}

void Counter::Update() {
    ark::Text* text = label.get();
    if (!text) return;
    const std::string& name = gameObject().name();
    if (name == "Moves") {
        const int moves = LevelData::LimitAmount();
        text->text = std::to_string(moves);
        // Once red, the label stays red for the rest of the scene, also after a continue.
        if (moves <= kFewMoves && GameEvent::Current() == GameState::Playing) red_ = true;
        if (red_) {
            text->color = ark::Color{1, 0.2f, 0.2f, 1};
            text->outline = true;
        }
    }
    if (name == "Scores" || name == "Score") text->text = std::to_string(mainscript::Score());
    if (name == "Level") text->text = std::to_string(ark::PlayerPrefs::GetInt("OpenLevel"));
    if (name == "Target") {
        // Every kind shows how far its target is: pets freed, top-row stars, the centre ball.
        if (LevelData::GetTarget())
            text->text = std::to_string(LevelData::GetTargetCount()) + "/" +
                         std::to_string(LevelData::GetTotalTargetCount());
        else
            dispMsg = true;
    }
}
