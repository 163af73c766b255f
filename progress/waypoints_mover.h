#pragma once
// Walks the avatar along the map's path, from one waypoint to another, straight or on a
// Catmull-Rom curve through the waypoints.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/sequence.h"

#include <functional>
#include <vector>

enum class PathType : int32_t { Straight = 0, CatmullRom = 1 };

class WaypointsMover final : public ark::Component {
  public:
    std::vector<ark::Vector3> waypoints;  // the path, in order
    PathType pathType = PathType::CatmullRom;
    float Speed = 6.0f;  // world units per second

    /// Walks from the waypoint `from` to the waypoint `to` (forwards or backwards along the
    /// list), then runs `finishedAction`. Nothing while a walk is running.
    void Move(ark::Vector3 from, ark::Vector3 to, std::function<void()> finishedAction);
    bool walking() const { return walking_; }

    /// The index of the waypoint nearest to p.
    int IndexOf(ark::Vector3 p) const;
    /// The point at t (0..1) along the part from waypoint i to i + step.
    ark::Vector3 PointOnPart(int i, int step, float t) const;
    /// The uniform Catmull-Rom curve through p1 (t = 0) and p2 (t = 1).
    static ark::Vector3 CatmullRom(ark::Vector3 p0, ark::Vector3 p1, ark::Vector3 p2,
                                   ark::Vector3 p3, float t);

  private:
    ark::Sequence Walk(int from, int to, std::function<void()> finishedAction);
    bool walking_ = false;
};
