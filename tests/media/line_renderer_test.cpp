// Lines on rendered pixels: colour and width blend from start to end, and a dotted texture
// repeats along the line as its tiling says.
#include "platform/line_renderer.h"

#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

// The tests place lines at known world coordinates and sample pixels on and beside them. MakeLine
// sets just the two end points; anything else a test needs, it sets before Render.
class LineRenderTest : public RenderFixture {
  protected:
    /// One repeat of the texture: a white dot on its first half, nothing on the second.
    static void RegisterDot() {
        // One repeat is 8 texels wide with 4 lit, so u from 0 to 0.5 shows and 0.5 to 1 does not.
        // The dark samples rely on the unset texels staying transparent.
        Image dot(8, 2);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y) dot.Set(x, y, PackRgba(255, 255, 255, 255));
        Textures::Register("dot", dot);
    }
    LineRenderer* MakeLine(Vector2 from, Vector2 to) {
        auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
        line->SetPositions({from, to});
        return line;
    }
};

TEST_F(LineRenderTest, ColourRunsFromStartToEnd) {
    LineRenderer* line = MakeLine({-2, 0}, {2, 0});
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    line->startWidth = line->endWidth = 0.5f;
    Render();
    // The end samples sit 0.05 units inside the line, 1.25% of its length, where the blend is
    // still close to the pure end colour. x = 0 is halfway and mixes both equally.
    EXPECT_TRUE(Near(PixelAtWorld({-1.95f, 0}), {1, 0, 0, 1}))
        << Describe(PixelAtWorld({-1.95f, 0}));
    EXPECT_TRUE(Near(PixelAtWorld({1.95f, 0}), {0, 0, 1, 1})) << Describe(PixelAtWorld({1.95f, 0}));
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {0.5f, 0, 0.5f, 1})) << Describe(PixelAtWorld({0, 0}));
    EXPECT_TRUE(IsBackground(PixelAtWorld({2.2f, 0})));
}

TEST_F(LineRenderTest, WidthNarrowsFromStartToEnd) {
    LineRenderer* line = MakeLine({0, -2}, {0, 2});
    line->startWidth = 1.0f;
    line->endWidth = 0.2f;
    Render();
    // At y = -1.9 the line is 2.5% along and 0.98 wide, so it reaches x = 0.49: 0.4 is inside, 0.6
    // outside. At y = 1.9 the width is 0.22, so 0.05 is inside and 0.4 is not.
    EXPECT_FALSE(IsBackground(PixelAtWorld({0.4f, -1.9f})));
    EXPECT_TRUE(IsBackground(PixelAtWorld({0.4f, 1.9f})));
    EXPECT_FALSE(IsBackground(PixelAtWorld({0.05f, 1.9f})));
    EXPECT_TRUE(IsBackground(PixelAtWorld({0.6f, -1.9f})));
}

TEST_F(LineRenderTest, LocalPointsFollowTheTransform) {
    LineRenderer* line = MakeLine({0, 0}, {2, 0});
    line->useWorldSpace = false;
    line->transform().SetPosition({-1, 1});
    line->transform().SetEulerZ(-90);  // the line now runs down from (-1, 1) to (-1, -1)
    Render();
    EXPECT_FALSE(IsBackground(PixelAtWorld({-1, -0.5f})));
    // This point would be lit if the position were applied without the rotation.
    EXPECT_TRUE(IsBackground(PixelAtWorld({0.5f, 1})));
    EXPECT_FLOAT_EQ(line->length(), 2.0f);
}

TEST_F(LineRenderTest, DottedTextureRepeatsAlongTheLine) {
    RegisterDot();

    // For Stretch, u = scale * t + offset with t from 0 to 1 along the line: x = -1.75 gives t =
    // 0.0625 and u = 0.25, lit. Tile puts the distance in place of t: x = -1.875 is 0.125 units
    // along, again u = 0.25. An offset of 0.5 swaps the lit and dark points.
    struct Case {
        const char* what;
        LineTextureMode mode;
        Vector2 scale, offset;
        std::vector<float> lit, dark;  // x of sample points on the line from -2 to 2
    } cases[] = {
        {"stretch: four repeats over the line",
         LineTextureMode::Stretch,
         {4, 1},
         {0, 0},
         {-1.75f, -0.75f, 0.25f, 1.25f},
         {-1.25f, -0.25f, 0.75f, 1.75f}},
        {"tile: two repeats per unit",
         LineTextureMode::Tile,
         {2, 1},
         {0, 0},
         {-1.875f, -1.375f, 0.125f, 1.625f},
         {-1.625f, -1.125f, 0.375f, 1.875f}},
        {"offset shifts the dots by half a repeat",
         LineTextureMode::Stretch,
         {4, 1},
         {0.5f, 0},
         {-1.25f, -0.25f, 0.75f, 1.75f},
         {-1.75f, -0.75f, 0.25f, 1.25f}},
    };
    LineRenderer* line = MakeLine({-2, 0}, {2, 0});
    line->SetTexture("dot");
    line->startWidth = line->endWidth = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line->textureMode = c.mode;
        line->SetTextureScale(c.scale);
        line->SetTextureOffset(c.offset);
        Render();
        for (float x : c.lit) EXPECT_FALSE(IsBackground(PixelAtWorld({x, 0}))) << "at " << x;
        for (float x : c.dark) EXPECT_TRUE(IsBackground(PixelAtWorld({x, 0}))) << "at " << x;
    }
}

TEST_F(LineRenderTest, EveryDotOfALongVerticalDottedLineIsDrawn) {
    // Ten repeats of 0.4 units: rounding puts some texture coordinates a hair past 1, which
    // must not lose the line.
    RegisterDot();
    LineRenderer* line = MakeLine({0, -2}, {0, 2});
    line->SetTexture("dot");
    line->textureMode = LineTextureMode::Tile;
    // 2.5 repeats per unit over 4 units make ten, each with its dot in the first 0.2 units, so the
    // samples at +0.1 and +0.3 fall mid-dot and mid-gap.
    line->SetTextureScale({2.5f, 1});
    line->startWidth = line->endWidth = 0.3f;
    line->endColor = {1, 1, 1, 0.6f};
    Render();
    for (int k = 0; k < 10; ++k) {
        const float y = -2 + 0.4f * k;
        EXPECT_FALSE(IsBackground(PixelAtWorld({0, y + 0.1f}))) << "dot " << k;
        EXPECT_TRUE(IsBackground(PixelAtWorld({0, y + 0.3f}))) << "gap " << k;
    }
}

TEST_F(LineRenderTest, PolylineDrawsEverySegment) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-2, -2});
    line->SetPosition(1, {-2, 2});
    line->SetPosition(2, {2, 2});
    line->SetPosition(7, {9, 9});  // ignored
    Render();
    EXPECT_FALSE(IsBackground(PixelAtWorld({-2, 0})));
    EXPECT_FALSE(IsBackground(PixelAtWorld({0, 2})));
    // The origin lies on the straight path from the first point to the last, so it would be lit if
    // the corner were skipped.
    EXPECT_TRUE(IsBackground(PixelAtWorld({0, 0})));
    // Two sides of 4 units each; a point stored for index 7 would have changed the sum.
    EXPECT_FLOAT_EQ(line->length(), 8.0f);
}

}  // namespace
}  // namespace ark::test
