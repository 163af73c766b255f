// Sprites on rendered pixels: what sorts in front, how the transform places them, how the
// picture is sized, flipped and tinted.
#include "platform/sprite_renderer.h"

#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class SpriteRenderTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SolidTexture("red", kRed);
        SolidTexture("blue", kBlue);
    }
};

struct SortCase {
    const char* what;
    const char* redLayer;
    int redOrder;
    const char* blueLayer;
    int blueOrder;
    bool reverseLayers;  // draw with the layer list turned around
    Color front;         // red is created first, blue second
};

TEST_F(SpriteRenderTest, SortingLayerThenOrderThenCreationDecidesWhatIsInFront) {
    const SortCase cases[] = {
        {"higher order in one layer", "Default", 5, "Default", 1, false, kRed},
        {"lower order in one layer", "Default", -1, "Default", 0, false, kBlue},
        {"later layer beats a higher order", "Balls", 0, "Background", 100, false, kRed},
        {"earlier layer loses", "Background", 0, "Effects", -100, false, kBlue},
        {"ties go to the newer renderer", "Balls", 3, "Balls", 3, false, kBlue},
        {"the layer list decides, not the name", "Balls", 0, "Background", 0, true, kBlue},
        {"unknown layers sort as Default", "NoSuchLayer", 1, "Default", 0, false, kRed},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        SortingLayer::SetLayers(c.reverseLayers ? std::vector<std::string>{"UI", "Effects", "Balls",
                                                                           "Default", "Background"}
                                                : SortingLayer::DefaultLayers());
        SpriteRenderer* red = MakeSprite("red", "red", {0, 0});
        SpriteRenderer* blue = MakeSprite("blue", "blue", {0, 0});
        red->SetSortingLayerName(c.redLayer);
        red->SetSortingOrder(c.redOrder);
        blue->SetSortingLayerName(c.blueLayer);
        blue->SetSortingOrder(c.blueOrder);
        Render();
        const Color seen = PixelAtWorld({0, 0});
        EXPECT_TRUE(Near(seen, c.front)) << Describe(seen);
        Engine::Get().Destroy(&red->gameObject());
        Engine::Get().Destroy(&blue->gameObject());
        Frames(1);
    }
}

TEST_F(SpriteRenderTest, TurnedAndStraightSpritesKeepTheirOrder) {
    // A turned sprite is drawn as triangles, a straight opaque one is copied; the order
    // between the two kinds must still follow the sorting.
    for (const bool turnedInFront : {true, false}) {
        SCOPED_TRACE(turnedInFront ? "turned in front" : "straight in front");
        SpriteRenderer* turned = MakeSprite("turned", "red", {0, 0}, {2, 2});
        turned->transform().SetEulerZ(45);
        SpriteRenderer* straight = MakeSprite("straight", "blue", {0, 0}, {2, 2});
        turned->SetSortingOrder(turnedInFront ? 1 : 0);
        straight->SetSortingOrder(turnedInFront ? 0 : 1);
        Render();
        EXPECT_TRUE(Near(PixelAtWorld({0, 0}), turnedInFront ? kRed : kBlue));
        EXPECT_TRUE(Near(PixelAtWorld({0, 1.3f}), kRed));      // a tip of the turned square
        EXPECT_TRUE(Near(PixelAtWorld({0.9f, 0.9f}), kBlue));  // a corner of the straight one
        Engine::Get().Destroy(&turned->gameObject());
        Engine::Get().Destroy(&straight->gameObject());
        Frames(1);
    }
}

TEST_F(SpriteRenderTest, CameraRectClipsTheWorld) {
    // The camera sees through the left half of the screen only.
    camera_->GetComponent<Camera>()->SetRect({0, 0, 0.5f, 1});
    // Sprites across its right edge, one small enough to be copied, one large.
    MakeSprite("small", "red", {1.4f, 2}, {2, 2});
    MakeSprite("large", "red", {1.4f, -3}, {12, 4});
    Render();
    for (const int y : {kHeight / 2 - 2 * 48, kHeight / 2 + 3 * 48}) {
        EXPECT_TRUE(Near(Display::ReadPixel(kWidth / 2 - 4, y), kRed)) << y;
        EXPECT_TRUE(Near(Display::ReadPixel(kWidth / 2 + 4, y), Color::Black())) << y;
    }
}

TEST_F(SpriteRenderTest, FramesNeedingMoreResizedCopiesThanFitStillDrawEverything) {
    // Forty large sprites, each tinted differently, need more tinted copies than the
    // software renderer keeps; the ones past the limit must still be drawn. (Drawn at the
    // picture's own size, so making the copies needs no resizing; one clear corner pixel
    // keeps the picture from being drawn as a plain fill.)
    Image picture(480, 480, PackRgba(255, 255, 255, 255));
    picture.Set(0, 0, PackRgba(255, 255, 255, 0));
    Textures::Register("white", std::move(picture));
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 40; ++i) {
        SpriteRenderer* sprite = MakeSprite("s" + std::to_string(i), "white", {0, 0}, {10, 10});
        sprite->color = {1, i / 40.0f, 0, 1};
        sprites.push_back(sprite);
    }
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Render();
        EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {1, 39 / 40.0f, 0, 1}))
            << Describe(PixelAtWorld({0, 0}));
        sprites.back()->SetEnabled(false);
        Render();
        EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {1, 38 / 40.0f, 0, 1}))
            << Describe(PixelAtWorld({0, 0}));
        sprites.back()->SetEnabled(true);
    }
}

TEST_F(SpriteRenderTest, SortingLayerIdsSurviveReordering) {
    const int balls = SortingLayer::NameToID("Balls");
    const int before = SortingLayer::GetLayerValueFromID(balls);
    SortingLayer::SetLayers({"Balls", "Background"});
    EXPECT_EQ(SortingLayer::NameToID("Balls"), balls);
    EXPECT_EQ(SortingLayer::IDToName(balls), "Balls");
    EXPECT_NE(SortingLayer::GetLayerValueFromID(balls), before);
    // "Default" is always part of the list, at the back when it was left out.
    EXPECT_EQ(SortingLayer::layers().front(), "Default");
}

TEST_F(SpriteRenderTest, SpriteTurnsAndMovesWithItsParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({1, 0});
    // A long thin bar along the parent's x axis, from x = 1 to 3 in the world.
    MakeSprite("bar", "red", {2, 0}, {2, 0.3f}, &parent->transform());
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({2.5f, 0}), kRed));
    EXPECT_TRUE(IsBackground(PixelAtWorld({1, 1.5f})));

    parent->transform().SetEulerZ(90);
    Render();
    // Now the bar points up from the parent: only the turn covers this point.
    EXPECT_TRUE(Near(PixelAtWorld({1, 1.5f}), kRed));
    EXPECT_TRUE(IsBackground(PixelAtWorld({2.5f, 0})));

    parent->transform().SetPosition({-2, -2});
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({-2, -0.5f}), kRed));
    EXPECT_TRUE(IsBackground(PixelAtWorld({1, 1.5f})));
}

TEST_F(SpriteRenderTest, SizeComesFromPixelsPerUnitExplicitSizeAndScale) {
    struct Case {
        const char* what;
        float pixelsPerUnit;  // of a 96-pixel picture
        float explicitSize;   // 0: none
        float scale;
        float expectedWidth;  // world units
    } cases[] = {
        {"100 pixels per unit", 100, 0, 1, 0.96f},
        {"48 pixels per unit", 48, 0, 1, 2.0f},
        {"explicit size", 100, 3, 1, 3.0f},
        {"object scale multiplies", 48, 0, 1.5f, 3.0f},
    };
    Textures::Register("square", Image(96, 96, PackRgba(255, 0, 0, 255)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::Create("s");
        o->transform().SetLocalScale({c.scale, c.scale, 1});
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->SetSprite("square");
        sprite->SetPixelsPerUnit(c.pixelsPerUnit);
        if (c.explicitSize > 0) sprite->SetSize({c.explicitSize, c.explicitSize});
        Render();
        const float half = c.expectedWidth / 2;
        EXPECT_TRUE(Near(PixelAtWorld({half - 0.08f, 0}), kRed));
        EXPECT_TRUE(IsBackground(PixelAtWorld({half + 0.08f, 0})));
        EXPECT_TRUE(Near(PixelAtWorld({0, -half + 0.08f}), kRed));
        EXPECT_TRUE(IsBackground(PixelAtWorld({0, -half - 0.08f})));
        Engine::Get().Destroy(o);
        Frames(1);
    }
}

TEST_F(SpriteRenderTest, FlipMirrorsThePicture) {
    // Left half red, right half blue; top half of the blue side green, to tell y flips apart.
    Image picture(16, 16, PackRgba(255, 0, 0, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            picture.Set(x, y, y < 8 ? PackRgba(0, 255, 0, 255) : PackRgba(0, 0, 255, 255));
    Textures::Register("halves", picture);
    SpriteRenderer* sprite = MakeSprite("s", "halves", {0, 0}, {4, 4});
    const Vector2 upperLeft{-1, 1}, upperRight{1, 1}, lowerRight{1, -1};
    struct Case {
        bool flipX, flipY;
        Color upperLeft, upperRight, lowerRight;
    } cases[] = {
        {false, false, kRed, {0, 1, 0, 1}, kBlue},
        {true, false, {0, 1, 0, 1}, kRed, kRed},
        {false, true, kRed, kBlue, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        Render();
        EXPECT_TRUE(Near(PixelAtWorld(upperLeft), c.upperLeft))
            << Describe(PixelAtWorld(upperLeft));
        EXPECT_TRUE(Near(PixelAtWorld(upperRight), c.upperRight))
            << Describe(PixelAtWorld(upperRight));
        EXPECT_TRUE(Near(PixelAtWorld(lowerRight), c.lowerRight))
            << Describe(PixelAtWorld(lowerRight));
    }
}

TEST_F(SpriteRenderTest, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
    SolidTexture("white", Color::White());
    MakeSprite("back", "blue", {0, 0}, {2, 2});
    SpriteRenderer* front = MakeSprite("front", "white", {0, 0}, {2, 2});
    front->color = {1, 0, 0, 0.5f};
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {0.5f, 0, 0.5f, 1})) << Describe(PixelAtWorld({0, 0}));
}

TEST_F(SpriteRenderTest, DisabledUnknownAndInactiveSpritesDrawNothing) {
    SpriteRenderer* disabled = MakeSprite("disabled", "red", {-2, 0});
    disabled->SetEnabled(false);
    SpriteRenderer* inactive = MakeSprite("inactive", "red", {0, 0});
    inactive->gameObject().SetActive(false);
    MakeSprite("unknown", "no such picture", {2, 0});
    Render();
    for (Vector2 p : {Vector2{-2, 0}, Vector2{0, 0}, Vector2{2, 0}})
        EXPECT_TRUE(IsBackground(PixelAtWorld(p))) << p.x;
}

TEST_F(SpriteRenderTest, ReRegisteredPictureIsUploadedAgain) {
    MakeSprite("s", "swap", {0, 0});
    SolidTexture("swap", kRed);
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), kRed));
    SolidTexture("swap", kBlue);
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), kBlue));
}

TEST_F(SpriteRenderTest, CameraPositionAndBackgroundFrameTheWorld) {
    camera_->GetComponent<Camera>()->backgroundColor = {0, 0.5f, 0, 1};
    camera_->transform().SetPosition({10, 0});
    MakeSprite("s", "red", {10, 0});
    Render();
    EXPECT_TRUE(Near(Display::ReadPixel(kWidth / 2, kHeight / 2), kRed));
    EXPECT_TRUE(Near(Display::ReadPixel(2, 2), {0, 0.5f, 0, 1}));
}

}  // namespace
}  // namespace ark::test
