// The hit wobble: it spreads from the landing ball through touching balls, each once and at
// most fifty of them, moves a neighbour out and back, and leaves a centre ball where it is.
#include "tests/round/round_fixture.h"

#include <algorithm>
#include <vector>

namespace ark::test {
namespace {

class WobbleTest : public RoundFixture {};

// The field has 8 x 11 = 88 balls, more than the limit, so the spread stops because of the limit
// and not because it runs out of balls.
TEST_F(WobbleTest, OneSpreadAdmitsAtMostFiftyBalls) {
    MakeRound(TargetType::Top);
    std::vector<Handle<Ball>> field;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 11; ++col) field.emplace_back(Place(kGreen, row, col));
    Sync();
    Ball::AnimTable table;
    // Balls are stored row by row, so index 40 is row 3, column 7 (3 x 11 + 7), with neighbours on
    // all sides.
    Ball* landed = field[40].get();
    landed->PlayHitAnim(landed->transform().position(), table);
    EXPECT_EQ(table.size(), 50u);
    int started = 0;
    // Counted before any frame runs, because the flag is cleared again once a swing is over.
    for (const Handle<Ball>& ball : field) started += ball->animStarted ? 1 : 0;
    EXPECT_EQ(started, 50) << "only the admitted balls wobble";
    // Compares every pair, since a ball entered twice would fill the table to 50 with fewer
    // distinct balls.
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].get(), table[j].get());
}

TEST_F(WobbleTest, ANeighbourSwingsOutAndBackWhileTheCentreBallStaysStill) {
    MakeRound(TargetType::Round);
    Ball* centre = Place(kCentre, 6, 5);
    ASSERT_TRUE(centre->CompareTag("centerball"));
    // The landing ball lies between the other two: the centre at column 5 and the neighbour at
    // column 3 both touch it.
    Ball* landed = Place(kBlue, 6, 4);
    Ball* neighbour = Place(kRed, 6, 3);
    Sync();
    const Vector3 centreAt = centre->transform().localPosition();
    const Vector3 neighbourAt = neighbour->transform().localPosition();
    Ball::AnimTable table;
    landed->PlayHitAnim(landed->transform().position(), table);
    EXPECT_TRUE(centre->animStarted) << "the centre ball is entered into the spread";
    float farthest = 0;
    // The centre is checked after each frame, as a swing that returned would not show at the end.
    // For the neighbour the largest distance is kept, because it should be back by then.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(centre->transform().localPosition(), centreAt);
        farthest = std::max(farthest,
                            Vector3::Distance(neighbour->transform().localPosition(), neighbourAt));
    }
    EXPECT_GT(farthest, 0.1f) << "the neighbour swings out";
    EXPECT_EQ(neighbour->transform().localPosition(), neighbourAt) << "and comes back";
    EXPECT_FALSE(neighbour->animStarted);
}

}  // namespace
}  // namespace ark::test
