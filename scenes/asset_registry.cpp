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
    // Pictures are painted at the size they are shown at, so none is scaled down much.
    for (auto& [name, image] : ark_art::BuildAll(ark_art::BallPixelSize(ark::Screen::width())))
        ark::Textures::Register(name, std::move(image));
    for (auto& [name, clip] : ark_sound::BuildAll())
        ark::AudioClips::Register(name, std::move(clip));
}

}  // namespace scenes
