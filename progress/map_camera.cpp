/*
 * Scrolls the map camera by pointer drags and lets it glide after release. Update follows the
 * pointer from press to release and records its last movement in deltaV, which then drives the
 * glide and fades. Drag, glide and outside calls to SetPosition all end in ApplyBounds, which
 * needs the camera's view size.
 */
#include "progress/map_camera.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <algorithm>

void MapCamera::Awake() {
    _transform = &transform();
    if (!Camera) Camera = GetComponent<ark::Camera>();
}

void MapCamera::Update() {
    const ark::Vector3 mouse = ark::Input::mousePosition();
    const ark::Vector2 at{mouse.x, mouse.y};
    // The mouse counts as one finger from the frame it is pressed to the frame it is released.
    const bool down = ark::Input::GetMouseButtonDown(0);
    const bool held = ark::Input::GetMouseButton(0);
    const bool up = ark::Input::GetMouseButtonUp(0);
    if (down || held || up) {
        if (down) {
            touched = true;
            // A new press stops a running glide.
            deltaV = {};
            _prevPosition = firstV = at;
            currentTime = ark::Time::time();
        } else if (at.x != _prevPosition.x || at.y != _prevPosition.y) {
            MoveCamera(_prevPosition, at);
            // Previous minus current, so the glide continues the way the camera was dragged,
            // opposite to the pointer.
            deltaV = _prevPosition - at;
            _prevPosition = at;
        }
        if (up) touched = false;
    } else if (!touched) {
        // At 60 frames per second this removes a sixth of the movement each frame: 60 pixels
        // become 50, which moves the camera by 50 / 30, about 1.67 units.
        deltaV = deltaV - deltaV * ark::Time::deltaTime() * 10;
        transform().Translate({deltaV.x / 30, deltaV.y / 30, 0});
    }
    // The glide moves the transform without a limit, so the bounds are applied here every frame.
    const ark::Vector3 p = transform().position();
    const ark::Vector2 bounded = ApplyBounds({p.x, p.y});
    transform().SetPosition({bounded.x, bounded.y, p.z});
}

void MapCamera::MoveCamera(ark::Vector2 previous, ark::Vector2 current) {
    if (ark::EventSystem::IsPointerOverGameObject()) return;
    const ark::Camera* camera = Camera.get();
    if (!camera) return;
    const ark::Vector3 a = camera->ScreenToWorldPoint({previous.x, previous.y, 0});
    const ark::Vector3 b = camera->ScreenToWorldPoint({current.x, current.y, 0});
    const ark::Vector3 p = transform().position();
    // Shifts the camera by the world distance between the two pointer positions, which keeps the
    // grabbed point of the map under the pointer.
    SetPosition({p.x + a.x - b.x, p.y + a.y - b.y});
}

void MapCamera::SetPosition(ark::Vector2 p) {
    const ark::Vector2 bounded = ApplyBounds(p);
    transform().SetPosition({bounded.x, bounded.y, transform().position().z});
}

ark::Vector2 MapCamera::ApplyBounds(ark::Vector2 p) const {
    const ark::Camera* camera = Camera.get();
    if (!camera) return p;
    // The orthographic size is half the view's height. With size 5 on a 1600 by 800 screen the
    // view is 20 by 10, so x bounds of 0 to 50 keep the centre between 10 and 40.
    const float h = 2 * camera->orthographicSize();
    const float w = h * static_cast<float>(ark::Screen::width()) /
                    static_cast<float>(std::max(1, ark::Screen::height()));
    // min(max(...)) rather than a clamp: a view larger than the bounds sits at the upper limit.
    return {std::min(std::max(p.x, Bounds.min.x + w / 2), Bounds.max.x - w / 2),
            std::min(std::max(p.y, Bounds.min.y + h / 2), Bounds.max.y - h / 2)};
}
