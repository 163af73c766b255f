#pragma once
// One entry of the item catalogue: everything that makes a ball of one kind. Balls point at
// the catalogue's entry and never copy it, so the type can be moved but not copied.
#include "items/item_enums.h"

#include <cstdint>
#include <string>

struct ItemKind {
    std::string sprite;  ///< name of the ball's picture in the art library
    std::string Tag;     ///< descriptive label; no rule reads it
    ItemColor color{};   ///< 0 for entries without a colour
    ItemTypes itemType = ItemTypes::Simple;
    Powerups powerUp = Powerups::NONE;  ///< the effect of an Extra ball, NONE otherwise
    std::string attachment;             ///< template path of an extra object; empty for none
    ApplyingAttachmentTypes applyingAttachment = ApplyingAttachmentTypes::Replace;
    std::string onDestroyEffect;  ///< template path of the effect made on destruction; may be empty
    int32_t appearBallAfterDestroyNum = 0;  ///< catalogue index a Breakable opens into; 0 = none
    int32_t score = 10;                     ///< points for destroying the ball

    ItemKind() = default;
    ItemKind(std::string sprite, ItemColor color, ItemTypes itemType);
    ItemKind(const ItemKind&) = delete;
    ItemKind& operator=(const ItemKind&) = delete;
    ItemKind(ItemKind&&) noexcept = default;
    ItemKind& operator=(ItemKind&&) noexcept = default;

    /// The catalogue entry at index appearBallAfterDestroyNum, or nullptr when no catalogue is
    /// loaded or the index lies outside it (the catalogue reader refuses such indices, so
    /// this only happens with catalogues built by hand).
    const ItemKind* GetNextBallAfterDestroy() const;
};
