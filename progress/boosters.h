#pragma once
// The in-round booster counts the player owns ("Booster0".."Booster3" in the store; a missing
// key counts as 3, so every player starts with 3 of each) and the economy's prices.
#include "items/level_editor_base.h"

#include <string>

namespace Boosters {

/// Water, grow, rocket and colour ball, in this order.
inline constexpr int kCount = 4;
inline constexpr int kStartCount = 3;

/// "Booster" + id.
std::string Key(int id);
/// The count of booster `id` (kStartCount while its key is missing).
int Count(int id);
/// Stores the count and saves.
void Set(int id, int value);
/// Count + n, stored and saved.
void Add(int id, int n);

/// The prices and offers of the settings (the built-in ones before the settings exist).
const EconomySettings& Economy();

}  // namespace Boosters
