/*
 * Converts points between screen pixels, a camera's viewport and the world for an orthographic
 * view, and picks the main camera. The screen size is shared by the whole process; a camera's
 * normalised rect scales it to pixels, and the proportions of that rect give the half width of the
 * view from its half height. Enabled cameras keep themselves in one list, in order of
 * construction, which main() walks.
 */
#include "platform/camera.h"

#include "platform/engine.h"
#include "platform/transform.h"

#include <algorithm>
#include <vector>

namespace ark {
namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
// A size with a zero or negative side is ignored and the previous one stays.
void Screen::SetSize(int w, int h) {
    if (w > 0 && h > 0) {
        screenWidth = w;
        screenHeight = h;
    }
}

Rect Camera::pixelRect() const {
    return {rect_.x * Screen::width(), rect_.y * Screen::height(), rect_.width * Screen::width(),
            rect_.height * Screen::height()};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Maps 0..1 to minus half..plus half of the view: with a half height of 5 and an aspect of 0.5,
// (1, 1) becomes local (2.5, 5). The z passed in is returned as the world z, whatever the camera's
// own depth.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfH = orthographicSize_;
    const float halfW = halfH * aspect();
    const Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, 0};
    Vector3 w = transform().TransformPoint(local);
    w.z = v.z;
    return w;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    if (r.width <= 0 || r.height <= 0) return {};
    return ViewportToWorldPoint(
        {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 local = transform().InverseTransformPoint(world);
    const float halfH = orthographicSize_;
    const float halfW = halfH * aspect();
    const Rect r = pixelRect();
    return {r.x + (local.x / halfW + 1) * 0.5f * r.width,
            r.y + (local.y / halfH + 1) * 0.5f * r.height, world.z};
}

namespace {
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
uint64_t nextCameraOrder = 0;
}  // namespace

Camera::Camera() : order_(nextCameraOrder++) {}

void Camera::OnEnable() {
    auto& list = enabledCameras();
    auto at =
        std::lower_bound(list.begin(), list.end(), this,
                         [](const Camera* a, const Camera* b) { return a->order_ < b->order_; });
    list.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras(), this);
}

// The first active camera tagged MainCamera wins, else the earliest constructed active one; null
// when none is active.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace ark
