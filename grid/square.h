#pragma once
// One cell of the honeycomb grid, or one of the three launcher positions ("boxCatapult",
// "boxFirst", "boxSecond"). A cell holds at most one ball; `Busy` links the two both ways.
//
// The launcher's per-frame rule (refilling and releasing its balls) belongs to the launcher
// code and is added to this class there.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics.h"

#include <cstdint>
#include <vector>

class Ball;

namespace ark {
class GameObject;
}  // namespace ark

class Square final : public ark::Component {
  public:
    /// Name of the launcher cell whose ball is the one that is shot.
    static constexpr const char* kCatapultName = "boxCatapult";

    /// Launcher bookkeeping: a swap tween is running.
    static inline bool waitForAnim = false;
    /// The class-wide state as a fresh process has it.
    static void ResetState() { waitForAnim = false; }

    ark::Handle<Ball> busy;  ///< the ball in the cell; write it through Busy(value)
    std::vector<ark::Handle<ark::GameObject>> meshes;  ///< not used by any rule
    bool destroyed = false;                            ///< not used by any rule
    float offset = 0;          ///< the row's shift: above 0 on odd rows, 0 on even rows
    bool triggerball = false;  ///< not used by any rule
    ark::Handle<ark::GameObject> boxFirst;   ///< launcher cell only: the next-ball cell
    ark::Handle<ark::GameObject> boxSecond;  ///< launcher cell only: the spare-ball cell
    int32_t row = 0;
    int32_t col = 0;
    ark::Handle<ark::GameObject> aim_boost_effect;  ///< launcher cell only
    ark::Handle<ark::BoxCollider2D> boxCollider;    ///< fetched when the cell is created
    bool enabledWheel = false;                      ///< launcher bookkeeping

    /// The ball in the cell, or nullptr.
    Ball* Busy() const;
    /// Puts `value` into the cell (nullptr empties it and leaves the old ball alone). On the
    /// launcher cell the ball becomes the launching ball. Unless the ball's NotSorting flag is
    /// set, the ball is linked to the cell: attachments in front, `square` set, collider set
    /// up for its place, centre balls drawn in front (order 100); a ball linked before to
    /// another cell is taken out of that one, so a ball never sits in two cells.
    void Busy(Ball* value);

    /// Switches on the box colliders of this cell and its ring of neighbours.
    void EnableMeshesAround();

    /// On creation: fetches the cell's box collider.
    void Awake() override;
    /// While a ball rests on an empty cell, the cell records it (without the linking of
    /// Busy). Balls that are only passing over (in flight, searching for a cell, falling or
    /// being destroyed) are not recorded.
    void OnTriggerStay2D(ark::Collider2D* other) override;
    void OnCollisionStay2D(const ark::Collision2D& collision) override;

  private:
    void RecordTouchingBall(ark::GameObject& other);
};
