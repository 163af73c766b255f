// A frame that differs from the last in a few places redraws only those places; the picture
// must be exactly the one a full draw makes, frame after frame of a falling cluster and of
// bursting balls on a real round.
#include "ball/ball.h"
#include "platform/display.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/textures.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "support/engine_fixture.h"
#include "support/render_fixture.h"
#include "support/round_start.h"

#include <string_view>
#include <vector>

namespace ark::test {
namespace {

class DrawByRegionsTest : public EngineFixture {
  protected:
    void TearDown() override {
        engine().renderHook = nullptr;
        EngineFixture::TearDown();
        Display::Close();
        PlayerPrefs::Close();
    }

    struct Run {
        std::vector<size_t> frames;  // a hash of each frame's pixels
        int byRegions = 0;           // frames drawn by regions
    };

    /// Plays level 7, cuts the lowest balls loose and bursts three more, and hashes every
    /// frame drawn until they are gone.
    Run Play(bool byRegions) {
        Engine::Get().Reset();
        Random::InitState(12345);
        ResetClassWideState();
        PlayerPrefs::OpenInMemory();
        DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = 540;
        options.height = 960;
        EXPECT_TRUE(Display::Open(options));
        Display::SetDrawHeadless(true);
        Display::SetDrawByRegions(byRegions);
        EXPECT_TRUE(LoadRound(7, true));
        for (int i = 0; i < 600 && GameEvent::Current() != GameState::Playing; ++i) Frames(1);
        Frames(60);
        engine().renderHook = [] { Display::Render(); };
        Frames(3);

        mainscript* round = mainscript::Instance();
        EXPECT_NE(round, nullptr);
        Run run;
        if (!round) return run;
        round->block = true;  // no round end interferes
        std::vector<Handle<Ball>> grid;
        for (GameObject* object : GameObject::FindGameObjectsWithTag("Ball"))
            if (Ball* ball = object->GetComponent<Ball>(); ball && !ball->enabled())
                grid.emplace_back(ball);
        EXPECT_GT(grid.size(), 20u);
        if (grid.size() <= 20) return run;
        std::vector<Handle<Ball>> cluster(grid.end() - 15, grid.end());
        round->FallBalls(cluster);
        for (size_t k = 0; k < 3; ++k) grid[k * 5]->destroy(true, {}, nullptr);
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            if (!Display::FrameChanged()) continue;
            run.byRegions += Display::DrewByRegions() ? 1 : 0;
            const Image frame = Display::Capture();
            run.frames.push_back(std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(frame.pixels.data()),
                                 frame.pixels.size() * sizeof(uint32_t))));
        }
        engine().renderHook = nullptr;
        Engine::Get().Reset();
        Display::Close();
        PlayerPrefs::Close();
        return run;
    }
};

TEST_F(DrawByRegionsTest, AFallAndABurstDrawnByRegionsMatchTheFullDrawPixelForPixel) {
    const Run full = Play(false);
    const Run regions = Play(true);
    EXPECT_EQ(full.byRegions, 0);
    ASSERT_EQ(regions.frames.size(), full.frames.size());
    // Most frames of the fall change a few places only.
    EXPECT_GT(regions.byRegions, int(regions.frames.size()) / 2);
    for (size_t i = 0; i < full.frames.size(); ++i)
        EXPECT_EQ(regions.frames[i], full.frames[i]) << "frame " << i << " differs";
}

/// A picture of fine stripes: any other sampling of it shows.
void StripedTexture(const std::string& name) {
    Image image(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            image.Set(x, y, (x + y) % 3 ? PackRgba(200, 40, 40, 255) : PackRgba(30, 30, 200, 255));
    Textures::Register(name, image);
}

class RegionEdgeTest : public RenderFixture {
  protected:
    /// A small sprite moving a pixel a frame over `backdropScale` times the view of a striped
    /// backdrop (0: none, the clear shows), every frame captured.
    std::vector<Image> DrawSteps(bool byRegions, float backdropScale, int& drawnByRegions) {
        Display::SetDrawByRegions(byRegions);
        Display::Invalidate();
        StripedTexture("stripes");
        SolidTexture("red", {1, 0, 0, 1});
        const float wide = kWidth / 48.0f * backdropScale, tall = kHeight / 48.0f * backdropScale;
        SpriteRenderer* backdrop = backdropScale > 0
                                       ? MakeSprite("backdrop", "stripes", {0.1f, 0}, {wide, tall})
                                       : nullptr;
        SpriteRenderer* ball = MakeSprite("ball", "red", {0, 0}, {0.5f, 0.5f});
        std::vector<Image> frames;
        drawnByRegions = 0;
        for (int i = 0; i < 6; ++i) {
            ball->transform().SetPosition({float(i) / 48, 0});
            Render();
            drawnByRegions += Display::DrewByRegions() ? 1 : 0;
            frames.push_back(Display::Capture());
        }
        if (backdrop) Destroy(&backdrop->gameObject());
        Destroy(&ball->gameObject());
        Engine::Get().RunFrames(1);
        return frames;
    }
};

TEST_F(RegionEdgeTest, ASpriteMovingOverABackdropOrTheClearMatchesTheFullDraw) {
    struct Case {
        const char* what;
        float backdropScale;
        bool byRegions;  // whether the frames after the first are drawn by regions
    };
    // Stretched past the view, the backdrop is drawn resized from its small picture on every
    // frame, never from a copy: a region would cut that stretch, so those frames are full.
    const Case cases[] = {{"a backdrop stretched past the view", 2.2f, false},
                          {"the clear alone", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int byRegions = 0;
        const std::vector<Image> full = DrawSteps(false, c.backdropScale, byRegions);
        EXPECT_EQ(byRegions, 0);
        const std::vector<Image> regions = DrawSteps(true, c.backdropScale, byRegions);
        EXPECT_EQ(byRegions, c.byRegions ? int(full.size()) - 1 : 0);
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_TRUE(regions[i].pixels == full[i].pixels) << "frame " << i << " differs";
    }
}

}  // namespace
}  // namespace ark::test
