#pragma once
// Puts an object where the scene wants it for the camera size the screen fitting chose.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <vector>

namespace ark {
class GameObject;
}

class ResolutionAdjuster final : public ark::Component {
  public:
    struct Entry {
        float cameraSize = 0;
        ark::Vector3 pos{};
    };
    std::vector<Entry> ratioList;

    /// Moves to the first entry whose cameraSize equals the main camera's size.
    void Start() override;
};

/// Shows one of its backdrops, chosen at random, and hides the others.
class BackgroundManager final : public ark::Component {
  public:
    std::vector<ark::Handle<ark::GameObject>> backgrounds;
    void Start() override;
};
