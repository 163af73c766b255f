// Pictures and sounds registered as painters and synthesisers are made the first time something
// needs them, once, and a run that never shows or plays them never makes them.
#include "platform/audio.h"
#include "scenes/art/art_library.h"
#include "scenes/asset_registry.h"
#include "scenes/map_art.h"
#include "scenes/sound/sound_library.h"
#include "scenes/tutorial_pictures.h"
#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

class MadeWhenUsedTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Textures::RegisterPainter("lazy", [this] {
            ++painted_;
            return Image(8, 4, PackRgba(255, 0, 0, 255));
        });
        AudioClips::RegisterSynthesiser("lazy", [this] {
            ++synthesised_;
            SoundClip clip;
            clip.sampleRate = 100;
            clip.samples.assign(50, 0);  // half a second
            return clip;
        });
    }
    void TearDown() override {
        Textures::Remove("lazy");
        AudioClips::Remove("lazy");
        RenderFixture::TearDown();
    }
    int painted_ = 0, synthesised_ = 0;
};

TEST_F(MadeWhenUsedTest, APictureIsPaintedOnceWhenItsPixelsOrSizeAreNeeded) {
    EXPECT_TRUE(Textures::Has("lazy"));
    EXPECT_NE(Textures::Version("lazy"), 0u);
    EXPECT_FALSE(Textures::IsPainted("lazy"));
    EXPECT_EQ(painted_, 0);
    EXPECT_EQ(Textures::Size("lazy"), Vector2(8, 4));
    ASSERT_NE(Textures::Find("lazy"), nullptr);
    EXPECT_TRUE(Textures::IsPainted("lazy"));
    EXPECT_EQ(painted_, 1);
    // A picture registered anew replaces the painter.
    Textures::Register("lazy", Image(2, 2));
    EXPECT_EQ(Textures::Size("lazy"), Vector2(2, 2));
    EXPECT_EQ(painted_, 1);
}

TEST_F(MadeWhenUsedTest, DrawingASpritePaintsItsPicture) {
    MakeSprite("ball", "lazy", {0, 0}, {2, 2});
    Frames(1);
    EXPECT_EQ(painted_, 0);  // headless frames are not drawn unless asked
    Render();
    EXPECT_EQ(painted_, 1);
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {1, 0, 0, 1}));
}

TEST_F(MadeWhenUsedTest, ASoundPlayedWithoutADeviceIsSynthesisedOnlyToTimeIt) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = "lazy";
    source->playOnAwake = false;
    source->Play();
    source->PlayOneShot("lazy");
    Music::Play("lazy");
    EXPECT_TRUE(AudioClips::Has("lazy"));
    EXPECT_FALSE(AudioClips::IsSynthesised("lazy"));
    EXPECT_EQ(synthesised_, 0);
    // Asking whether it still plays needs its length: the silent clock goes on as before.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(synthesised_, 1);
    Frames(31);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Music::isPlaying());  // music loops
    EXPECT_FLOAT_EQ(AudioClips::Length("lazy"), 0.5f);
    EXPECT_EQ(synthesised_, 1);
    Music::Stop();
}

TEST(GameArtAndSound, AreRegisteredUnmadeAndTheBackdropSizeIsKnownUnpainted) {
    scenes::RegisterArtAndSound();
    for (const std::string& name : ark_art::Names()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Textures::Has(name));
        const Vector2 told = Textures::Size(name);
        const Image* painted = Textures::Find(name);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(told, Vector2(float(painted->width), float(painted->height)));
    }
    for (const std::string& name : ark_sound::Names()) EXPECT_TRUE(AudioClips::Has(name)) << name;
}

TEST(GameArtAndSound, TutorialPagesAreRegisteredUnpaintedAndEachPaintsWhole) {
    scenes::RegisterArtAndSound();
    for (const std::string& name : Textures::Names())
        if (name.starts_with("tutorial_")) Textures::Remove(name);
    scenes::RegisterTutorialPictures();
    int pages = 0;
    for (; Textures::Has("tutorial_" + std::to_string(pages)); ++pages)
        EXPECT_FALSE(Textures::IsPainted("tutorial_" + std::to_string(pages))) << pages;
    EXPECT_GT(pages, 10);
    const float ball = Textures::Size("ball_BLUE").y;
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        const Image* page = Textures::Find("tutorial_" + std::to_string(i));
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->width, int(4 * ball));
        EXPECT_GT(page->height, int(2 * ball));
    }
}

// The splash shows one of the map's pictures: the rest wait until the map draws them, and one a
// window's start loaded from the cache of pictures is kept as loaded.
TEST(GameArtAndSound, MapPicturesArePaintedWhenUsedAndThoseLoadedAreKept) {
    for (const std::string& name : scenes::MapArtNames()) Textures::Remove(name);
    const Image loaded(3, 3, PackRgba(1, 2, 3, 255));
    Textures::Register("map_hard", loaded);
    scenes::RegisterMapArt();
    EXPECT_EQ(Textures::Find("map_hard")->pixels, loaded.pixels);
    for (const std::string& name : scenes::MapArtNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Textures::Has(name));
        if (name == "map_hard") continue;
        EXPECT_FALSE(Textures::IsPainted(name));
        const Image* painted = Textures::Find(name);
        ASSERT_NE(painted, nullptr);
        EXPECT_GT(painted->width, 8);
    }
    for (const std::string& name : scenes::MapArtNames()) Textures::Remove(name);
}

}  // namespace
}  // namespace ark::test
