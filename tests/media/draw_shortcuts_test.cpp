// The software target skips work a player cannot see: drawings wholly off the view, the clear
// under a backdrop that paints every pixel. What is seen must stay exactly what it was.
#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr float kPixel = 1.0f / 48;  // one pixel in world units

class DrawShortcutsTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SolidTexture("red", kRed);
        SolidTexture("blue", kBlue);
    }
    static float LeftEdge() { return -kWidth / 2.0f * kPixel; }
};

TEST_F(DrawShortcutsTest, ASpriteOverTheEdgeDrawsItsPartAndOneWhollyOffTheViewChangesNothing) {
    // A quarter of it reaches into the view.
    MakeSprite("edge", "red", {LeftEdge() - 0.25f, 0});
    SpriteRenderer* outside = MakeSprite("outside", "blue", {LeftEdge() - 2, 0});
    Render();
    EXPECT_TRUE(Near(Display::ReadPixel(2, kHeight / 2), kRed))
        << Describe(Display::ReadPixel(2, kHeight / 2));
    EXPECT_TRUE(IsBackground(Display::ReadPixel(14, kHeight / 2)));

    // Moving what nobody sees is no change; moving it into sight is one.
    outside->transform().SetPosition({LeftEdge() - 3, 0});
    Render();
    EXPECT_FALSE(Display::FrameChanged());
    outside->transform().SetPosition({0, 0});
    Render();
    EXPECT_TRUE(Display::FrameChanged());
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), kBlue));
}

TEST_F(DrawShortcutsTest, WhatTheLastFrameLeftNeverShowsThroughOrBesideABackdrop) {
    struct Case {
        const char* what;
        Vector2 size;  // of the backdrop, centred on the view
        float alpha;   // of its colour
        Color atLeft;  // a pixel by the left edge
        Color centre;  // the middle of the view
    };
    const float wide = kWidth * kPixel + 0.5f, tall = kHeight * kPixel + 0.5f;
    const Case cases[] = {
        {"opaque over the whole view", {wide, tall}, 1, kBlue, kBlue},
        {"translucent over the whole view", {wide, tall}, 0.5f, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"opaque, three pixels short of each side",
         {wide - 0.5f - 6 * kPixel, tall},
         1,
         kBackground,
         kBlue},
    };
    SpriteRenderer* red = MakeSprite("red", "red", {0, 0}, {wide, tall});
    SpriteRenderer* backdrop = MakeSprite("backdrop", "blue", {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        red->SetEnabled(true);
        backdrop->SetEnabled(false);
        Render();
        ASSERT_TRUE(Near(Display::ReadPixel(1, kHeight / 2), kRed));
        red->SetEnabled(false);
        backdrop->SetEnabled(true);
        backdrop->SetSize(c.size);
        backdrop->color = {1, 1, 1, c.alpha};
        Render();
        EXPECT_TRUE(Near(Display::ReadPixel(1, kHeight / 2), c.atLeft))
            << Describe(Display::ReadPixel(1, kHeight / 2));
        EXPECT_TRUE(Near(PixelAtWorld({0, 0}), c.centre)) << Describe(PixelAtWorld({0, 0}));
    }
}

TEST_F(DrawShortcutsTest, APictureThatSwellsAndFadesEveryFrameIsDrawnTrueAndExactOnceItStops) {
    // Drawn at a new size and tint in every frame, as an effect is: each frame must show it at
    // its size and colour, and the frame after it stops is drawn once more, then no more.
    SpriteRenderer* sprite = MakeSprite("swelling", "red", {0, 0});
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const float size = 1 + 0.3f * float(frame);  // 48 to 120 pixels
        const float shade = 1 - 0.1f * float(frame);
        sprite->SetSize({size, size});
        sprite->color = {shade, 1, 1, 1};
        Render();
        ASSERT_TRUE(Display::FrameChanged());
        const float inside = size / 2 - 2 * kPixel, outside = size / 2 + 2 * kPixel;
        for (const Vector2 at : {Vector2{0, 0}, Vector2{inside, 0}, Vector2{0, -inside}})
            EXPECT_TRUE(Near(PixelAtWorld(at), {shade, 0, 0, 1})) << Describe(PixelAtWorld(at));
        EXPECT_TRUE(IsBackground(PixelAtWorld({outside, 0})));
        EXPECT_TRUE(IsBackground(PixelAtWorld({0, outside})));
    }
    Render();
    EXPECT_TRUE(Display::FrameChanged());
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {0.5f, 0, 0, 1}));
    Render();
    EXPECT_FALSE(Display::FrameChanged());
}

}  // namespace
}  // namespace ark::test
