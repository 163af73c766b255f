/*
 * Widens the camera's view on narrow screens: at aspect 0.5 a half-width of 4.25 needs 8.5, more
 * than the default 7.8.
 */
#include "scenes/playfield_camera.h"

#include "platform/camera.h"

#include <algorithm>

float PlayfieldCamera::FittedSize(float designSize, float fieldHalfWidth, float aspect) {
    if (aspect <= 0) return designSize;
    return std::max(designSize, fieldHalfWidth / aspect);
}

void PlayfieldCamera::Fit() {
    if (ark::Camera* camera = GetComponent<ark::Camera>())
        camera->SetOrthographicSize(FittedSize(designSize, fieldHalfWidth, camera->aspect()));
}
