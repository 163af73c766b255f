/*
 * Moves its object along a list of waypoints. Move snaps both ends to their nearest waypoints,
 * places the object on the first and starts Walk, which steps up or down the list and asks
 * PointOnPart for each frame's position. While walking_ is set, Move ignores a new request and
 * does not call its finishedAction.
 */
#include "progress/waypoints_mover.h"

#include "platform/time.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

// Compares x and y only. On a tie the lower index stays, and an empty list gives -1, which Move
// rules out beforehand.
int WaypointsMover::IndexOf(ark::Vector3 p) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const ark::Vector3 d = waypoints[i] - p;
        const float distance = d.x * d.x + d.y * d.y;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

ark::Vector3 WaypointsMover::CatmullRom(ark::Vector3 p0, ark::Vector3 p1, ark::Vector3 p2,
                                        ark::Vector3 p3, float t) {
    // The curve is at p1 for t = 0 and at p2 for t = 1, so successive parts join.
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

ark::Vector3 WaypointsMover::PointOnPart(int i, int step, float t) const {
    // The double remainder handles negative indexes: with 5 waypoints, -1 becomes 4.
    const int n = static_cast<int>(waypoints.size());
    // Indexes wrap around the list, so the curve has neighbours at both ends.
    const auto at = [&](int k) { return waypoints[static_cast<size_t>(((k % n) + n) % n)]; };
    if (pathType == PathType::Straight) return ark::Vector3::Lerp(at(i), at(i + step), t);
    return CatmullRom(at(i - step), at(i), at(i + step), at(i + 2 * step), t);
}

void WaypointsMover::Move(ark::Vector3 from, ark::Vector3 to,
                          std::function<void()> finishedAction) {
    if (walking_ || waypoints.empty()) return;
    const int a = IndexOf(from), b = IndexOf(to);
    transform().SetPosition(waypoints[static_cast<size_t>(a)]);
    if (a == b) {
        if (finishedAction) finishedAction();
        return;
    }
    StartCoroutine(Walk(a, b, std::move(finishedAction)));
}

ark::Sequence WaypointsMover::Walk(int from, int to, std::function<void()> finishedAction) {
    walking_ = true;
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step) {
        const ark::Vector3 d =
            waypoints[static_cast<size_t>(i + step)] - waypoints[static_cast<size_t>(i)];
        // Time follows the straight distance, even on a curve: 6 units at Speed 2 take 3 seconds.
        // The lower bound avoids dividing by zero.
        const float duration = std::sqrt(d.x * d.x + d.y * d.y) / std::max(Speed, 0.001f);
        for (float elapsed = 0; elapsed < duration;) {
            co_await ark::NextFrame();
            elapsed += ark::Time::deltaTime();
            transform().SetPosition(PointOnPart(i, step, std::min(elapsed / duration, 1.0f)));
        }
    }
    transform().SetPosition(waypoints[static_cast<size_t>(to)]);
    // Cleared before the callback, so finishedAction can start the next Move.
    walking_ = false;
    if (finishedAction) finishedAction();
}
