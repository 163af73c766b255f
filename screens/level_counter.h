#pragma once
// The rounds started in this run; the round controller counts one each time it is made. The
// first component becomes THIS and lives through scene changes; later ones remove themselves.
#include "platform/component.h"
#include "platform/object.h"

class LevelCounter final : public ark::Component {
  public:
    static inline ark::Handle<LevelCounter> THIS;
    static inline int levelsCounted = 0;
    /// The class-wide state as a fresh process has it.
    static void ResetState() { levelsCounted = 0; }

    void Start() override;
    void OnDestroy() override;
};
