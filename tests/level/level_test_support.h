#pragma once
// A small catalogue and a stand-in target holder shared by the level tests.
#include "items/item_kind.h"
#include "level/level_data.h"
#include "level/target_manager_interface.h"

#include <memory>
#include <vector>

namespace level_test {

/// Codes: 0 empty, 1 blue, 2 red, 3 green pet, 4 random ball, 5 stone (Unbreakable),
/// 6 fire power-up, 7 green ball, 8 random pet, 9 centre ball.
inline std::vector<ItemKind> TestCatalogue() {
    std::vector<ItemKind> items;
    items.emplace_back();
    items.emplace_back("ball_BLUE", ItemColor::BLUE, ItemTypes::Simple);
    items.emplace_back("ball_RED", ItemColor::RED, ItemTypes::Simple);
    items.emplace_back("pet_GREEN", ItemColor::GREEN, ItemTypes::Cub);
    items.emplace_back("", ItemColor::random, ItemTypes::Simple);
    items.emplace_back("stone", ItemColor::Unbreakable, ItemTypes::Simple);
    items.emplace_back("powerup_FIRE", ItemColor{}, ItemTypes::Extra).powerUp = Powerups::FIRE;
    items.emplace_back("ball_GREEN", ItemColor::GREEN, ItemTypes::Simple);
    items.emplace_back("pet_random", ItemColor::random, ItemTypes::Cub);
    items.emplace_back("centerball", ItemColor{}, ItemTypes::centerball);
    return items;
}

/// Counts like a plain target: complete once the count reaches the total.
class FakeTarget final : public ITargetManager {
  public:
    explicit FakeTarget(TargetType t) : type(t) {}
    TargetType GetTarget() const override { return type; }
    void AddTargetCount(int inc) override { count += inc; }
    int GetTargetCount() const override { return count; }
    int GetTotalTargetCount() const override { return total; }
    void SetTotalTargetCount(int n) override { total = n; }
    bool CheckTargetComplete() const override { return count >= total; }

    TargetType type;
    int count = 0;
    int total = 0;
};

inline void InstallFakeTargets() {
    LevelData::targetFactory = [](TargetType t) { return std::make_unique<FakeTarget>(t); };
}

}  // namespace level_test
