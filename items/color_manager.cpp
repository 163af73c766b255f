/*
 * Gives a ball its colour by handing an item kind to the ItemKindHolder on the same object, and
 * destroys balls that have dropped off the grid. The two SetColor overloads differ: the enum one
 * looks up a kind, the int one only redraws.
 */
#include "items/color_manager.h"

#include "items/item_kind_holder.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

void ColorManager::Start() {
    THIS = this;
}

void ColorManager::Update() {
    // A ball that still has a parent is kept however low it is.
    if (transform().parent() == nullptr && transform().position().y <= kFallenHeight)
        ark::Destroy(&gameObject());
}

ItemKindHolder* ColorManager::Holder() const {
    return GetComponent<ItemKindHolder>();
}

void ColorManager::SetColor(ItemColor c) {
    // Set even when no kind or holder is found.
    BallType = c;
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    const ItemKind* kind = settings ? settings->GetItemKindByColor(c) : nullptr;
    ItemKindHolder* holder = Holder();
    if (kind && holder) holder->SetItemKind(*kind);
}

void ColorManager::SetColor(int c) {
    // The number is cast without a range check, so the caller must pass a valid ItemColor value.
    BallType = static_cast<ItemColor>(c);
    if (ItemKindHolder* holder = Holder()) holder->ShowKindSprite();
}

void ColorManager::SetSettings(ItemColor) {}

void ColorManager::ChangeRandomColor() {
    ItemKindHolder* holder = Holder();
    if (!holder) return;
    // Comes before the draw, so attachments go even when no colour is available.
    holder->RemoveAttachments();
    const auto color = LevelData::GetRandomColor();
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (!color || !settings) return;
    if (const ItemKind* kind = settings->GetItemKindByColor(*color)) holder->SetItemKind(*kind);
}
