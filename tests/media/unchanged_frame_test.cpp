// A frame that draws exactly what the last one drew is neither drawn again nor shown; any
// change a player could see draws it in full.
#include "platform/tween.h"
#include "support/render_fixture.h"

#include <functional>

namespace ark::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class UnchangedFrameTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SolidTexture("red", kRed);
        sprite_ = MakeSprite("ball", "red", {0, 0});
        Engine::Get().renderHook = [] { Display::Render(); };
        Frames(1);
    }
    SpriteRenderer* sprite_ = nullptr;
};

TEST_F(UnchangedFrameTest, AFrameInWhichNothingMovesDrawsNothingAndKeepsThePicture) {
    Frames(1);
    EXPECT_FALSE(Display::FrameChanged());
    Frames(5);
    EXPECT_FALSE(Display::FrameChanged());
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), kRed)) << Describe(PixelAtWorld({0, 0}));
    EXPECT_TRUE(IsBackground(PixelAtWorld({2, 2})));
}

TEST_F(UnchangedFrameTest, EveryVisibleChangeDrawsTheFrame) {
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> change;
    };
    const Case cases[] = {
        {"moved a hundredth of a pixel",
         [](SpriteRenderer& s) {
             s.transform().SetPosition({0.0002f, 0});
         }},
        {"tinted",
         [](SpriteRenderer& s) {
             s.color = {1, 1, 1, 0.5f};
         }},
        {"its picture painted anew under the same name",
         [](SpriteRenderer&) { SolidTexture("red", kBlue); }},
        {"the target declared lost", [](SpriteRenderer&) { Display::Invalidate(); }},
        {"hidden", [](SpriteRenderer& s) { s.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames(1);
        ASSERT_FALSE(Display::FrameChanged());
        c.change(*sprite_);
        Frames(1);
        EXPECT_TRUE(Display::FrameChanged());
        // The change is drawn once; the frame after it is the same again.
        Frames(1);
        EXPECT_FALSE(Display::FrameChanged());
    }
    EXPECT_TRUE(IsBackground(PixelAtWorld({0, 0})));  // hidden is the last state drawn
}

TEST_F(UnchangedFrameTest, ATweenRedrawsEveryFrameUntilItEnds) {
    TweenParams params;
    params.time = 0.1f;
    params.ease = EaseType::linear;
    Tween::MoveTo(&sprite_->gameObject(), {2, 0, 0}, params);
    int drawn = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        drawn += Display::FrameChanged() ? 1 : 0;
    }
    EXPECT_GE(drawn, 6);  // 0.1 s is six frames of 1/60 s
    EXPECT_LE(drawn, 7);
    EXPECT_TRUE(Near(PixelAtWorld({2, 0}), kRed));
}

}  // namespace
}  // namespace ark::test
