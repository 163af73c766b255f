#pragma once
// A quick model of the field for the bot's shot choice: a snapshot of the grid balls (where
// they are, their colour and kind) taken once per shot, and the outcome of putting a ball of
// a given colour into a given free cell: the colour group it completes, the balls that then
// hang from nothing and fall, and the level target the move advances. It follows the game's
// rules loosely (distances between ball centres, as the game's own searches use) and never
// changes the game.
#include "items/item_enums.h"
#include "level/target_type.h"
#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <vector>

class Square;

namespace ark::bot {

struct ModelBall {
    Vector2 pos;
    ItemColor color{};
    bool colorBall = false;  ///< takes part in colour matching
    bool pet = false;        ///< counts for a pet-rescue target
    bool centre = false;     ///< the centre ball of a rounded level
    bool anchor = false;     ///< holds the balls that touch it, as the top wall does
    bool shell = false;      ///< opens when a group next to it goes
    Powerups power = Powerups::NONE;
};

/// What one landing would do.
struct ShotOutcome {
    int popped = 0;      ///< balls of the completed group (0 when it stays below the threshold)
    int dropped = 0;     ///< balls that fall afterwards
    int pets = 0;        ///< pets among the popped and dropped balls
    int topCleared = 0;  ///< top-row balls among them
    int nearCentre = 0;  ///< removed balls touching the centre ball
    /// Balls still touching the centre ball afterwards (-1 without a centre ball): the centre
    /// ball goes once none is left.
    int aroundCentre = -1;
    int petsLeft = 0;  ///< pets still on the field afterwards
    /// Pets of the shot's colour the landed ball now touches: the next ball of that colour
    /// can take them.
    int petSetups = 0;
    int petsUncovered = 0;   ///< removed balls that touched a pet which stays
    int topLeft = 0;         ///< top-row balls still on the field afterwards
    int sameNeighbours = 0;  ///< balls of the shot's colour touching the landing cell
    int shellsOpened = 0;    ///< shells next to the completed group
    float lowest = 0;        ///< height of the lowest ball left on the field
};

class FieldModel {
  public:
    /// Reads the grid balls of the running round.
    static FieldModel Snapshot();

    const std::vector<ModelBall>& balls() const { return balls_; }
    /// The colours of the colour balls on the field.
    std::vector<ItemColor> Colors() const;
    /// Whether a ball flying along the segments from `path[0]` through the others touches a
    /// black hole, which swallows it.
    bool Swallowed(const std::vector<Vector2>& path) const;
    /// Height of the top wall: balls this close below it hang from the top.
    float top() const { return top_; }

    /// The outcome of a ball of `color` (a rainbow ball when `rainbow`, or one carrying
    /// `power`) coming to rest at `landing`.
    ShotOutcome Evaluate(Vector2 landing, ItemColor color, bool rainbow, Powerups power) const;

  private:
    std::vector<ModelBall> balls_;
    std::vector<Vector2> blackHoles_;
    /// Per ball, the other balls within one flood step, in ball order.
    std::vector<std::vector<uint32_t>> near_;
    float top_ = 0;
    std::optional<TargetType> mode_;
};

}  // namespace ark::bot
