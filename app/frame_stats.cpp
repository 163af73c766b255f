/*
 * Collects frame timings one call at a time and turns them into a line of text. Each call measures
 * the gap since the previous one, so it must be made once per loop frame, with times from the same
 * clock as the start. Sorting is left to the summary, which works on a copy and can be asked for
 * repeatedly.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ark::app {

bool FrameStats::Frame(Clock::time_point now, bool shown) {
    const double sinceStart = std::chrono::duration<double>(now - start_).count();
    const bool first = shown && firstShownMs_ == 0;
    // Zero means "nothing shown yet", so the stored time is kept above it; otherwise a second
    // frame could count as first.
    if (first) firstShownMs_ = std::max(1e-3, sinceStart * 1000);
    // The first second holds the start and its one-off costs; what a player feels is after.
    if (started_ && sinceStart > 1) {
        const double frame = std::chrono::duration<double>(now - last_).count();
        frameTimes_.push_back(frame * 1000);
        measured_ += frame;
        shown_ += shown ? 1 : 0;
    }
    started_ = true;
    last_ = now;
    return first;
}

std::string FrameStats::Summary() const {
    if (frameTimes_.empty()) return "frames: none after the first second";
    std::vector<double> sorted = frameTimes_;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double share) {
        // Nearest rank: with 10 frames, 0.95 gives ceil(9.5) - 1 = 9, the slowest, and 0.5 gives
        // index 4.
        const size_t i = size_t(std::ceil(share * double(sorted.size()))) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    };
    const double seconds = std::max(measured_, 1e-9);
    char line[240];
    std::snprintf(line, sizeof line,
                  "frames: %zu in %.1f s, %.1f a second, %d of them shown, %.1f a second; frame "
                  "time median %.1f ms, 95%% %.1f ms, 99%% %.1f ms, slowest %.1f ms",
                  sorted.size(), measured_, double(sorted.size()) / seconds, shown_,
                  shown_ / seconds, at(0.5), at(0.95), at(0.99), sorted.back());
    return line;
}

}  // namespace ark::app
