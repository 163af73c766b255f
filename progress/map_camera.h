#pragma once
// The map's scrolling camera: one finger (or the mouse) drags the map, and after release it
// glides on with the last movement, slowing down, always kept inside the map's bounds.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace ark {
class Camera;
class Transform;
}  // namespace ark

/// An axis-aligned box in world units.
struct MapBounds {
    ark::Vector2 min{}, max{};
};

class MapCamera final : public ark::Component {
  public:
    ark::Vector2 _prevPosition{};
    ark::Transform* _transform = nullptr;
    ark::Handle<ark::Camera> Camera;
    MapBounds Bounds;
    ark::Vector2 firstV{};
    ark::Vector2 deltaV{};  // last pointer movement in screen pixels; also the glide
    float currentTime = 0;
    float speed = 0;
    bool touched = false;

    void Awake() override;
    void Update() override;

    /// Moves the camera to ApplyBounds(p), keeping its z.
    void SetPosition(ark::Vector2 p);
    /// The nearest point to p where the whole view stays inside Bounds; when the view is larger
    /// than the bounds, the upper limit wins.
    ark::Vector2 ApplyBounds(ark::Vector2 p) const;

  private:
    void MoveCamera(ark::Vector2 previous, ark::Vector2 current);
};
