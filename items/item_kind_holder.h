#pragma once
// The part of a ball that ColorManager works through. The ball component implements it;
// ColorManager finds it on its own scene object.
#include "items/item_kind.h"

class ItemKindHolder {
  public:
    virtual ~ItemKindHolder() = default;

    /// The ball's current kind, or nullptr before it has one.
    virtual const ItemKind* GetItemKind() const = 0;
    /// Gives the ball a catalogue kind, with everything that comes with the change
    /// (picture, attachment, the old kind's destruction effect).
    virtual void SetItemKind(const ItemKind& kind) = 0;
    /// Shows the picture of the current kind in the ball's sprite renderer.
    virtual void ShowKindSprite() = 0;
    /// Removes the attachment objects of the current kind.
    virtual void RemoveAttachments() = 0;
};
