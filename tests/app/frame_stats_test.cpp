// The figures --frame-stats prints: the first frame shown, and the frames after the first
// second (the start's one-off costs left out).
#include "app/frame_stats.h"

#include <gtest/gtest.h>

namespace ark::app {
namespace {

using std::chrono::milliseconds;

TEST(FrameStats, CountsTheFirstFrameShownAndTheFramesAfterTheFirstSecond) {
    const FrameStats::Clock::time_point start{};
    FrameStats stats(start);
    // A slow start: nothing shown in the first 120 ms, then the first picture.
    EXPECT_FALSE(stats.Frame(start + milliseconds(100), false));
    EXPECT_TRUE(stats.Frame(start + milliseconds(120), true));
    EXPECT_DOUBLE_EQ(stats.firstShownMs(), 120);
    EXPECT_FALSE(stats.Frame(start + milliseconds(140), true));  // counted once
    // Up to the first second: not counted, however slow.
    stats.Frame(start + milliseconds(990), true);
    // Then 100 frames of 10 ms with every tenth one not shown, and one of 50 ms.
    auto now = start + milliseconds(1000);
    stats.Frame(now, true);
    for (int i = 0; i < 100; ++i) stats.Frame(now += milliseconds(10), i % 10 != 0);
    stats.Frame(now += milliseconds(50), true);
    EXPECT_EQ(stats.Summary(),
              "frames: 101 in 1.1 s, 96.2 a second, 91 of them shown, 86.7 a second; frame time "
              "median 10.0 ms, 95% 10.0 ms, 99% 10.0 ms, slowest 50.0 ms");
}

TEST(FrameStats, SaysSoWhenNoFrameCameAfterTheFirstSecond) {
    FrameStats stats(FrameStats::Clock::time_point{});
    stats.Frame(FrameStats::Clock::time_point{} + milliseconds(500), true);
    EXPECT_EQ(stats.Summary(), "frames: none after the first second");
}

}  // namespace
}  // namespace ark::app
