/*
 * Blends the background towards endColor and then loads the scene "map". The preference FIRST_OPEN
 * carries one signal between the scenes: Start sets it to 1, and the first CheckFirstOpen call
 * uses it up by storing 0.
 */
#include "screens/preload.h"

#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui_image.h"

#include <cmath>

namespace {

/// Equal as the screen shows them: every channel within one step of 8 bits.
bool SameColor(ark::Color a, ark::Color b) {
    constexpr float kStep = 1.0f / 255.0f;
    return std::fabs(a.r - b.r) < kStep && std::fabs(a.g - b.g) < kStep &&
           std::fabs(a.b - b.b) < kStep && std::fabs(a.a - b.a) < kStep;
}

}  // namespace

void Preload::Start() {
    ark::PlayerPrefs::SetInt(FIRST_OPEN, 1);
    ark::PlayerPrefs::Save();
}

void Preload::Update() {
    if (done_) return;
    ark::UiImage* image = background.get();
    t_ += ark::Time::deltaTime();
    // Each step starts from the colour already reached while t_ keeps growing, so the blend runs
    // faster than a linear one over the same time.
    if (image) image->color = ark::Color::Lerp(image->color, endColor, t_);
    if (!image || SameColor(image->color, endColor)) {
        if (image) image->color = endColor;
        // Stops later frames from requesting the map again. Without an image this happens on the
        // first update.
        done_ = true;
        ark::Engine::Get().LoadScene("map");
    }
}

bool Preload::CheckFirstOpen() {
    // A missing key counts as a first opening too; either way 0 is stored, so the next call
    // returns false.
    if (ark::PlayerPrefs::HasKey(FIRST_OPEN) && ark::PlayerPrefs::GetInt(FIRST_OPEN) != 1)
        return false;
    ark::PlayerPrefs::SetInt(FIRST_OPEN, 0);
    ark::PlayerPrefs::Save();
    return true;
}
