#pragma once
// The target objects of a level: a count of what has been reached and the total asked for.
#include <cstdint>
#include <span>

/// Answers whether a level's target has been reached.
class ITargetCheck {
  public:
    virtual ~ITargetCheck() = default;
    virtual bool CheckTargetComplete() const = 0;
};

class Target : public ITargetCheck {
  public:
    int target_count = 0;        ///< targets reached so far
    int total_target_count = 0;  ///< targets to reach, set by the level loader

    /// Adds to the count; the count may pass the total.
    virtual void AddTargetCount(int inc) { target_count += inc; }
    /// The count has reached the total (a total of 0 is complete at once).
    bool CheckTargetComplete() const override { return target_count >= total_target_count; }
};

/// The target of a rescue level: every caged pet freed.
class CubTarget final : public Target {
  public:
    bool CheckTargetComplete() const override { return Target::CheckTargetComplete(); }
};

/// The target of a top-clearing level: one star for every cell of the top row.
class BallTarget final : public Target {
  public:
    bool CheckTargetComplete() const override { return Target::CheckTargetComplete(); }

    /// The total of a top-clearing level: the cells of map row 0 whose code lies in the
    /// catalogue (0 … catalogueSize − 1). An empty one leaves a star when the level is
    /// built, one with a ball leaves a star when its ball is cleared; other codes leave none.
    static int TopRowTotal(std::span<const int32_t> map, int catalogueSize, int columns = 11);
};
