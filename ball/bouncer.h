#pragma once
// The per-ball component that moves a ball between the launcher cells and one row down the
// grid. This file holds its record; the moves are added by the launcher code.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <vector>

class Ball;

namespace ark {
class GameObject;
}

class bouncer final : public ark::Component {
  public:
    /// The ball's position when its last move started.
    ark::Vector3 tempPosition{};
    /// The target of the last move; the ball's own position on start.
    ark::Vector3 targetPrepare{};
    /// Copied from the round controller on start; not read.
    bool isPaused = false;
    /// Set when a move starts.
    bool startBounce = false;
    /// Time when the last move started.
    float startTime = 0;
    /// Row shift of the cell the ball sits in.
    float offset = 0;
    /// Neighbours within 0.5.
    std::vector<ark::Handle<Ball>> nearBalls;
    /// Not used by any rule.
    ark::Handle<ark::GameObject> Meshes;
    /// Size of nearBalls after the last refresh.
    int32_t countNEarBalls = 0;
    /// Copied from the round controller on start; not read.
    float gameOverBorder = 0;

    /// Before the first frame: the move target starts at the ball's own position and the
    /// round controller's flags are copied.
    void Start() override;

    // ---- the moves (shooting/bouncer_moves.cpp) ----------------------------------------------
    /// How long the moves into the launcher and between the other cells take.
    static constexpr float kCatapultMoveTime = 0.3f;
    static constexpr float kCellMoveTime = 0.05f;

    /// Moves the ball into the launcher at `v` in 0.3 s; on arrival it becomes the loaded
    /// shot (newBall). Clears the swap guard at once.
    void bounceToCatapult(ark::Vector3 v);
    /// Moves the ball to `v`: in 0.05 s while playing, at once after a win, not at all in any
    /// other state.
    void bounceTo(ark::Vector3 v);
    /// Fires when the move into the launcher ends: the ball is the loaded shot, the swap guard
    /// is cleared.
    void newBall();
    /// Moves a grid ball one row down, onto the cell below it.
    void dropDown();
};
