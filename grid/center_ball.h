#pragma once
// The centre ball of a rounded level. It keeps the list of grid balls touching it; when the
// last of them leaves, the centre ball is destroyed (and the level's target counts it, see
// Ball::OnDestroy).
//
// The centre ball's own box is sized like every resting ball's, so it overlaps only some of
// its neighbours. It therefore carries a round trigger of its own, the child kTriggerName,
// which reaches all six neighbouring cells and none further; the child hands its contacts to
// this component. The child lies on the Default layer so that the grid-ball searches, which
// look at layer 9, never mistake it for a ball.
#include "platform/component.h"
#include "platform/object.h"

#include <vector>

namespace ark {
class Collider2D;
class GameObject;
struct Collision2D;
}  // namespace ark

class CenterBall final : public ark::Component {
  public:
    static constexpr const char* kTriggerName = "centreTrigger";
    /// Reaches the boxes of the six neighbouring cells (0.67 away), not the next ring.
    static constexpr float kTriggerRadius = 0.45f;

    /// The balls touching the centre ball.
    std::vector<ark::Handle<ark::GameObject>> centerBallList;

    /// When switched on: makes the trigger child if the ball has none yet.
    void OnEnable() override;

    /// A collider starts overlapping: a resting ball (tagged "Ball", no body) joins the list.
    void Enter(ark::GameObject* other);
    /// A collider stops overlapping: it and every entry that is gone leave the list; an empty
    /// list destroys the centre ball.
    void Exit(ark::GameObject* other);

    void OnTriggerEnter2D(ark::Collider2D* other) override;
    void OnTriggerExit2D(ark::Collider2D* other) override;
    void OnCollisionEnter2D(const ark::Collision2D& collision) override;
    void OnCollisionExit2D(const ark::Collision2D& collision) override;
};

/// On the centre ball's trigger child: hands its contacts to the CenterBall of its parent.
class CenterBallTrigger final : public ark::Component {
  public:
    ark::Handle<CenterBall> owner;
    void OnTriggerEnter2D(ark::Collider2D* other) override;
    void OnTriggerExit2D(ark::Collider2D* other) override;
};
