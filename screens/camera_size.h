#pragma once
// Fits the camera of the map and of the round to the screen's shape: the orthographic size is
// looked up by the aspect ratio height / width, rounded to two decimals. A ratio without a row
// keeps the size the scene set.
#include "platform/component.h"

#include <optional>
#include <string_view>

class CameraSize final : public ark::Component {
  public:
    /// The size for a scene ("map" or "game") and a rounded ratio; none when no row matches.
    static std::optional<float> SizeFor(std::string_view scene, float ratio);
    /// height / width rounded to two decimals.
    static float RoundedRatio(int width, int height);

    void Awake() override;
};
