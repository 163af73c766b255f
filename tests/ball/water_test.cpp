// The water ball: where its wave starts, that the wave takes the whole row and nothing else,
// that a second water ball in the row bursts without a wave of its own, and that a line asked
// for without a ball still ends the move. A light ball's row goes the same way, without a wave.
#include "grid/creator_ball.h"
#include "round/wait_for_destroy_component.h"
#include "tests/round/round_fixture.h"

#include <vector>

namespace ark::test {
namespace {

class WaterTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        MakeRound(TargetType::Top);
    }
    Ball* Water(int row, int col) {
        Ball* ball = Place(kBlue, row, col);
        ball->PowerUp(Powerups::WATER);
        return ball;
    }
};

struct StartCase {
    const char* name;
    int row;
    bool justLanded;
    bool ballAbove;
    bool expectAbove;
};

TEST_F(WaterTest, TheWaveStartsOnTheBallHitOrOnItsOwnCell) {
    const StartCase cases[] = {
        {"just landed under a ball", 4, true, true, true},
        {"set off in the grid", 4, false, true, false},
        {"in the top row", 0, true, true, false},
        {"nothing around", 4, true, false, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBalls();
        Ball* water = Water(c.row, 5);
        water->newBall = c.justLanded;
        Ball* above = c.ballAbove && c.row > 0 ? Place(kRed, c.row - 1, 5) : nullptr;
        EXPECT_EQ(water->WaterStart(), c.expectAbove ? above : water);
    }
}

TEST_F(WaterTest, TheWaveTakesItsRowOnlyAndASecondWaterBallMakesNoWave) {
    std::vector<Handle<Ball>> row, others;
    Ball* water = Water(4, 5);
    for (int col = 0; col < 11; ++col)
        if (col != 5 && col != 8) row.emplace_back(Place(kGreen, 4, col));
    Ball* second = Water(4, 8);
    for (int col = 0; col < 11; ++col) others.emplace_back(Place(kRed, 3, col));
    others.emplace_back(Place(kRed, 5, 2));
    Sync();
    const Handle<Ball> secondHandle = second;
    int done = 0;
    bool secondReleased = true;
    water->destroy(false, {}, [&] { ++done; });
    RunUntil([&] {
        if (secondHandle) secondReleased = secondHandle->executed;
        return done > 0 && WaitForDestroyComponent::Count() == 0;
    });
    ASSERT_EQ(done, 1) << "the wave ends";
    for (const Handle<Ball>& ball : row) EXPECT_TRUE(Gone(ball));
    EXPECT_TRUE(Gone(secondHandle));
    EXPECT_FALSE(secondReleased) << "the second water ball bursts without a wave";
    for (const Handle<Ball>& ball : others) EXPECT_FALSE(Gone(ball));
}

TEST_F(WaterTest, ALightBallTakesItsRowAndAPlainBallGoesAlone) {
    std::vector<Handle<Ball>> row, others;
    Ball* light = Place(kBlue, 4, 5);
    light->gameObject().SetTag("light");
    for (int col = 0; col < 11; ++col)
        if (col != 5) row.emplace_back(Place(kGreen, 4, col));
    for (int col = 0; col < 11; ++col) others.emplace_back(Place(kRed, 3, col));
    Ball* plain = Place(kRed, 6, 5);
    Sync();
    const Handle<Ball> lightHandle = light, plainHandle = plain;
    round->DestroySingle(&plain->gameObject(), 0.1f);
    round->DestroySingle(&light->gameObject(), 0.1f);
    // The line goes one ball per physics step; give it well over a row's worth of frames.
    Frames(120);
    EXPECT_TRUE(Gone(lightHandle));
    EXPECT_TRUE(Gone(plainHandle));
    for (const Handle<Ball>& ball : row) EXPECT_TRUE(Gone(ball));
    for (const Handle<Ball>& ball : others) EXPECT_FALSE(Gone(ball));
}

TEST_F(WaterTest, ALineWithoutABallStillEndsTheMove) {
    int done = 0;
    round->DestroyLine(nullptr, true, [&] { ++done; });
    round->DestroyLine(nullptr, false, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace ark::test
