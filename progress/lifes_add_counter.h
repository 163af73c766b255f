#pragma once
// The life refill countdown. One sits on every label that shows the time to the next life; while
// it is active it runs the refill timer of the player state (InitScript) and writes the time
// left into its label, or "   FULL" when the lives are at the cap.
//
// Time away from the game (closed, paused, or in another scene) is counted once, when the label
// comes up or the app resumes, from InitScript::DateOfExit: one life at most for a short
// absence, every life back for one longer than the whole deficit. A clock set back counts as no
// time away. However many labels show the countdown, the timer runs once.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

#include <string>

class LIFESAddCounter final : public ark::Component {
  public:
    /// What the label shows while the lives are at the cap (three spaces first, as the
    /// label's layout expects).
    static constexpr const char* kFullText = "   FULL";

    /// The counter that runs the timer while several labels show it.
    static inline ark::Handle<LIFESAddCounter> counting;

    ark::Handle<ark::Text> text;  ///< the label on the same object, found on creation
    float TotalTimeForRestLife =
        900;                  ///< the refill interval in seconds, set before the first frame
    bool startTimer = false;  ///< the countdown runs; false until the away time is counted

    void Awake() override;
    /// A label that comes up counts the time away afresh.
    void OnEnable() override;
    /// Adds up the interval from the player state's hours, minutes and seconds.
    void Start() override;
    /// Counts the time away once, then the frame time, and writes the label. Only one active
    /// counter runs the timer; it keeps InitScript::DateOfExit at the moment counted up to.
    void Update() override;
    /// Pausing marks the moment away; resuming counts the time away at the next frame.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Counts the time since InitScript::DateOfExit: longer than the whole deficit restores
    /// every life and leaves the countdown idle (false); otherwise it is one tick of the timer
    /// (true). An empty or unreadable date counts as now.
    bool CheckPassedTime();
    /// Moves the timer on by `tick` seconds; at 1 second or less with lives below the cap, one
    /// life and a fresh interval. The timer never exceeds the interval.
    void TimeCount(float tick);
    /// The timer back to a whole interval.
    void ResetTimer();

    /// The label's text for `seconds` left: "mm:ss", or "hh:mm:ss" when `withHours`.
    static std::string TimeLeftText(float seconds, bool withHours);
};
