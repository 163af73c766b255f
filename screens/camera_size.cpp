/*
 * Picks a camera size from the screen's shape when the component wakes. Awake rounds height over
 * width, looks the result up for the active scene and applies it only if a row matched and the
 * object has a camera. Scenes other than "map" and "game" have no rows.
 */
#include "screens/camera_size.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "utils/logs_manager.h"

#include <cmath>
#include <string>

namespace {

// The ratio is compared in hundredths, so 1.78 matches however it was rounded.
bool Is(int hundredths, int value) {
    return hundredths == value;
}

}  // namespace

float CameraSize::RoundedRatio(int width, int height) {
    // A zero ratio matches no row, so the camera stays as it is.
    if (width <= 0) return 0;
    return std::round(static_cast<float>(height) / static_cast<float>(width) * 100.0f) / 100.0f;
}

std::optional<float> CameraSize::SizeFor(std::string_view scene, float ratio) {
    // Rounded, not cut off, so a value a hair under 1.78 still gives 178.
    const int r = static_cast<int>(std::lround(ratio * 100));
    // Fallback for tall screens, tested after the exact rows: on the map 206 gives 15.70, 205
    // gives 15.00 and 199 gives nothing.
    const bool wide = Is(r, 198) || (r >= 200 && r <= 220);
    if (scene == "map") {
        if (Is(r, 160)) return 12.23f;
        if (Is(r, 178)) return 13.60f;
        if (Is(r, 150)) return 11.46f;
        if (Is(r, 133)) return 10.16f;
        if (Is(r, 167)) return 12.68f;
        if (Is(r, 125)) return 9.50f;
        if (Is(r, 206)) return 15.70f;
        if (Is(r, 217) || Is(r, 216)) return 16.45f;
        if (Is(r, 211)) return 16.00f;
        if (Is(r, 212) || Is(r, 213) || Is(r, 209)) return 15.22f;
        if (wide) return 15.00f;
        return std::nullopt;
    }
    if (scene == "game") {
        if (Is(r, 206)) return 8.00f;
        if (Is(r, 217)) return 8.40f;
        if (Is(r, 211)) return 7.90f;
        if (Is(r, 200)) return 7.68f;
        if (wide) return 7.80f;
    }
    return std::nullopt;
}

void CameraSize::Awake() {
    const std::string& scene = ark::Engine::Get().activeSceneName();
    const float ratio = RoundedRatio(ark::Screen::width(), ark::Screen::height());
    if (scene == "game")
        Vennic::Utils::Logs::LogsManager::Log("aspect game =" + std::to_string(ratio));
    const std::optional<float> size = SizeFor(scene, ratio);
    if (!size) return;
    if (ark::Camera* camera = GetComponent<ark::Camera>()) camera->SetOrthographicSize(*size);
}
