#pragma once
// The bot that plays a round: each frame it looks whether the round lets the player shoot,
// and when it does it chooses a shot and plays it with the pointer like a player would:
// press, hold and release at an aim point, or a tap on the swap button or on a full lamp.
//
// The choice: a sweep of aim points over the upper half-plane from the launcher (the shallow
// ones bounce off the side walls), each predicted by the game's own aiming line, and each
// predicted landing scored on a model of the field (see field_model.h). The skill sets how
// many aim points it tries, whether it swaps with the spare ball and uses the lamps, and how
// much noise spoils its judgement.
#include "platform/math.h"
#include "platform/object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Ball;
class DrawLine;
class Square;

namespace shot_landing {
class PredictionCache;
}

namespace ark::bot {

class FieldModel;

/// What a skill level may do.
struct Skill {
    int angles = 0;      ///< aim points in the sweep
    float minAngle = 0;  ///< the sweep keeps this many degrees off the horizontal
    bool swap = false;   ///< may tap the swap button
    bool lamps = false;  ///< may tap a full lamp
    float noise = 0;     ///< random points added to every candidate's score
    static Skill Of(int level);
};

/// One predicted shot: where the pointer goes and where the ball would come to rest.
struct Aim {
    static constexpr int kStops = 1;
    Vector2 point;  ///< the world point the pointer is released at
    /// The predicted cell's centre: the flight's own landing (ball/shot_landing.h).
    std::array<Vector2, kStops> landings{};
    int count = 0;   ///< 0 when the shot rests in no cell (it leaves the field)
    Vector2 stop{};  ///< where the ball first touches
    Vector2 hit{};   ///< the centre of the ball the line ends on
    /// The flight: from the launcher, through the bounce point of a bank shot, to the stop.
    std::vector<Vector2> path;
};

class BotPlayer {
  public:
    BotPlayer(int skill, uint64_t seed);

    /// Before each frame: presses, holds or releases the pointer as the plan needs.
    void BeforeFrame();
    /// After each frame: counts it.
    void AfterFrame();
    /// The round is over: won or lost.
    bool Finished() const;

    int shots() const { return shots_; }
    int swaps() const { return swaps_; }
    int lamps() const { return lamps_; }
    int frames() const { return frames_; }
    /// The move limit, read when the round first let the player shoot (0 before that).
    int moves() const { return moves_; }
    /// Moves taken: the limit less the moves left when the round was last played (a won
    /// round turns its remaining moves into bonus balls afterwards).
    int movesUsed() const { return std::max(0, moves_ - left_); }
    /// "x,y;x,y;..." with "swap" and "lamp:N" entries where they were taken.
    const std::string& shotLog() const { return log_; }

    /// Every aim point of the sweep, predicted by the aiming line; points whose line
    /// predicts no landing are left out.
    std::vector<Aim> PredictAims(const Skill& sweep);

  private:
    enum class Action { None, Shot, Swap, Lamp };
    void Press(Vector2 world, int holdFrames, Action action);
    void Decide();
    /// Score of one predicted landing for a ball of the given kind.
    float Judge(const FieldModel& field, const Aim& aim, int colour, bool rainbow, int power);
    /// Score of the ball landing in one cell.
    float Judge(const FieldModel& field, Vector2 landing, int colour, bool rainbow, int power);
    float JudgeOutcome(const FieldModel& field, Vector2 landing, int colour, bool rainbow,
                       int power) const;
    void Log(const std::string& entry);
    /// Logs the point and presses there for a shot.
    void ShootAt(Vector2 point);
    std::optional<Aim> Predict(DrawLine& line, Vector2 point,
                               shot_landing::PredictionCache& flights);
    double Noise();

    Skill skill_;
    uint64_t noiseState_;
    Handle<DrawLine> line_;
    Action pending_ = Action::None;
    int held_ = -1;  ///< frames the current press has been held; -1 while not pressing
    int holdFrames_ = 0;
    int wait_ = 0;  ///< frames to let pass before looking again
    Vector2 pressedAt_{};
    Handle<Ball> shotBall_;   ///< the loaded ball when the last shot was pressed
    bool checkShot_ = false;  ///< whether that press launched it is still to be seen
    bool swappedThisShot_ = false;
    bool lampThisShot_ = false;
    int shots_ = 0, swaps_ = 0, lamps_ = 0, frames_ = 0, moves_ = 0;
    int left_ = 0;
    bool movesKnown_ = false;
    std::string log_;
    /// The judged landings of the shot being chosen: (x, y in hundredths, colour, rainbow,
    /// power) to score.
    std::map<std::array<int, 5>, float> judged_;
};

}  // namespace ark::bot
