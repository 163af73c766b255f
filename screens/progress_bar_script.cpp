/*
 * Shows the score on a slider, measured in shares of maxWidth, and places two star marks along it.
 * Start takes maxWidth from the slider and then empties it; UpdateDisplay and AddValue turn shares
 * into slider values. Update compares the level's thresholds with placedFor_ and moves the marks
 * only when they differ.
 */
#include "screens/progress_bar_script.h"

#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_slider.h"

#include <algorithm>

void ProgressBarScript::Start() {
    Instance = this;
    if (!slider) slider = GetComponent<ark::Slider>();
    // Has to be read before UpdateDisplay(0) empties the slider, or the full value would be lost.
    if (const ark::Slider* bar = slider.get()) maxWidth = bar->value();
    UpdateDisplay(0);
    PlaceMarks();
}

void ProgressBarScript::Update() {
    if (placedFor_ != std::array<int, 3>{LevelData::star1, LevelData::star2, LevelData::star3})
        PlaceMarks();
}

void ProgressBarScript::OnDestroy() {
    // Clears the handle only if it still points here, so a bar that has since taken over stays
    // registered.
    if (Instance == this) Instance.reset();
}

float ProgressBarScript::Value() const {
    const ark::Slider* bar = slider.get();
    return bar ? bar->value() : 0;
}

void ProgressBarScript::SetValue(float value) {
    if (ark::Slider* bar = slider.get()) bar->SetValue(value);
}

void ProgressBarScript::UpdateDisplay(float value) {
    SetValue(std::min(value * maxWidth, maxWidth));
}

void ProgressBarScript::AddValue(float value) {
    // Guards the division below. With maxWidth 200 and a fill of 50, adding 0.25 gives the
    // fraction 0.5 and a fill of 100.
    if (maxWidth <= 0) return;
    const float fraction = Value() / maxWidth + value;
    SetValue(std::min(maxWidth * fraction, maxWidth));
}

bool ProgressBarScript::IsFull() {
    // Asking changes the bar: a full one is reset, so with a positive maxWidth a second call right
    // after returns false.
    if (Value() < maxWidth) return false;
    UpdateDisplay(0);
    return true;
}

void ProgressBarScript::ResetBar() {
    SetValue(0);
}

float ProgressBarScript::MarkPosition(int threshold, int star3, float width) {
    // In 64 bits: a level's thresholds may be any 32-bit numbers, and × 100 must not overflow.
    const int64_t percent = star3 > 0 ? int64_t{threshold} * 100 / star3 : 0;
    // Thresholds 500 and 1500 give 33 whole percent; at width 300 that is 99 - 150 = -51, left of
    // the centre.
    return width * static_cast<float>(percent) / 100.0f - width / 2;
}

void ProgressBarScript::PlaceMarks() {
    const ark::RectTransform* rect = GetComponent<ark::RectTransform>();
    if (!rect) return;
    // Recorded only once the rect is found, so a bar without one tries again on the next update.
    placedFor_ = {LevelData::star1, LevelData::star2, LevelData::star3};
    const float width = rect->rect().width;
    const std::pair<const char*, int> marks[] = {{kStar1Name, LevelData::star1},
                                                 {kStar2Name, LevelData::star2}};
    for (const auto& [name, threshold] : marks) {
        ark::Transform* mark = transform().Find(name);
        if (!mark) continue;
        ark::Vector3 at = mark->localPosition();
        at.x = MarkPosition(threshold, LevelData::star3, width);
        mark->SetLocalPosition(at);
    }
}
