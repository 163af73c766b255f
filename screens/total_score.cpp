/*
 * Reads the saved combined score whenever the label is enabled and shows it as a shortened number
 * with a suffix.
 */
#include "screens/total_score.h"

#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui_text.h"
#include "round/game_event.h"
#include "screens/number_format.h"

#include <cstdlib>

std::string TotalScore::Format(double value) {
    using ConsoleApplication1::helper;
    // The reduced value goes through a float, as the label always showed it.
    const float reduced = std::strtof(helper::ToMyNumberOneDigit(value).c_str(), nullptr);
    // The suffix comes from the original value, not the rounded number, which is how "1,000.0K"
    // can appear.
    return NumberFormat::N1(reduced) + helper::ToMyNumber(value);
}

void TotalScore::OnEnable() {
    if (!_score) _score = GetComponent<ark::Text>();
    score = ark::PlayerPrefs::GetFloat(GameEvent::kCombineScoreKey, 0);
    if (ark::Text* label = _score.get()) label->text = Format(score);
}
