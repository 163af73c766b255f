#pragma once
// The per-frame rule of the three launcher cells, on the launcher cell objects next to their
// Square: "boxCatapult" holds the ball that is shot, "boxSecond" the spare ball loaded next,
// "boxFirst" a reserve ball used only while the extra-swap booster is active. Each frame every
// cell keeps itself filled: a ball is made when a slot is empty and moves remain, and balls
// advance from reserve to spare to launcher with short moves (bouncer). While a swap is running
// (Square::waitForAnim) no cell refills or lets its ball go.
#include "platform/component.h"
#include "platform/object.h"

class Ball;
class Square;

class LauncherCell final : public ark::Component {
  public:
    static constexpr const char* kSpareName = "boxSecond";
    static constexpr const char* kReserveName = "boxFirst";
    /// The spare and reserve cells let their ball go once it is this far away.
    static constexpr float kSpareReach = 0.9f, kReserveReach = 2.0f;
    /// Sorting order of the reserve ball, and how much the ball entering the launcher rises.
    static constexpr int kReserveOrder = 2, kSpareOrder = 1, kLauncherRaise = 10;

    /// The cell this rule keeps; the Square on the same object, fetched on creation.
    ark::Handle<Square> cell;

    void Awake() override;
    /// Every frame: refills the empty cell or lets its ball go.
    void Update() override;

  private:
    void Refill(Square& square);
    void Release(Square& square, Ball& ball);
    /// Makes a launcher ball at this cell, held directly (the cell's linking stays off).
    Ball* CreateBallHere(Square& square);
};
