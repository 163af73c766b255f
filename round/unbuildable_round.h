#pragma once
// What becomes of a round whose level cannot be built (a refused or missing level file, a
// catalogue that did not load): it is never played as an empty field. This is the one place
// that decides; the grid builder reports here and the game binary reads the outcome.
#include <string>

class UnbuildableRound {
  public:
    /// Logs why (the default sink prints errors on stderr), records a non-fatal report and
    /// leaves the round: to the level map when the game has one, else the run quits so that
    /// the binary can exit with a failure.
    static void Refuse(const std::string& why);

    /// Why the last round could not be built; empty while every round built.
    static const std::string& reason() { return reason_; }
    static void ResetState() { reason_.clear(); }

  private:
    static inline std::string reason_;
};
