#pragma once
// Game time as the components see it. The engine advances it once per frame; inside a
// physics step, deltaTime() reads the physics step time.

namespace ark {

class Time {
  public:
    /// Scaled game time since the start, in seconds (advances by deltaTime each frame).
    static float time();
    /// Time of the current frame (or of the physics step, inside one).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Game time at the current physics step.
    static float fixedTime();
    /// Real seconds since the start, independent of the time scale.
    static float realtimeSinceStartup();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();

    /// Double-precision game time, for the scheduler's comparisons.
    static double timeExact();
};

}  // namespace ark
