/*
 * Translates the ball enumerations to and from the names used in code and data. One constant table
 * for each enumeration pairs values with names, and Table picks the right one from the enumeration
 * type at compile time. NameOf, EnumFromName and EnumMembers read these same tables, so an entry
 * added to one shows up in name output, parsing and member listing alike. The templates have their
 * bodies here, so other sources depend on the explicit instantiations at the end.
 */
#include "items/item_enums.h"

#include <array>
#include <type_traits>
#include <utility>

namespace {

template <class E>
struct Named {
    E value;
    std::string_view name;
};

// Keep the entries in value order, because EnumMembers hands them out in table order. Colour 0 has
// no entry: NameOf falls back to "none", and EnumFromName gives nullopt for that word.
constexpr std::array<Named<ItemColor>, 8> kColors{{
    {ItemColor::BLUE, "BLUE"},
    {ItemColor::GREEN, "GREEN"},
    {ItemColor::RED, "RED"},
    {ItemColor::VIOLET, "VIOLET"},
    {ItemColor::YELLOW, "YELLOW"},
    {ItemColor::ORANGE, "ORANGE"},
    {ItemColor::random, "random"},
    {ItemColor::Unbreakable, "Unbreakable"},
}};
constexpr std::array<Named<ItemTypes>, 9> kTypes{{
    {ItemTypes::Simple, "Simple"},
    {ItemTypes::Rotation, "Rotation"},
    {ItemTypes::Cub, "Cub"},
    {ItemTypes::Extra, "Extra"},
    {ItemTypes::Breakable, "Breakable"},
    {ItemTypes::ColorBreakable, "ColorBreakable"},
    {ItemTypes::centerball, "centerball"},
    {ItemTypes::BlackHole, "BlackHole"},
    {ItemTypes::WebBall, "WebBall"},
}};
constexpr std::array<Named<Powerups>, 8> kPowerups{{
    {Powerups::NONE, "NONE"},
    {Powerups::FIRE, "FIRE"},
    {Powerups::GROW, "GROW"},
    {Powerups::WATER, "WATER"},
    {Powerups::TRIPLE, "TRIPLE"},
    {Powerups::ROCKET, "ROCKET"},
    {Powerups::AcidBall, "AcidBall"},
    {Powerups::ColorBall, "ColorBall"},
}};
constexpr std::array<Named<ApplyingAttachmentTypes>, 3> kAttachments{{
    {ApplyingAttachmentTypes::Replace, "Replace"},
    {ApplyingAttachmentTypes::Apply, "Apply"},
    {ApplyingAttachmentTypes::Behind, "Behind"},
}};

template <class E>
constexpr const auto& Table() {
    // The final branch takes whatever type is left over, so a further enumeration needs a branch
    // of its own before it.
    if constexpr (std::is_same_v<E, ItemColor>)
        return kColors;
    else if constexpr (std::is_same_v<E, ItemTypes>)
        return kTypes;
    else if constexpr (std::is_same_v<E, Powerups>)
        return kPowerups;
    else
        return kAttachments;
}

template <class E, size_t N>
constexpr std::array<E, N> Values(const std::array<Named<E>, N>& table) {
    std::array<E, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = table[i].value;
    return out;
}

// The fallback covers numbers without an entry, such as a value cast from an integer.
template <class E>
std::string_view Lookup(E value, std::string_view fallback) {
    for (const auto& entry : Table<E>())
        if (entry.value == value) return entry.name;
    return fallback;
}

}  // namespace

std::string_view NameOf(ItemColor value) {
    return Lookup(value, "none");
}
std::string_view NameOf(ItemTypes value) {
    return Lookup(value, "unknown type");
}
std::string_view NameOf(Powerups value) {
    return Lookup(value, "unknown power-up");
}
std::string_view NameOf(ApplyingAttachmentTypes value) {
    return Lookup(value, "unknown attachment drawing");
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : Table<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <class E>
std::span<const E> EnumMembers() {
    // Static storage keeps the array alive after the return; a span over an ordinary local array
    // would dangle.
    static constexpr auto values = Values(Table<E>());
    return values;
}

// A new enumeration needs its own pair of instantiations here, or its users fail to link.
template std::optional<ItemColor> EnumFromName<ItemColor>(std::string_view);
template std::optional<ItemTypes> EnumFromName<ItemTypes>(std::string_view);
template std::optional<Powerups> EnumFromName<Powerups>(std::string_view);
template std::optional<ApplyingAttachmentTypes> EnumFromName<ApplyingAttachmentTypes>(
    std::string_view);
template std::span<const ItemColor> EnumMembers<ItemColor>();
template std::span<const ItemTypes> EnumMembers<ItemTypes>();
template std::span<const Powerups> EnumMembers<Powerups>();
template std::span<const ApplyingAttachmentTypes> EnumMembers<ApplyingAttachmentTypes>();
