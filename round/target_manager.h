#pragma once
// The level's target holder: the target kind and the target object that counts it. The level
// data make one for every "MODE" line through LevelData::targetFactory (see Install).
//
// Every kind is playable: a rescue level counts its freed pets (CubTarget), a top-clearing
// level the stars of its top row (BallTarget), a rounded level its centre ball (a Target
// with a total of 1).
#include "level/target_manager_interface.h"
#include "level/target_type.h"
#include "round/target.h"

#include <memory>

class TargetManager final : public ITargetManager {
  public:
    std::unique_ptr<Target> target;  ///< the target object; never none for a known kind
    TargetType targetType;

    explicit TargetManager(TargetType t);

    /// Installs the factory in LevelData, so that every level load gets a TargetManager.
    /// Call it once at start-up (after LevelData::ResetState in tests).
    static void Install();

    TargetType GetTarget() const override { return targetType; }
    void AddTargetCount(int inc) override;
    int GetTargetCount() const override;
    int GetTotalTargetCount() const override;
    void SetTotalTargetCount(int n) override;
    bool CheckTargetComplete() const override;
};
