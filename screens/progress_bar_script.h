#pragma once
// The score bar of the round with the marks of the first two stars. The round controller fills
// it every frame with score / third threshold; a full bar is the value the bar had when the
// scene started.
#include "platform/component.h"
#include "platform/object.h"

#include <array>

namespace ark {
class Slider;
}

class ProgressBarScript final : public ark::Component {
  public:
    /// The bar of the running scene.
    static inline ark::Handle<ProgressBarScript> Instance;
    /// Names of the two star marks among the bar's children.
    static constexpr const char* kStar1Name = "Star1";
    static constexpr const char* kStar2Name = "Star2";

    ark::Handle<ark::Slider> slider;
    /// The bar's value when the scene started; it counts as a full bar.
    float maxWidth = 1;

    /// Before the first frame: becomes Instance, takes the full value, empties the bar and
    /// places the star marks at their thresholds' share of the third.
    void Start() override;
    /// Every frame: moves the marks when the level's thresholds differ from those they show
    /// (the level is loaded after this bar starts, and again for every new round).
    void Update() override;
    void OnDestroy() override;

    /// The bar becomes value × maxWidth, at most maxWidth.
    void UpdateDisplay(float value);
    /// Adds `value` (a share of the full bar) to the current fill, at most a full bar.
    void AddValue(float value);
    /// The bar is full; a full bar is emptied first.
    bool IsFull();
    void ResetBar();

    /// Where a star mark sits along a bar `width` wide, centred on 0: its threshold's whole
    /// percentage of the third threshold (0 without one).
    static float MarkPosition(int threshold, int star3, float width);
    /// Places "Star1" and "Star2" for the level's thresholds.
    void PlaceMarks();

  private:
    float Value() const;
    std::array<int, 3> placedFor_{-1, -1, -1};  // the thresholds the marks were placed for
    void SetValue(float value);
};
