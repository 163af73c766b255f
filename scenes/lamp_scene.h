#pragma once
// The four power-up lamps right of the launcher, with their glow, charge bar and lightning.
// Scene data, built by the shooting part of the game scene.
#include "items/item_enums.h"
#include "platform/math.h"

#include <array>

namespace scenes {

struct LampPlace {
    Powerups powerup;
    ItemColor color;
    const char* picture;
    ark::Vector3 position;
};

/// One lamp per power-up that has a level switch, in a row left of the launcher above the
/// spare ball (the moves panel covers the lower right); each is charged by the balls of its
/// colour.
inline constexpr std::array<LampPlace, 4> kLamps{{
    {Powerups::FIRE, ItemColor::RED, "ui_lamp_FIRE", {-3.7f, -5.05f, 0}},
    {Powerups::GROW, ItemColor::GREEN, "ui_lamp_GROW", {-2.9f, -5.05f, 0}},
    {Powerups::WATER, ItemColor::BLUE, "ui_lamp_WATER", {-2.1f, -5.05f, 0}},
    {Powerups::TRIPLE, ItemColor::YELLOW, "ui_lamp_TRIPLE", {-1.3f, -5.05f, 0}},
}};

/// Adds the lamps of kLamps.
void AddLamps();

}  // namespace scenes
