#include "round/target_icon.h"

#include "ball/ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_image.h"

void TargetIcon::OnEnable() {
    StartCoroutine(ShowWhenKnown());
}

ark::Sequence TargetIcon::ShowWhenKnown() {
    co_await ark::WaitUntil([] { return LevelData::GetTarget().has_value(); });
    // The builder reads the round's level and lays its balls before the frame's updates; the
    // kind known so far may still be the previous round's.
    co_await ark::NextFrame();
    if (!LevelData::GetTarget()) co_return;
    SetIcon(static_cast<int>(*LevelData::GetTarget()));
    if (LevelData::GetTarget() != TargetType::RescuePets) co_return;
    // The first pet of a known colour gives the picture, so a level of blue bears shows a
    // blue bear.
    for (const Ball* ball : ark::FindObjectsOfType<Ball>()) {
        const ItemKind* kind = ball->ItemKind;
        if (!ball->isTarget || !kind || kind->itemType != ItemTypes::Cub ||
            kind->color == ItemColor::random || kind->sprite.empty())
            continue;
        if (ark::UiImage* image = GetComponent<ark::UiImage>()) image->sprite = kind->sprite;
        break;
    }
}

void TargetIcon::SetIcon(int num) {
    if (num < 0 || num >= static_cast<int>(targets.size())) return;
    if (ark::UiImage* image = GetComponent<ark::UiImage>()) image->sprite = targets[num];
}
