#pragma once
// The screen and the orthographic camera that maps it to the world.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace ark {

class Screen {
  public:
    /// Size of the drawable area in pixels (the window, or the headless target).
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

/// An orthographic camera: orthographicSize is half the visible height in world units. The
/// viewport rect (0..1 of the screen) lets the window layer letterbox the view.
class Camera final : public Component {
  public:
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    /// Width over height of the camera's pixel rectangle.
    float aspect() const;
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    Rect pixelRect() const;
    Color backgroundColor{0.1f, 0.12f, 0.2f, 1};

    /// Screen pixels (origin bottom left) to a world point; z is kept from the input.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", else the first one.
    /// Cheap: cameras keep a list of the enabled ones, so per-frame callers need no cache.
    static Camera* main();

    Camera();
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t order_;  // creation order, so main() answers like a find in creation order
    float orthographicSize_ = 5;
    Rect rect_{0, 0, 1, 1};
};

}  // namespace ark
