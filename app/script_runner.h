#pragma once
// A run played by a script file, for tests and designers: one step a line, run in order.
//
//   wait SECONDS            let the game run that long (game time)
//   tap NAME                press and release at the centre of the active object named NAME
//                           (a level button such as Level7, or an interface element such as Play)
//   drag X1,Y1 X2,Y2 SECS   press at the first point, move to the second over SECS, release
//                           (points are screen fractions 0..1 from the bottom left)
//   shoot X,Y               fire a shot at the world point X,Y as --shots does
//   key NAME                press and release a key: escape (or back)
//   screenshot FILE         write the frame as PNG
//
// Empty lines and lines starting with '#' are skipped. A step that cannot be done (no such
// object, nothing to shoot) stops the run with a message naming the line.
#include "app/scripted_round.h"
#include "platform/math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ark::app {

class ScriptRunner {
  public:
    struct Step {
        enum class Kind { Wait, Tap, Drag, Shoot, Key, Screenshot } kind;
        int line = 0;
        std::string text;  // name, key or file
        Vector2 a{}, b{};
        float seconds = 0;
    };
    /// How long a shot may wait for the round to let the player shoot.
    static constexpr float kShootTimeout = 10.0f;

    /// Reads a script; false with `error` (naming the file and line) when a line is malformed.
    static bool Parse(const std::string& text, const std::string& file, std::vector<Step>& out,
                      std::string& error);
    /// The step as a script line that Parse reads back to the same step.
    static std::string Format(const Step& step);

    /// Asked for one more step whenever the script's own are done; nothing ends the script. A
    /// tool that plays the game step by step (the monkey) chooses its steps here, seeing the
    /// game as each step is about to start.
    static inline std::function<std::optional<Step>()> moreSteps;

    ScriptRunner(std::vector<Step> steps, std::string file)
        : steps_(std::move(steps)), file_(std::move(file)) {}

    void BeforeFrame();
    void AfterFrame();
    /// Every step has been done (and `moreSteps`, when set, has no more).
    bool Done() const { return next_ >= steps_.size() && !busy_ && (!moreSteps || noMore_); }
    /// The message of the step that could not be done, if one failed.
    const std::optional<std::string>& failure() const { return failure_; }

    /// The headless summary: the round's line with "scene":"game" inside a round, otherwise
    /// the scene, the state, the wallet, the highest open level and every level's stars.
    std::string Summary() const;
    /// Where a tap on the active object named `name` lands (screen pixels from the bottom
    /// left), as the tap step finds it; nothing when no such object is on screen.
    static std::optional<Vector2> Locate(const std::string& name);

  private:
    void Start(const Step& step);
    void Fail(const Step& step, const std::string& why);
    /// Asks moreSteps for a step when every step has been done.
    void PullStep();

    std::vector<Step> steps_;
    std::string file_;
    size_t next_ = 0;
    bool busy_ = false;    // the current step spans frames
    bool noMore_ = false;  // moreSteps has said there are no more
    int phase_ = 0;
    float started_ = 0;
    float elapsed_ = 0;  // game time since the run started
    Vector2 from_{}, to_{};
    std::optional<std::string> failure_;
    ScriptedRound round_{{}};
};

}  // namespace ark::app
