// The game's pictures: every documented name is painted, visible, and distinct where it must be.
// With ARK_ART_DUMP=DIR set, the pictures and a contact sheet are also written there as PNG
// (at a ball size of 100 pixels, or ARK_ART_BALL if that is set).
#include "platform/image.h"
#include "scenes/art/art_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// The names the art header promises, written out independently of Names().
const std::vector<std::string>& DocumentedNames() {
    // The lambda fills the list on the first call, and every later call hands out the same vector,
    // so callers may keep the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // Six colours under three prefixes give 18 names; the loop below adds the 48 that do not
        // come in colours. A name entered twice would make the size comparison in
        // EveryDocumentedPictureIsPaintedAndVisible fail, because map keys are unique.
        for (const char* c : {"BLUE", "GREEN", "RED", "VIOLET", "YELLOW", "ORANGE"}) {
            n.push_back(std::string("ball_") + c);
            n.push_back(std::string("symbol_") + c);
            n.push_back(std::string("pet_") + c);
        }
        for (const char* s : {"shell_1",
                              "shell_2",
                              "stone",
                              "centerball",
                              "blackhole",
                              "powerup_FIRE",
                              "powerup_GROW",
                              "powerup_WATER",
                              "powerup_TRIPLE",
                              "powerup_ROCKET",
                              "powerup_ACID",
                              "powerup_RAINBOW",
                              "fx_burst",
                              "fx_rainbow_burst",
                              "fx_blackhole_swirl",
                              "fx_fire",
                              "fx_water_wave",
                              "fx_leaf",
                              "fx_spark",
                              "fx_star",
                              "fx_particle",
                              "ui_panel",
                              "ui_button",
                              "ui_button_pressed",
                              "ui_star_empty",
                              "ui_star_full",
                              "ui_lock",
                              "ui_heart",
                              "ui_coin",
                              "ui_gem",
                              "ui_lamp_FIRE",
                              "ui_lamp_GROW",
                              "ui_lamp_WATER",
                              "ui_lamp_TRIPLE",
                              "ui_boost_line",
                              "ui_boost_colorball",
                              "ui_boost_ice",
                              "ui_boost_rocket",
                              "ui_map_path_dot",
                              "ui_level_button",
                              "ui_level_button_locked",
                              "ui_aim_dot",
                              "bg_1",
                              "bg_2",
                              "bg_3",
                              "bg_4",
                              "bg_5",
                              "bg_6"})
            n.push_back(s);
        return n;
    }();
    return names;
}

// The colour fields hold running sums while Measure is looping and become means just before it
// returns. They stay 0 for a picture with no visible pixel.
struct Stats {
    int visible = 0;             // pixels with alpha > 16
    int opaque = 0;              // pixels with alpha > 240
    double r = 0, g = 0, b = 0;  // mean colour of visible pixels
};

Stats Measure(const ark::Image& img) {
    Stats s;
    for (uint32_t p : img.pixels) {
        // Leaving nearly clear pixels out keeps a colour nobody can see from pulling the mean.
        if (ark::PixelA(p) > 16) {
            ++s.visible;
            s.r += ark::PixelR(p);
            s.g += ark::PixelG(p);
            s.b += ark::PixelB(p);
        }
        if (ark::PixelA(p) > 240) ++s.opaque;
    }
    // A wholly clear picture would otherwise divide zero by zero and return NaN as its colour.
    if (s.visible) {
        s.r /= s.visible;
        s.g /= s.visible;
        s.b /= s.visible;
    }
    return s;
}

/// Pictures are painted once per ball size for the whole suite; painting is the slow part.
class ArtAtSize : public ::testing::TestWithParam<int> {
  protected:
    static const std::map<std::string, ark::Image>& Art(int ballPx) {
        // One entry per ball size, shared by all the tests of this suite. A std::map does not move
        // its elements when another size is added, so references returned earlier stay valid.
        static std::map<int, std::map<std::string, ark::Image>> cache;
        auto it = cache.find(ballPx);
        // BuildAll runs on a miss alone; a second test at the same size gets the stored pictures.
        if (it == cache.end()) it = cache.emplace(ballPx, ark_art::BuildAll(ballPx)).first;
        return it->second;
    }
};

TEST_P(ArtAtSize, EveryDocumentedPictureIsPaintedAndVisible) {
    const auto& art = Art(GetParam());
    for (const std::string& name : DocumentedNames()) {
        SCOPED_TRACE(name);
        auto it = art.find(name);
        // This has to stop the test, since the next line dereferences the iterator and end() has
        // no element.
        ASSERT_NE(it, art.end());
        const ark::Image& img = it->second;
        ASSERT_FALSE(img.empty());
        // Casting the width first makes the product a size_t, the type of the vector's size.
        ASSERT_EQ(img.pixels.size(), size_t(img.width) * img.height);
        // For a ball picture of 50 by 50 the floor works out as 2500 / 10, so more than 250 pixels
        // must have an alpha above 16.
        const Stats s = Measure(img);
        // At least a tenth of the picture must show, so nothing paints off-canvas or too faint.
        EXPECT_GT(s.visible, int(img.pixels.size() / 10));
    }
    // The loop has found each documented name, so equal counts mean the map holds nothing else.
    EXPECT_EQ(art.size(), DocumentedNames().size())
        << "a picture is painted that no one documented";
}

TEST_P(ArtAtSize, PicturesHaveTheirDocumentedSizes) {
    const int B = GetParam();
    const auto& art = Art(B);
    // The sign of w and h picks the unit, which lets one table hold pictures that grow with the
    // ball and backdrops of a fixed size.
    struct Case {
        const char* name;
        double w, h;  // in ball sizes, or pixels when negative
    };
    const Case cases[] = {
        {"ball_RED", 1, 1},
        {"pet_GREEN", 1, 1},
        {"symbol_BLUE", 1, 1},
        {"centerball", 2, 2},
        {"fx_burst", 2, 2},
        {"fx_fire", 1, 1.4},
        {"fx_water_wave", 2, 1},
        {"ui_button", 2.4, 1},
        {"ui_button_pressed", 2.4, 1},
        {"ui_panel", 2, 2},
        {"ui_level_button", 1.2, 1.2},
        {"bg_1", -360, -640},
        {"bg_3", -360, -640},
        {"bg_6", -360, -640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ark::Image& img = art.at(c.name);
        // At a ball size of 50 the button's 2.4 becomes 120 pixels, while -360 becomes 360 at
        // either ball size.
        const double w = c.w < 0 ? -c.w : c.w * B, h = c.h < 0 ? -c.h : c.h * B;
        // One pixel either way is accepted, so a width of 119 to 121 passes where 120 is expected.
        EXPECT_NEAR(img.width, w, 1.0);
        EXPECT_NEAR(img.height, h, 1.0);
    }
}

TEST_P(ArtAtSize, BallsAreRoundAndOpaqueInside) {
    const int B = GetParam();
    for (const char* color : ark_art::kColorNames) {
        SCOPED_TRACE(color);
        const ark::Image& img = Art(B).at(std::string("ball_") + color);
        // A circle that fills its square leaves the corners bare, so any alpha here means the ball
        // spills out of its outline.
        EXPECT_EQ(ark::PixelA(img.Get(0, 0)), 0);
        EXPECT_EQ(ark::PixelA(img.Get(B - 1, B - 1)), 0);
        EXPECT_EQ(ark::PixelA(img.Get(B / 2, B / 2)), 255);
        EXPECT_EQ(ark::PixelA(img.Get(B / 2, 2)), 255);  // the top edge reaches the border
        // The lit upper left is brighter than the shaded lower right.
        auto lum = [&](int x, int y) {
            // The channels are bytes but add up as int, so the sum runs from 0 to 765 without
            // wrapping.
            const uint32_t p = img.Get(x, y);
            return ark::PixelR(p) + ark::PixelG(p) + ark::PixelB(p);
        };
        // At a ball size of 50 this compares pixel (15, 15) with (35, 40). Multiplying before
        // dividing keeps the integer division from cutting the fraction to 0.
        EXPECT_GT(lum(B * 3 / 10, B * 3 / 10), lum(B * 7 / 10, B * 8 / 10));
    }
}

TEST_P(ArtAtSize, SetsOfSixAreDistinctFromEachOther) {
    // Balls must differ in colour; symbols in shape (they are all white, so compare coverage).
    const auto& art = Art(GetParam());
    for (const char* prefix : {"ball_", "pet_", "symbol_"}) {
        // Starting j after i visits each pair once: 15 pairs per prefix, with no picture compared
        // to itself.
        for (int i = 0; i < 6; ++i) {
            for (int j = i + 1; j < 6; ++j) {
                const ark::Image& a = art.at(prefix + std::string(ark_art::kColorNames[i]));
                const ark::Image& b = art.at(prefix + std::string(ark_art::kColorNames[j]));
                SCOPED_TRACE(std::string(prefix) + ark_art::kColorNames[i] + " vs " +
                             ark_art::kColorNames[j]);
                double diff = 0;
                // One index walks both pictures, which relies on the members of a set sharing one
                // size.
                for (size_t k = 0; k < a.pixels.size(); ++k) {
                    const uint32_t p = a.pixels[k], q = b.pixels[k];
                    diff += std::abs(ark::PixelR(p) - ark::PixelR(q)) +
                            std::abs(ark::PixelG(p) - ark::PixelG(q)) +
                            std::abs(ark::PixelB(p) - ark::PixelB(q)) +
                            std::abs(ark::PixelA(p) - ark::PixelA(q));
                }
                // The mean difference per pixel is summed over four channels, so it can reach
                // 1020. Two pictures that differ by full alpha alone in a tenth of their pixels
                // score 25.5 and pass; a twentieth gives 12.75 and fails.
                EXPECT_GT(diff / a.pixels.size(), 20.0);
            }
        }
    }
}

TEST_P(ArtAtSize, PanelCornerInsetLeavesAStretchableMiddle) {
    const int B = GetParam();
    const ark::Image& panel = Art(B).at("ui_panel");
    const int inset = ark_art::PanelCornerInset(B);
    ASSERT_GT(inset, 0);
    // Two insets must leave at least one column between them, or the loops below would have no
    // middle to compare.
    ASSERT_LT(2 * inset, panel.width);
    // Rows are uniform across the middle span, so stretching the edges sideways changes
    // nothing; the outline's alpha is uniform down the middle span, so stretching it
    // downwards keeps the frame's profile (only the vertical gradient stretches).
    const int mid = panel.width / 2;
    // Each pixel of the middle span is held against the centre column of its own row, and the
    // first mismatch ends the test with its position.
    for (int y = 0; y < panel.height; ++y)
        for (int x = inset; x < panel.width - inset; ++x)
            ASSERT_EQ(panel.Get(x, y), panel.Get(mid, y)) << x << "," << y;
    for (int x = 0; x < panel.width; ++x)
        for (int y = inset; y < panel.height - inset; ++y)
            ASSERT_EQ(ark::PixelA(panel.Get(x, y)), ark::PixelA(panel.Get(x, panel.height / 2)))
                << x << "," << y;
}

// Each TEST_P above runs once per value. These are the sizes BallSizeFollowsWindowWidth expects
// for windows 540 and 1080 pixels wide.
INSTANTIATE_TEST_SUITE_P(BallSizes, ArtAtSize, ::testing::Values(50, 100));

TEST(ArtLibrary, NamesAreUniqueAndBuildOneByOne) {
    const auto& names = ark_art::Names();
    // The set drops repeats, so it comes out smaller than the list if a name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // An unknown name must yield an empty picture rather than an exception.
    EXPECT_TRUE(ark_art::Build("no_such_picture", 100).empty());
    const ark::Image one = ark_art::Build("ball_VIOLET", 64);
    EXPECT_EQ(one.width, 64);
    // The same picture painted alone and as part of the whole set must match in each pixel, so
    // painting may not depend on what was painted before it.
    EXPECT_EQ(one.pixels, ark_art::BuildAll(64).at("ball_VIOLET").pixels)
        << "painting must be repeatable";
}

TEST(ArtLibrary, BallSizeFollowsWindowWidth) {
    EXPECT_EQ(ark_art::BallPixelSize(1080), 100);
    EXPECT_EQ(ark_art::BallPixelSize(540), 50);
    // In proportion, a window 10 pixels wide would get a ball of less than one pixel; the lower
    // bound of 12 has to take over.
    EXPECT_GE(ark_art::BallPixelSize(10), 12);
}

TEST(ArtLibrary, DumpsPicturesWhenAsked) {
    const char* dir = std::getenv("ARK_ART_DUMP");
    // An unset variable and an empty one both skip the test, so an ordinary run writes no files.
    if (!dir || !*dir) GTEST_SKIP() << "set ARK_ART_DUMP=DIR to write the pictures";
    std::filesystem::create_directories(dir);
    const int B = std::getenv("ARK_ART_BALL") ? std::atoi(std::getenv("ARK_ART_BALL")) : 100;
    const auto art = ark_art::BuildAll(B);
    // A picture that fails to save is reported by name and the loop goes on to the rest.
    for (const auto& [name, img] : art)
        EXPECT_TRUE(ark::SavePng(img, std::string(dir) + "/" + name + ".png")) << name;
    EXPECT_TRUE(
        ark::SavePng(ark_art::ContactSheet(art, 128, 10), std::string(dir) + "/contact_sheet.png"));
}

}  // namespace
