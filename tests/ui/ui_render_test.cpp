// What the user interface draws, read back from the headless display's pixels.
#include "platform/textures.h"
#include "platform/ui.h"
#include "ui/ui_fixture.h"

#include <string>

namespace ark {
namespace {

using UiRenderTest = test::UiPixelFixture;

// Both colours are opaque with a single full channel, so r and b alone tell them apart, and either
// one clears the 0.15 threshold in Lit.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

/// 400 x 200 units at the centre of the 540 x 960 screen: x 170..370, y 430..530 in pixels.
constexpr Rect kPanelPixels{170, 430, 200, 100};
// Turns panel shares, v going up, into a screen point: (0.25, 0.5) gives (170 + 50, 430 + 50) =
// (220, 480). Values outside 0..1 land outside the panel.
Vector2 InPanel(float u, float v) {
    return {kPanelPixels.x + kPanelPixels.width * u, kPanelPixels.y + kPanelPixels.height * v};
}

// Each case checks the fill in three ways: the lit share of the panel's 20000 pixels matches the
// amount within 0.02 (400 pixels), one point on either side of the fill's edge shows which part
// was kept, and a count over the whole screen proves nothing spills out.
TEST_F(UiRenderTest, FilledImagesDrawTheirShare) {
    struct Case {
        const char* name;
        UiImage::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty;  // 0..1 of the panel, y up
    };
    using M = UiImage::FillMethod;
    const Case cases[] = {
        {"half from the left", M::Horizontal, UiImage::Left, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"half from the right", M::Horizontal, UiImage::Right, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"a fifth from the bottom", M::Vertical, UiImage::Bottom, 0.2f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {"a fifth from the top", M::Vertical, UiImage::Top, 0.2f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // Clockwise from the bottom edge, a quarter turn covers the lower left quadrant.
        {"radial quarter", M::Radial360, UiImage::RadialBottom, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"radial three quarters",
         M::Radial360,
         UiImage::RadialTop,
         0.75f,
         {0.2f, 0.2f},
         {0.2f, 0.8f}},
        {"empty", M::Horizontal, UiImage::Left, 0.0f, {2, 2}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        // The counts hold only if nothing from the previous case is still drawn.
        Engine::Get().Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        UiImage* bar = MakeImage(canvas, "Bar", {0.5f, 0.5f}, {0, 0}, {400, 200}, kRed);
        bar->type = UiImage::Type::Filled;
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Draw();
        const float area = kPanelPixels.width * kPanelPixels.height;
        EXPECT_NEAR(CountLit(kPanelPixels) / area, c.amount, 0.02f) << c.name;
        // The empty case has no filled point to sample: its {2, 2} would map to (570, 630), right
        // of the 540 pixel wide screen.
        if (c.amount > 0) {
            EXPECT_TRUE(Lit(PixelAt(InPanel(c.filled.x, c.filled.y)))) << c.name;
        }
        EXPECT_FALSE(Lit(PixelAt(InPanel(c.empty.x, c.empty.y)))) << c.name;
        EXPECT_EQ(CountLit({0, 0, 540, 960}), CountLit(kPanelPixels))
            << c.name << ": nothing outside";
    }
}

// Nested groups multiply: 0.5 outside and 0.5 inside leave a quarter of the red, and a zero at
// either level hides the picture and the caption alike.
TEST_F(UiRenderTest, GroupAlphaMultipliesDownTheTree) {
    struct Case {
        float outer, inner, expectedRed;
    };
    const Case cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.25f}, {0, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* outer = MakeElement(canvas, "Popup", {0.5f, 0.5f}, {0, 0}, {400, 200});
        outer->AddComponent<CanvasGroup>()->alpha = c.outer;
        GameObject* inner = MakeElement(outer, "Body", {0.5f, 0.5f}, {0, 0}, {400, 200});
        inner->AddComponent<CanvasGroup>()->alpha = c.inner;
        MakeImage(inner, "Picture", {0.5f, 0.5f}, {0, 0}, {400, 200}, kRed);
        MakeElement(inner, "Caption", {0.5f, 0.5f}, {0, 0}, {400, 200})
            ->AddComponent<Text>()
            ->text = "Go";
        Draw();
        // Samples (190, 480), near the left edge at mid height. The red value is the picture's own
        // as long as no caption ink reaches that point.
        EXPECT_NEAR(PixelAt(InPanel(0.1f, 0.5f)).r, c.expectedRed, 0.02f)
            << c.outer << " x " << c.inner;
        if (c.expectedRed == 0) {
            EXPECT_EQ(CountLit({0, 0, 540, 960}), 0) << "faded out: nothing at all";
        }
    }
}

// The larger sorting order wins whatever the creation order, negative values included (-1 covers
// -2). On a tie, 3 against 3, the canvas created later ends up on top.
TEST_F(UiRenderTest, HigherSortingOrderDrawsOnTop) {
    struct Case {
        int first, second;
        Color expected;
    };
    // The first canvas is red, the second (created later) blue; both cover the same spot.
    const Case cases[] = {{5, 1, kRed}, {1, 5, kBlue}, {3, 3, kBlue}, {-1, -2, kRed}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        MakeImage(MakeCanvas("First", c.first), "Red", {0.5f, 0.5f}, {0, 0}, {400, 200}, kRed);
        MakeImage(MakeCanvas("Second", c.second), "Blue", {0.5f, 0.5f}, {0, 0}, {400, 200}, kBlue);
        Draw();
        const Color seen = PixelAt(InPanel(0.5f, 0.5f));
        EXPECT_NEAR(seen.r, c.expected.r, 0.01f) << c.first << " vs " << c.second;
        EXPECT_NEAR(seen.b, c.expected.b, 0.01f) << c.first << " vs " << c.second;
    }
}

TEST_F(UiRenderTest, AnchorsHoldTheCornerAtEverySize) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{540, 960}, Case{1080, 1920}}) {
        Engine::Get().Reset();
        // Swaps the display only after the reset, the same order as in TearDown: objects go first,
        // while their device is still open.
        OpenDisplay(c.w, c.h);
        GameObject* canvas = MakeCanvas("Canvas");
        // 100 units square, 20 units in from the top right corner.
        MakeImage(canvas, "Pause", {1, 1}, {-20, -20}, {100, 100}, kRed);
        Draw();
        const float k = c.w / 1080.0f;  // pixels per canvas unit
        // The far edge of the square is 20 + 100 = 120 units from the corner. At 540 x 960, k is
        // 0.5 and the rect is {480, 900, 50, 50}; at 1080 x 1920, k is 1 and it is {960, 1800,
        // 100, 100}.
        const Rect expected{c.w - 120 * k, c.h - 120 * k, 100 * k, 100 * k};
        EXPECT_NEAR(CountLit(expected), expected.width * expected.height, 1) << c.w;
        EXPECT_EQ(CountLit({0, 0, float(c.w), float(c.h)}), CountLit(expected))
            << c.w << ": nowhere else";
    }
}

// Finds the mean position of all lit pixels and expresses it as a share of the label, so the check
// depends on the alignment and not on exact glyph shapes. A mean x of 270 gives (270 - 170) / 200
// = 0.5. The tolerances amount to 20 pixels across and 15 up.
TEST_F(UiRenderTest, TextDrawsInsideItsLabel) {
    struct Case {
        TextAnchor alignment;
        float expectedX;  // where the ink's centre falls, 0..1 across the label
        float expectedY;  // 0..1 up the label
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.2f, 0.8f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 0.8f, 0.2f},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        Text* label =
            MakeElement(canvas, "Score", {0.5f, 0.5f}, {0, 0}, {400, 200})->AddComponent<Text>();
        label->text = "Score";
        label->fontSize = 60;
        label->alignment = c.alignment;
        Draw();
        int ink = 0;
        double sumX = 0, sumY = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (Lit(PixelAt({x + 0.5f, y + 0.5f}))) {
                    ++ink;
                    sumX += x;
                    sumY += y;
                }
        // Must stop the test here when too little shows, since ink is the divisor below.
        ASSERT_GT(ink, 200) << "the label shows";
        EXPECT_EQ(CountLit(kPanelPixels), ink) << "no ink outside the label";
        EXPECT_NEAR((sumX / ink - kPanelPixels.x) / kPanelPixels.width, c.expectedX, 0.1f);
        EXPECT_NEAR((sumY / ink - kPanelPixels.y) / kPanelPixels.height, c.expectedY, 0.15f);
    }
}

// One label is changed step by step without a reset. Bold stays on to the end, so the bold count
// is the yardstick for the outline and colour checks too.
TEST_F(UiRenderTest, TextStylesChangeTheInk) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* label =
        MakeElement(canvas, "Title", {0.5f, 0.5f}, {0, 0}, {400, 200})->AddComponent<Text>();
    label->text = "Level 12";
    label->fontSize = 50;
    label->color = kBlue;
    Draw();
    const int regular = CountLit(kPanelPixels);
    label->bold = true;
    Draw();
    const int bold = CountLit(kPanelPixels);
    EXPECT_GT(bold, regular * 1.15) << "bold strokes are heavier";

    // An outline puts its own colour around the blue letters.
    label->outline = true;
    label->outlineColor = kRed;
    label->outlineThickness = 4;
    Draw();
    // CountLit ignores hue, so the two colours are counted separately here. Blended edge pixels
    // can miss both thresholds, which is why blue needs to reach only a third of the bold count.
    int red = 0, blue = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 170; x < 370; ++x) {
            const Color p = PixelAt({x + 0.5f, y + 0.5f});
            red += p.r > 0.6f && p.b < 0.3f;
            blue += p.b > 0.6f && p.r < 0.3f;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, bold / 3) << "the letters stay on top of their outline";

    // Colour and alpha changes reuse the picture and still show.
    label->color = {0, 1, 0, 1};
    label->outline = false;
    Draw();
    // Neither the old blue nor the red outline has any green, so a label still drawn in its
    // earlier colours would count zero.
    int green = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 170; x < 370; ++x) green += PixelAt({x + 0.5f, y + 0.5f}).g > 0.6f;
    EXPECT_GT(green, bold / 2);
}

TEST_F(UiRenderTest, EmptyLabelsDrawNothingAndZeroSizedOnesDrawAtTheirPivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* label =
        MakeElement(canvas, "Empty", {0.5f, 0.5f}, {0, 0}, {400, 200})->AddComponent<Text>();
    label->fontSize = 40;
    Draw();
    EXPECT_EQ(CountLit({0, 0, 540, 960}), 0);
    label->text = "x";
    // Anchors and pivot stay at the centre, pixel (270, 480); the area counted below reaches 40
    // pixels from it on each side.
    label->gameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    Draw();  // a zero-sized label still places its text at its pivot
    EXPECT_GT(CountLit({230, 440, 80, 80}), 0);
}

TEST_F(UiRenderTest, LabelsDrawAgainOnADisplayOpenedAnew) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* label =
        MakeElement(canvas, "Moves", {0.5f, 0.5f}, {0, 0}, {400, 200})->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 80;
    Draw();
    const int before = CountLit(kPanelPixels);
    // Without this floor, a label that drew nothing both times would pass the equality check at
    // the end.
    ASSERT_GT(before, 100);
    // The old device took the label's picture with it; the label must make a new one.
    OpenDisplay(540, 960);
    Draw();
    EXPECT_EQ(CountLit(kPanelPixels), before);
}

// The sample points tell slicing from plain stretching. Sliced, the left border ends at x 190, so
// (210, 480) is blue. Stretched whole, the 4 texel border would cover a third of the 200 pixels,
// up to about x 237, and the same point would be red.
TEST_F(UiRenderTest, SlicedImagesKeepTheirBorders) {
    // A 12 x 12 texture: a 4 pixel red frame round a blue middle.
    Image frame(12, 12, PackRgba(255, 0, 0, 255));
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) frame.Set(x, y, PackRgba(0, 0, 255, 255));
    Textures::Register("test/frame", frame);
    GameObject* canvas = MakeCanvas("Canvas");
    UiImage* panel = MakeImage(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel->sprite = "test/frame";
    panel->type = UiImage::Type::Sliced;
    panel->SetBorder(4);
    panel->borderScale = 10;  // 40 units: 20 pixels on screen
    Draw();
    auto red = [](Color p) { return p.r > 0.8f && p.b < 0.2f; };
    auto blue = [](Color p) { return p.b > 0.8f && p.r < 0.2f; };
    EXPECT_TRUE(red(PixelAt({175, 480})));   // left border
    EXPECT_TRUE(red(PixelAt({270, 525})));   // top border
    EXPECT_TRUE(blue(PixelAt({210, 480})));  // inside the 20 pixel border
    EXPECT_TRUE(blue(PixelAt({270, 480})));
    EXPECT_TRUE(blue(PixelAt({330, 470})));

    // Leaves out only the middle: its pixels stay dark while the right border, x 350..370, is
    // still drawn.
    panel->fillCenter = false;
    Draw();
    EXPECT_FALSE(Lit(PixelAt({270, 480})));
    EXPECT_TRUE(red(PixelAt({365, 480})));
    // The checks above are EXPECTs, which carry on after a failure, so the registered name is
    // removed either way.
    Textures::Remove("test/frame");
}

// The texture is 4:1 and the element 2:1, so width is the limit. The tolerance of 200 is one row
// of pixels, and (270, 440) lies in the element but below the picture, where a stretched image
// would be lit.
TEST_F(UiRenderTest, PreserveAspectFitsTheTexture) {
    Textures::Register("test/wide", Image(40, 10, PackRgba(255, 255, 255, 255)));
    GameObject* canvas = MakeCanvas("Canvas");
    UiImage* logo = MakeImage(canvas, "Logo", {0.5f, 0.5f}, {0, 0}, {400, 200});
    logo->sprite = "test/wide";
    logo->preserveAspect = true;
    Draw();
    // 200 px wide keeps 4:1, so 50 px high, centred: y 455..505.
    EXPECT_NEAR(CountLit(kPanelPixels), 200 * 50, 200);
    EXPECT_TRUE(Lit(PixelAt({270, 480})));
    EXPECT_FALSE(Lit(PixelAt({270, 440})));
    Textures::Remove("test/wide");
}

}  // namespace
}  // namespace ark
