#pragma once
// A round played by script, for tests, the level bot and level designers: the shots given on
// the command line are fired one by one as soon as the round lets the player shoot, and a
// headless run ends when the round is over, the shots are used up and the field has settled,
// or the frame limit is reached. The run's outcome is one JSON line.
#include "platform/math.h"

#include <string>
#include <vector>

namespace ark::app {

class ScriptedRound {
  public:
    /// Frames the pointer is held at a shot's point before it is released; the aiming line
    /// needs a frame of its own to find the ball the shot will hit.
    static constexpr int kHoldFrames = 3;

    explicit ScriptedRound(std::vector<Vector2> shots) : shots_(std::move(shots)) {}

    /// Before each frame: presses, holds or releases the pointer for the next shot.
    void BeforeFrame();
    /// After each frame: counts it.
    void AfterFrame() { ++frames_; }
    /// The round is over (won or lost), or every shot has been fired and the field is still.
    bool Finished() const;

    /// Queues one more shot (a script's "shoot" step).
    void AddShot(Vector2 point) { shots_.push_back(point); }
    /// Every queued shot has been fired and released.
    bool Idle() const { return held_ < 0 && next_ >= shots_.size(); }
    int shotsFired() const { return fired_; }
    int frames() const { return frames_; }
    /// The run's outcome: {"level":N,"mode":"RescuePets","state":"WinMenu","score":S,
    /// "stars":K,"moves_left":M,"target":[C,T],"balls":B,"shots":F,"frames":G}; "level" is
    /// null for a level file played without --level.
    std::string Summary() const;

    /// Parses "x,y;x,y;...". Returns false (with `error`) on a malformed list.
    static bool ParseShots(const std::string& text, std::vector<Vector2>& out, std::string& error);

  private:
    static bool Settled();

    std::vector<Vector2> shots_;
    size_t next_ = 0;
    int held_ = -1;  // frames the current press has been held; -1 while not pressing
    Vector2 pressedAt_{};
    int fired_ = 0;
    int frames_ = 0;
};

}  // namespace ark::app
