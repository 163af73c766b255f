#pragma once
// Keeps the play field in view on any screen: the camera shows at least its design half-height
// and opens up on screens too narrow for the field and its walls.
#include "platform/component.h"

class PlayfieldCamera final : public ark::Component {
  public:
    /// The orthographic half-height on screens wide enough (scene value).
    float designSize = 7.8f;
    /// Half the width that must always be seen (scene value).
    float fieldHalfWidth = 4.25f;

    /// The half-height that fits both: designSize, or more on narrow screens.
    static float FittedSize(float designSize, float fieldHalfWidth, float aspect);

    void Awake() override { Fit(); }
    /// The window may be resized at any time; fitting is cheap.
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};
