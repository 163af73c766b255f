/*
 * Constructs catalogue entries and finds the kind a shell opens into through the running settings.
 */
#include "items/item_kind.h"

#include "items/level_editor_base.h"

#include <utility>

ItemKind::ItemKind(std::string sprite_, ItemColor color_, ItemTypes itemType_)
    : sprite(std::move(sprite_)), color(color_), itemType(itemType_) {}

const ItemKind* ItemKind::GetNextBallAfterDestroy() const {
    // Index 0 is looked up like the others and yields entry 0, not nullptr.
    return LevelEditorBase::ItemAt(appearBallAfterDestroyNum);
}
