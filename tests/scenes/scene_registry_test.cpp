// Registering the scenes also makes every picture and sound the scenes ask for by name.
#include "scenes/scene_registry.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/textures.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneRegistry, RegistersScenesTogetherWithTheirPicturesAndSounds) {
    scenes::RegisterAll();
    for (const char* scene : {"demo", "game", "gallery"})
        EXPECT_TRUE(ark::Engine::Get().HasScene(scene)) << scene;
    for (const char* picture : {"ball_BLUE", "pet_RED", "ui_panel", "bg_1"})
        EXPECT_TRUE(ark::Textures::Has(picture)) << picture;
    for (const char* sound : {"pop", "swish1", "click", "win", "music"})
        EXPECT_TRUE(ark::AudioClips::Has(sound)) << sound;
}

}  // namespace
