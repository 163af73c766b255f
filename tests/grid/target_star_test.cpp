// The target stars of a top-clearing level: counted when they appear, riding on the grid before
// play, flying to the target icon during play.
#include "grid/smooth_move.h"
#include "support/playfield_fixture.h"
#include "tests/grid/builder_fixture.h"

#include <algorithm>

namespace ark::test {
namespace {

class TargetStarTest : public BuilderFixture {
  protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        MakeField(TargetType::Top);
    }
    SmoothMove* MakeStar(Vector3 at) {
        GameObject* copy = Instantiate(scenes::kTargetStarTemplate, at);
        EXPECT_NE(copy, nullptr);
        SmoothMove* star = copy->GetComponentInChildren<SmoothMove>();
        star->targetPos = kIcon;
        return star;
    }
    static constexpr Vector3 kIcon{-3.0f, 7.0f, 0};
};

TEST_F(TargetStarTest, CurvesHoldTheirKeysAndEnds) {
    const Vector3 from{1, 2, 0};
    const SmoothCurve x = SmoothMove::PathX(from, kIcon);
    const SmoothCurve y = SmoothMove::PathY(from, kIcon);
    struct Case {
        float time, x, y;
    };
    const Case cases[] = {{-1, 1, 2},    {0, 1, 2},     {0.2f, x.Evaluate(0.2f), -2},
                          {0.5f, -3, 7}, {0.8f, -3, 7}, {5, -3, 7}};
    for (const Case& c : cases) {
        EXPECT_NEAR(x.Evaluate(c.time), c.x, 1e-5f) << c.time;
        EXPECT_NEAR(y.Evaluate(c.time), c.y, 1e-5f) << c.time;
    }
    // Flat at both ends: no jump when the star sets off or arrives.
    EXPECT_NEAR(y.Evaluate(0.001f), 2, 0.01f);
    EXPECT_NEAR(x.Evaluate(0.499f), -3, 0.01f);
}

TEST_F(TargetStarTest, BeforePlayAStarCountsAndRidesOnTheGrid) {
    Handle<SmoothMove> star = MakeStar({1, 5, 0});
    Frames(1);
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
    EXPECT_EQ(star->transform().parent()->parent(), &meshes->transform());
    meshes->transform().Translate({0, -2, 0});
    Frames(180);
    ASSERT_TRUE(star);
    EXPECT_EQ(Vector2(star->transform().position()), Vector2(1, 3));
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
}

TEST_F(TargetStarTest, DuringPlayAStarCountsAndFliesToTheIcon) {
    GameEvent::SetCurrent(GameState::Playing);
    const Vector3 from{1, 5, 0};
    Handle<SmoothMove> star = MakeStar(from);
    Handle<GameObject> root = &star->transform().parent()->gameObject();
    Frames(1);
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
    float lowest = from.y;
    int arrivedAt = -1;
    int goneAt = -1;
    for (int frame = 1; frame <= 200 && goneAt < 0; ++frame) {
        Frames(1);
        if (!star) {
            goneAt = frame;
            break;
        }
        const Vector3 p = star->transform().position();
        lowest = std::min(lowest, p.y);
        if (arrivedAt < 0 && Vector3::Distance(p, kIcon) < 1e-4f) arrivedAt = frame;
    }
    // It dips about 4 units, reaches the icon at curve time 0.5 (0.83 … 1.25 s) and is gone
    // at curve time 1 (1.67 … 2.5 s), copy and all.
    EXPECT_LE(lowest, from.y - 4 + 0.01f);
    EXPECT_GT(lowest, from.y - 5);
    EXPECT_GE(arrivedAt, 49);
    EXPECT_LE(arrivedAt, 76);
    EXPECT_GE(goneAt, 99);
    EXPECT_LE(goneAt, 152);
    EXPECT_FALSE(root);
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
}

}  // namespace
}  // namespace ark::test
