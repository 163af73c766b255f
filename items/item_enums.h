#pragma once
// The enumerations every part of the game shares about balls. Their numbers are stored and
// compared as integers (catalogue data, level files, saved values), so they never change.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

/// Colour of a ball. 0 is no named member: it is the colour of entries that have none.
enum class ItemColor : int32_t {
    BLUE = 1,
    GREEN = 2,
    RED = 3,
    VIOLET = 4,
    YELLOW = 5,
    ORANGE = 6,
    /// Placeholder: a ball made with this colour takes a random colour of the level.
    random = 7,
    /// Never destroyed by colour matching; never a colour of the level or of the field.
    Unbreakable = 8,
};

/// What a ball is and how the ball rules treat it.
enum class ItemTypes : int32_t {
    Simple = 0,          ///< plain coloured ball
    Rotation = 1,        ///< anchors cut-off searches like the centre ball
    Cub = 2,             ///< an animal in a bubble: matches by colour, rescued on pet levels
    Extra = 3,           ///< power-up ball; its kind's powerUp names the effect
    Breakable = 4,       ///< shell that opens into another kind when destroyed
    ColorBreakable = 5,  ///< shell that never opens; destroyed whole
    centerball = 6,      ///< the centre ball of a rounded level
    BlackHole = 7,       ///< swallows shot balls
    WebBall = 8,         ///< no behaviour of its own
};

enum class Powerups : int32_t {
    NONE = 0,
    FIRE = 1,
    GROW = 2,
    WATER = 3,
    TRIPLE = 4,
    ROCKET = 5,
    AcidBall = 6,
    ColorBall = 7,
};

/// How a kind's attachment is drawn relative to the ball's own picture.
enum class ApplyingAttachmentTypes : int32_t {
    Replace = 0,  ///< the ball's picture is hidden; only the attachment shows
    Apply = 1,    ///< drawn 20 sorting steps above the ball's picture
    Behind = 2,   ///< drawn 20 sorting steps below the ball's picture
};

/// The six colours a ball can really have, in value order.
inline constexpr ItemColor kBallColors[] = {ItemColor::BLUE,   ItemColor::GREEN,
                                            ItemColor::RED,    ItemColor::VIOLET,
                                            ItemColor::YELLOW, ItemColor::ORANGE};

/// A colour ball (type Simple or Cub) gives colours to the level and the field and takes part
/// in colour matching; no other ball does.
constexpr bool IsColorBallType(ItemTypes type) {
    return type == ItemTypes::Simple || type == ItemTypes::Cub;
}

/// One of the six real colours (not 0, random or Unbreakable).
constexpr bool IsBallColor(ItemColor color) {
    return color >= ItemColor::BLUE && color <= ItemColor::ORANGE;
}

// Names as written in code and in the packaged data ("BLUE", "Simple", "FIRE", "Apply").
// A colour of 0 is named "none".
std::string_view NameOf(ItemColor value);
std::string_view NameOf(ItemTypes value);
std::string_view NameOf(Powerups value);
std::string_view NameOf(ApplyingAttachmentTypes value);

/// The member with this exact (case-sensitive) name, or nullopt.
template <class E>
std::optional<E> EnumFromName(std::string_view name);

/// Every named member of E in value order, for messages that list the accepted names.
template <class E>
std::span<const E> EnumMembers();
