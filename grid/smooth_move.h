#pragma once
// The target star of a top-clearing level ("Prefabs/TargetStar"). Copies are left on the
// empty top-row cells when the level is built, and where a target ball is cleared during
// play. A star rides on the grid; one made during play first counts for the target and then
// flies to the target icon: it dips 4 units, rises to targetPos, rests there and vanishes.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <vector>

/// A curve through keys with given slopes (cubic Hermite between keys), holding its end
/// values before the first key and after the last.
class SmoothCurve {
  public:
    struct Key {
        float time;
        float value;
        float slope;
    };
    explicit SmoothCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}
    float Evaluate(float time) const;

  private:
    std::vector<Key> keys_;
};

class SmoothMove final : public ark::Component {
  public:
    /// The sorting layer a flying star is drawn on.
    static constexpr const char* kFlightSortingLayer = "UI layer";
    /// The curve time at which the star arrives at targetPos.
    static constexpr float kArrival = 0.5f;
    /// How far the star dips before it rises, and when it is lowest.
    static constexpr float kDip = 4.0f;
    static constexpr float kDipTime = 0.2f;

    /// The world point the star flies to (scene value: the target icon).
    ark::Vector3 targetPos{};

    /// Before the star's first frame: its copy joins the grid root; during play the flight
    /// starts, otherwise the star counts for the target and stays where it is.
    void Start() override;
    /// The flight: counts the star, moves it along the curves at a random pace (0.4 … 0.6 of
    /// curve time per second) and destroys the star copy once the curves are done.
    ark::Sequence StartMove();

    /// The star's path from `from`, as (x curve, y curve).
    static SmoothCurve PathX(ark::Vector3 from, ark::Vector3 to);
    static SmoothCurve PathY(ark::Vector3 from, ark::Vector3 to);

  private:
    /// The root of this star's copy (the star itself when it has no parent).
    ark::Handle<ark::GameObject> copyRoot_;
};
