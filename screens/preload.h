#pragma once
// The preload scene: marks the start of a run ("FIRST_OPEN" = 1, so the first map of the run
// plays its opening animation) and turns its background to the map's colour before the map.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace ark {
class UiImage;
}

class Preload final : public ark::Component {
  public:
    static constexpr const char* FIRST_OPEN = "FIRST_OPEN";

    ark::Handle<ark::UiImage> background;
    ark::Color endColor{0.42f, 0.72f, 0.95f, 1};

    void Start() override;
    void Update() override;

    /// True once per run: at the first map shown after the preload scene.
    static bool CheckFirstOpen();

  private:
    float t_ = 0;
    bool done_ = false;
};
