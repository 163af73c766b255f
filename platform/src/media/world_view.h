#pragma once
// The world pass: the main camera's mapping from world units to logical pixels, and the
// drawing of every renderer in sorting order.
#include "media/sdl_draw_device.h"
#include "platform/math.h"

namespace ark {
class Camera;
}

namespace ark::media {

class WorldView {
  public:
    /// Maps through `camera` onto an output of `outputHeight` logical pixels.
    WorldView(SdlDrawDevice& device, const Camera& camera, float outputHeight);

    SdlDrawDevice& device() { return device_; }
    /// A world point in logical pixels (origin top left).
    Vector2 ToPixel(Vector2 world) const { return origin_ + ex_ * world.x + ey_ * world.y; }
    /// A world direction (or size) in logical pixels.
    Vector2 DirectionToPixel(Vector2 d) const { return ex_ * d.x + ey_ * d.y; }
    /// Logical pixels per world unit.
    float pixelsPerUnit() const { return ppu_; }

  private:
    SdlDrawDevice& device_;
    Vector2 origin_, ex_, ey_;
    float ppu_;
};

/// Clears to black, fills the main camera's rect with its background and draws every active,
/// enabled renderer in sorting order. Without a camera only the clear happens.
void RenderWorld(SdlDrawDevice& device);

}  // namespace ark::media
