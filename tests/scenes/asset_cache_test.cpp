// The cache of pictures and sounds: what is saved loads back the same, and a file of another
// key, a damaged or truncated one is refused without registering anything, then made anew.
#include "scenes/asset_cache.h"

#include "platform/audio.h"
#include "platform/textures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace {

// Each test starts with a good cache file on disk, written under key "v1", and with registries
// that know both names but hold nothing made. Whatever is found as made afterwards must therefore
// come from the call under test.
class AssetCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so tests running side by side do not
        // overwrite each other's file.
        dir_ = std::filesystem::temp_directory_path() /
               ("ark-asset-cache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "asset-cache.bin";
        ark::Image picture(3, 2);
        // Each pixel gets its own value, so swapped or shifted pixels show. The last of the six,
        // index 5, is 0x01020304 * 6 = 0x060C1218.
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = 0x01020304u * (i + 1);
        ark::Textures::Register("cached_picture", picture);
        ark::SoundClip clip;
        clip.sampleRate = 8000;
        // Both ends of the 16-bit range are included, to catch samples that are clipped or lose
        // their sign on the way.
        clip.samples = {1, -2, 300, -32768, 32767};
        ark::AudioClips::Register("cached_sound", clip);
        ASSERT_TRUE(scenes::SaveAssetCache(file_, "v1", {"cached_picture"}, {"cached_sound"}));
        // What a fresh start has: painters and synthesisers, nothing made.
        ark::Textures::RegisterPainter("cached_picture", [] { return ark::Image(1, 1); });
        // The makers give something other than what was saved, an empty clip here and a 1x1
        // picture above, so a test can tell a loaded asset from one made anew.
        ark::AudioClips::RegisterSynthesiser("cached_sound", [] { return ark::SoundClip{}; });
    }
    void TearDown() override {
        ark::Textures::Remove("cached_picture");
        ark::AudioClips::Remove("cached_sound");
        std::filesystem::remove_all(dir_);
    }
    std::vector<char> Bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::vector<char>& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the next call reads it.
        std::ofstream(file_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::filesystem::path dir_, file_;
};

TEST_F(AssetCacheTest, WhatIsSavedLoadsBackAsMade) {
    std::string why;
    ASSERT_TRUE(scenes::LoadAssetCache(file_, "v1", why)) << why;
    // Asked before either Find below, so that the answer can only be due to the load.
    ASSERT_TRUE(ark::Textures::IsPainted("cached_picture"));
    ASSERT_TRUE(ark::AudioClips::IsSynthesised("cached_sound"));
    const ark::Image* picture = ark::Textures::Find("cached_picture");
    ASSERT_EQ(picture->width, 3);
    ASSERT_EQ(picture->height, 2);
    EXPECT_EQ(picture->pixels[5], 0x01020304u * 6);
    const ark::SoundClip* clip = ark::AudioClips::Find("cached_sound");
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, -2, 300, -32768, 32767}));
}

// A window's start reads the file on a worker thread while other code runs: the reading
// must leave the shared registries alone until the start registers what was read.
TEST_F(AssetCacheTest, AFileReadAheadIsRegisteredOnlyWhenAskedTo) {
    scenes::AssetCacheContents contents;
    std::string why;
    ASSERT_TRUE(scenes::ReadAssetCache(file_, "v1", contents, why)) << why;
    EXPECT_FALSE(ark::Textures::IsPainted("cached_picture"));
    EXPECT_FALSE(ark::AudioClips::IsSynthesised("cached_sound"));
    // The contents are moved in and not used again here; registering is a separate step, so the
    // caller chooses when the shared registries change.
    scenes::RegisterAssetCache(std::move(contents));
    ASSERT_TRUE(ark::Textures::IsPainted("cached_picture"));
    EXPECT_EQ(ark::Textures::Find("cached_picture")->pixels[5], 0x01020304u * 6);
    EXPECT_TRUE(ark::AudioClips::IsSynthesised("cached_sound"));
}

TEST_F(AssetCacheTest, AFileOfAnotherKeyOrDamagedIsRefusedAndChangesNothing) {
    const std::vector<char> good = Bytes();
    struct Case {
        const char* what;
        std::string key;
        std::function<void(std::vector<char>&)> spoil;
    };
    // The first case keeps the file intact and asks with the wrong key. The flipped bit leaves the
    // length as it was, so only a check of the content can notice it. The last case removes the
    // file itself and leaves the bytes alone.
    const Case cases[] = {
        {"another version", "v2", [](std::vector<char>&) {}},
        {"one pixel changed", "v1", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
        {"cut short", "v1", [](std::vector<char>& b) { b.resize(b.size() - 9); }},
        {"empty", "v1", [](std::vector<char>& b) { b.clear(); }},
        {"not there", "v1", [this](std::vector<char>&) { std::filesystem::remove(file_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        c.spoil(bytes);
        // Writing unconditionally would create the removed file again, and with good bytes, so the
        // "not there" case would load.
        if (std::filesystem::exists(file_)) Write(bytes);
        std::string why;
        EXPECT_FALSE(scenes::LoadAssetCache(file_, c.key, why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(ark::Textures::IsPainted("cached_picture"));
        EXPECT_FALSE(ark::AudioClips::IsSynthesised("cached_sound"));
        // Restores the file even after a removal; otherwise a case placed after "not there" would
        // find no file and skip its own spoiling.
        Write(good);
    }
}

TEST_F(AssetCacheTest, ARefusedCacheIsWrittenAnewAndThenLoads) {
    // Four bytes of text stand where a cache should be, so the refusal comes from a file that
    // exists and can be read.
    Write({'n', 'o', 'p', 'e'});
    std::string why;
    ASSERT_FALSE(scenes::LoadAssetCache(file_, "v1", why));
    // What a window's start does after a refusal: make them and save again.
    ASSERT_TRUE(scenes::SaveAssetCache(file_, "v1", {"cached_picture"}, {"cached_sound"}));
    // The second save had nothing made to store, so it ran the painter: the picture that loads is
    // 1x1 and no longer the 3x2 one of SetUp.
    EXPECT_TRUE(scenes::LoadAssetCache(file_, "v1", why)) << why;
    EXPECT_EQ(ark::Textures::Size("cached_picture"), ark::Vector2(1, 1));  // the painter's
}

}  // namespace
