#pragma once
// The growing leaf of the GROW power-up: it grows from nothing to full size and then says so,
// so the grow sequence can move to the next cell.
#include "platform/component.h"

#include <functional>

class BeginLeafAnimation final : public ark::Component {
  public:
    /// Fires once, on the frame the leaf reaches full size.
    std::function<void()> OnFinished;
    /// How long the leaf takes to grow, in seconds.
    float duration = 0.12f;
    bool finished() const { return finished_; }

    void Update() override;

  private:
    float elapsed_ = 0;
    bool finished_ = false;
};
