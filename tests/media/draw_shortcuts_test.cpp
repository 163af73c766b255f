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
        Vector2 size;   // of the backdrop, centred on the view
        float alpha;    // of its colour
        Color atLeft;   // a pixel by the left edge
        Color centre;   // the middle of the view
    };
    const float wide = kWidth * kPixel + 0.5f, tall = kHeight * kPixel + 0.5f;
    const Case cases[] = {
        {"opaque over the whole view", {wide, tall}, 1, kBlue, kBlue},
        {"translucent over the whole view", {wide, tall}, 0.5f, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"opaque, three pixels short of each side", {wide - 0.5f - 6 * kPixel, tall}, 1, kBackground,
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

}  // namespace
}  // namespace ark::test
