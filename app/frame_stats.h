#pragma once
// What --frame-stats measures in a window: when the first frame was shown, and over the frames
// after the first second, how many were shown a second and how long the frames took.
#include <chrono>
#include <string>
#include <vector>

namespace ark::app {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;
    /// `start`: when the run began (main's first line).
    explicit FrameStats(Clock::time_point start) : start_(start) {}
    /// A frame of the loop ended at `now`; `shown` says whether it presented a picture. True
    /// for the first frame shown, once.
    bool Frame(Clock::time_point now, bool shown);
    /// Milliseconds from the start to the first frame shown (0 before it).
    double firstShownMs() const { return firstShownMs_; }
    /// "frames: N in S s, F a second, M of them shown, G a second; frame time median A ms,
    /// 95% B ms, 99% C ms, slowest D ms", over the frames after the first second (a frame in
    /// which nothing changed is not shown).
    std::string Summary() const;

  private:
    Clock::time_point start_, last_{};
    bool started_ = false;
    double firstShownMs_ = 0;
    double measured_ = 0;             // seconds of frames counted
    int shown_ = 0;                   // frames shown in them
    std::vector<double> frameTimes_;  // milliseconds
};

}  // namespace ark::app
