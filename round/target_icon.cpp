#include "round/target_icon.h"

#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/ui_image.h"

void TargetIcon::OnEnable() {
    StartCoroutine(ShowWhenKnown());
}

ark::Sequence TargetIcon::ShowWhenKnown() {
    co_await ark::WaitUntil([] { return LevelData::GetTarget().has_value(); });
    SetIcon(static_cast<int>(*LevelData::GetTarget()));
}

void TargetIcon::SetIcon(int num) {
    if (num < 0 || num >= static_cast<int>(targets.size())) return;
    if (ark::UiImage* image = GetComponent<ark::UiImage>()) image->sprite = targets[num];
}
