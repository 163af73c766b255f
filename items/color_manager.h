#pragma once
// Re-colours a ball by switching its kind, and removes balls that have fallen off the field.
#include "items/item_enums.h"
#include "platform/component.h"
#include "platform/object.h"

#include <cstdint>
#include <string>
#include <vector>

class ItemKindHolder;

class ColorManager final : public ark::Component {
  public:
    /// The most recently started instance.
    static inline ark::Handle<ColorManager> THIS;

    /// A ball that has fallen to this height or below with no parent is removed.
    static constexpr float kFallenHeight = -16.0f;

    std::vector<std::string> sprites;       ///< not read by the ball rules
    std::vector<std::string> extraSprites;  ///< not read by the ball rules
    ItemColor BallType{};                   ///< the colour last set
    int32_t color = 0;                      ///< not read by the ball rules

    void Start() override;
    /// Every frame: removes the ball once it has fallen off the field.
    void Update() override;

    /// Sets BallType and gives the ball the Simple kind of that colour; a colour without such
    /// a kind leaves the ball's kind and picture as they were.
    void SetColor(ItemColor c);
    /// Sets BallType and shows the current kind's picture again; the kind stays.
    void SetColor(int c);
    /// Does nothing; kept because templates call it.
    void SetSettings(ItemColor c);
    /// Drops the ball's attachments and gives it the Simple kind of a random colour of the
    /// level (a shell opening into a random colour, a cloud next to a landing ball).
    void ChangeRandomColor();

  private:
    ItemKindHolder* Holder() const;
};
