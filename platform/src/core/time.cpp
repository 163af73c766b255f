/*
 * Gives callers a view of the one TimeState that timeState holds. During a fixed step, time and
 * deltaTime switch to the fixed clock, so the same calling code works in both kinds of update.
 */
#include "platform/time.h"

#include "time_state.h"

namespace ark {
namespace detail {
TimeState& timeState() {
    static TimeState t;
    return t;
}
}  // namespace detail

using detail::timeState;

float Time::time() {
    return static_cast<float>(timeState().inFixedStep ? timeState().fixedTime : timeState().time);
}
// Stays on the frame clock even inside a fixed step, unlike time.
double Time::timeExact() {
    return timeState().time;
}
float Time::deltaTime() {
    return timeState().inFixedStep ? timeState().fixedDeltaTime : timeState().deltaTime;
}
float Time::unscaledDeltaTime() {
    return timeState().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return timeState().fixedDeltaTime;
}
// A step of 0 or less is ignored and the old one kept.
void Time::SetFixedDeltaTime(float s) {
    if (s > 0) timeState().fixedDeltaTime = s;
}
float Time::fixedTime() {
    return static_cast<float>(timeState().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(timeState().realtime);
}
float Time::unscaledTime() {
    return static_cast<float>(timeState().unscaledTime);
}
float Time::timeScale() {
    return timeState().timeScale;
}
// Negative scales are stored as 0, so this setter can't make the scale run time backwards.
void Time::SetTimeScale(float s) {
    timeState().timeScale = s < 0 ? 0 : s;
}
int Time::frameCount() {
    return timeState().frameCount;
}
int Time::targetFrameRate() {
    return timeState().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    timeState().targetFrameRate = fps;
}
bool Time::inFixedTimeStep() {
    return timeState().inFixedStep;
}

}  // namespace ark
