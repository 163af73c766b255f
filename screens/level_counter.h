#pragma once
// The rounds started in this run; the round controller counts one each time it is made.
class LevelCounter {
  public:
    static inline int levelsCounted = 0;
    /// The class-wide state as a fresh process has it.
    static void ResetState() { levelsCounted = 0; }
};
