#pragma once
// The round controller on the main camera of the game scene.
//
// TO BE COMPLETED BY THE ROUND WORK. This first cut holds only what the level builder and the
// scene need: the level number, the colours on the field, the busy flag with BlockGame and its
// GameBlocker sequence, the seam through which the builder asks for the neighbour lists, and
// the scene values (launcher cells, borders, the top wall). The score, the stars, the win and
// out-of-moves checks, the launcher supply, the swap and the destruction and falling
// sequences are added by the round work.
#include "items/item_enums.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "round/round_controller_link.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class Ball;
class creatorBall;

namespace ark {
class GameObject;
}

class mainscript final : public ark::Component, public RoundControllerLink {
  public:
    /// The round controller of the current game scene.
    static inline ark::Handle<mainscript> inst;
    static mainscript* Instance() { return inst.get(); }

    /// The colours present on the field, keys 0, 1, 2 … in order of discovery. The launcher
    /// supply rebuilds it (GetColorsInGame, round work); the builder reads it for new balls.
    static inline std::map<int32_t, ItemColor> colorsDict;

    /// Fills every grid ball's neighbour list. The matching work installs it; until then the
    /// builder's request does nothing.
    static inline std::function<void()> connectNearBallsGlobalHook;
    /// Removes one object with the single-ball destruction rules (round work); until it is
    /// installed the request does nothing.
    static inline std::function<void(ark::GameObject*, float)> destroySingleHook;

    // ---- level and round ---------------------------------------------------------------------
    /// The level being played: the preference "OpenLevel" (default 1), read on creation.
    int currentLevel = 1;
    /// The field is busy: balls are being destroyed or the level is moving.
    bool block = false;
    /// A GameBlocker sequence is running.
    bool blockCheckStarted = false;
    /// Balls destroyed or dropped during the current move.
    std::vector<ark::Handle<Ball>> destroyingBalls;

    // ---- scene values ------------------------------------------------------------------------
    ark::Handle<ark::GameObject> boxCatapult;  ///< the launcher cell
    ark::Handle<ark::GameObject> boxFirst;     ///< the reserve cell
    ark::Handle<ark::GameObject> boxSecond;    ///< the spare cell
    ark::Handle<Ball> lauchingBall;            ///< the ball now in the launcher cell
    ark::Handle<ark::GameObject> Balls;        ///< the parent of all grid balls ("-Ball")
    ark::Handle<ark::GameObject> TopBorder;    ///< the top wall; its height marks the field's top
    /// A released touch launches only above this height (and below the scene's upper bound).
    float lowerLineAngle = -2.5f;
    bool gameOver = false;
    bool isPaused = false;
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0, gameOverBorder = 0;
    /// The grid builder, found on creation on the scene object "Creator".
    ark::Handle<::creatorBall> creatorBall;

    /// On creation: the first controller becomes Instance (a second one destroys its object),
    /// reads "OpenLevel" and finds the builder.
    void Awake() override;
    /// Before the first frame: the state becomes WaitForPopup; BlockGame listens to every
    /// ball destruction.
    void Start() override;
    void OnDestroy() override;

    /// Marks the field busy and starts GameBlocker when balls are being destroyed or the level
    /// is moving. The colour is not used.
    void BlockGame(int color);
    void BlockGame(ItemColor color) { BlockGame(static_cast<int>(color)); }
    /// Asks for every grid ball's neighbour list (see connectNearBallsGlobalHook).
    void connectNearBallsGlobal();

    // ---- RoundControllerLink -----------------------------------------------------------------
    PlayfieldBorders Borders() const override;
    bool IsPaused() const override { return isPaused; }
    bool IsPlaying() const override;
    void SetLaunchingBall(Ball* ball) override;
    void DestroySingle(ark::GameObject* object, float delay) override;

  private:
    /// Waits until the field has settled, then hands the game back: state Playing, the move's
    /// list emptied, block cleared.
    ark::Sequence GameBlocker();
    bool HasLiveDestroyingBall() const;
    bool LevelMoving() const;
};
