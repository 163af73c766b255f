#include "scenes/asset_registry.h"

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/textures.h"
#include "scenes/art/art_library.h"
#include "scenes/sound/sound_library.h"

namespace scenes {

void RegisterArtAndSound() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Pictures are painted at the size they are shown at, so none is scaled down much. Each is
    // painted and each sound synthesised when first used: a run without a window or a sound
    // device makes none of them.
    const int ballPixels = ark_art::BallPixelSize(ark::Screen::width());
    // The backdrop's size is asked every frame to cover the view; it is known unpainted.
    for (const std::string& name : ark_art::Names()) {
        const bool backdrop = name.starts_with("bg_");
        ark::Textures::RegisterPainter(
            name, [name, ballPixels] { return ark_art::Build(name, ballPixels); },
            backdrop ? ark::Vector2(ark_art::kBackdropWidth, ark_art::kBackdropHeight)
                     : ark::Vector2{});
    }
    for (const std::string& name : ark_sound::Names())
        ark::AudioClips::RegisterSynthesiser(name, [name] { return ark_sound::Build(name); });
}

}  // namespace scenes
