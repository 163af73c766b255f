#pragma once
// The landing marker: while the player aims, a faint copy of the launcher ball sits in the cell
// where the shot would come to rest, predicted by the flight's own rules (ball/shot_landing.h).
// When the line ends on no ball (a release would launch nothing) the marker is hidden and the
// aiming lines are dimmed, so the player sees at once that this aim will not shoot.
//
// It runs after every frame's updates, when both aiming lines have written their results.
#include "platform/component.h"
#include "platform/object.h"

class Square;

namespace ark {
class LineRenderer;
class SpriteRenderer;
}  // namespace ark

class LandingMarker final : public ark::Component {
  public:
    static constexpr const char* kName = "LandingMarker";
    /// How strongly the marker shows the launcher ball.
    static constexpr float kMarkerAlpha = 0.45f;
    /// The aiming lines' opacity when nothing is on the line.
    static constexpr float kDimAlpha = 0.3f;

    /// Scene set-up: the lines to dim.
    ark::Handle<ark::LineRenderer> straightLine, bounceLine;

    void Start() override;
    /// After the frame's updates: places, hides or dims.
    void LateUpdate() override;

    /// The cell the marker shows now, or nullptr while it is hidden.
    Square* markedCell() const { return shown() ? cell_.get() : nullptr; }
    /// Whether the marker shows now.
    bool shown() const;
    /// Whether the lines are dimmed now.
    bool dimmed() const { return dimmed_; }

  private:
    void Hide();
    void Dim(bool dimmed);
    ark::Handle<ark::SpriteRenderer> sprite_;
    ark::Handle<Square> cell_;
    bool dimmed_ = false;
};
