// The grow ball: leaves grow one after another up the column above the ball, the balls there
// go, the balls beside the column stay, and the move ends.
#include "round/wait_for_destroy_component.h"
#include "tests/round/round_fixture.h"

#include <vector>

namespace ark::test {
namespace {

class GrowTest : public RoundFixture {};

TEST_F(GrowTest, LeavesTakeTheColumnAboveTheBall) {
    MakeRound(TargetType::Top);
    std::vector<Handle<Ball>> column, beside;
    for (int row = 0; row < 6; ++row) {
        column.emplace_back(Place(kGreen, row, 5));
        beside.emplace_back(Place(kRed, row, 7));
    }
    Ball* grow = Place(kBlue, 6, 5);
    grow->PowerUp(Powerups::GROW);
    const Handle<Ball> growHandle = grow;
    Sync();
    int done = 0;
    grow->ExecutePowerup([&] { ++done; });
    RunUntil([&] { return done > 0; }, 1200);
    ASSERT_EQ(done, 1);
    Frames(2);
    for (size_t row = 0; row < column.size(); ++row) EXPECT_TRUE(Gone(column[row])) << row;
    for (const Handle<Ball>& ball : beside) EXPECT_FALSE(Gone(ball));
    EXPECT_TRUE(Gone(growHandle));
    EXPECT_EQ(WaitForDestroyComponent::Count(), 0);
}

}  // namespace
}  // namespace ark::test
