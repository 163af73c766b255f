#pragma once
// What the level data need from the level's target holder. The targets code implements it
// and installs a factory in LevelData::targetFactory; until then levels load without one.
#include "level/target_type.h"

class ITargetManager {
  public:
    virtual ~ITargetManager() = default;

    virtual TargetType GetTarget() const = 0;
    virtual void AddTargetCount(int inc) = 0;
    virtual int GetTargetCount() const = 0;
    virtual int GetTotalTargetCount() const = 0;
    /// Called by the level loader once the map has been read.
    virtual void SetTotalTargetCount(int n) = 0;
    /// The target alone; LevelData adds the star condition.
    virtual bool CheckTargetComplete() const = 0;
};
