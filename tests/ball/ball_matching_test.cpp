// The group search, the group destruction's scores and pace, the destruction rules of one ball
// and the neighbour lists.
#include "round/wait_for_destroy_component.h"
#include "tests/round/round_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ark::test {
namespace {

// Checks how a shot ball finds its group and how destroyed balls vanish, score and count towards
// the target. Set-up builds a pet-rescue round with a target total of 99 and the state
// BlockedGame. The tests place balls, call checkNearestColor, destroyBallsArray or destroy on
// them, run frames by hand, and then read the static score, the round's counters and the balls
// themselves. A destroyed ball disappears while those frames run, so tests that ask about it
// afterwards hold a Handle instead of a plain pointer.
class BallMatchingTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        MakeRound(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(99);
        GameEvent::SetCurrent(GameState::BlockedGame);
    }
    /// Balls of `codes` at points `at` (relative to a spot in the middle of the field).
    std::vector<Handle<Ball>> Make(const std::vector<std::pair<int, Vector2>>& balls) {
        std::vector<Handle<Ball>> out;
        for (const auto& [code, at] : balls) out.emplace_back(PlaceAt(code, Vector3(at) + kSpot));
        Sync();
        return out;
    }
    static constexpr Vector3 kSpot{0, 0, 0};
};

TEST_F(BallMatchingTest, GroupSearchFindsTheGroupOfTheShotBall) {
    // The search lists entries, not distinct balls, so `listed` can exceed the number of balls,
    // while `destroyed` has one flag for each ball in the order of `balls`.
    struct Case {
        const char* name;
        std::vector<std::pair<int, Vector2>> balls;  // the first is the shot ball
        bool rainbow;
        int listed;                   // countOfPreparedToDestroy, repeats included
        std::vector<bool> destroyed;  // per ball
    };
    // Touching balls are 0.67 apart, also diagonally at (0.335, 0.58). In the power-up case the
    // last red, at (0.67, 1.16), is 0.67 from the fire ball but 1.16 from the cub and 1.34 from
    // the nearer red, so the fire ball is its one possible link and it stays. In the last rainbow
    // case the green at -2.0 is 1.33 from the green at -0.67, out of reach, which leaves four
    // entries.
    const Case cases[] = {
        {"one neighbour is no group",
         {{kBlue, {0, 0}}, {kBlue, {0.67f, 0}}},
         false,
         2,
         {false, false}},
        {"two touching neighbours: the second is listed twice",
         {{kBlue, {0, 0}}, {kBlue, {0.67f, 0}}, {kBlue, {0.335f, 0.58f}}},
         false,
         4,
         {true, true, true}},
        {"the flood reaches past the direct neighbours",
         {{kBlue, {0, 0}}, {kBlue, {0.67f, 0}}, {kBlue, {1.34f, 0}}},
         false,
         3,
         {true, true, true}},
        {"another colour breaks the chain",
         {{kBlue, {0, 0}}, {kRed, {0.67f, 0}}, {kBlue, {1.34f, 0}}},
         false,
         1,
         {false, false, false}},
        {"only plain balls and pets join; the flood does not pass a power-up",
         {{kRed, {0, 0}},
          {kRedCub, {0.67f, 0}},
          {kFireA, {0.335f, 0.58f}},
          {kRed, {1.34f, 0}},
          {kRed, {0.67f, 1.16f}}},
         false,
         3,
         {true, true, false, true, false}},
        {"a ball 0.95 away is no direct neighbour",
         {{kBlue, {0, 0}}, {kBlue, {0.95f, 0}}},
         false,
         1,
         {false, false}},
        {"... but joins through a member within 1.0 of it",
         {{kBlue, {0, 0}}, {kBlue, {0.95f, 0}}, {kBlue, {0.475f, 0.55f}}},
         false,
         3,
         {true, true, true}},
        {"a rainbow ball takes a lone ball of another colour",
         {{kBlue, {0, 0}}, {kRed, {0.67f, 0}}},
         true,
         2,
         {true, true}},
        {"a rainbow ball takes every single-colour group touching it",
         {{kBlue, {0, 0}},
          {kRed, {0.67f, 0}},
          {kRed, {1.34f, 0}},
          {kGreen, {-0.67f, 0}},
          {kGreen, {-2.0f, 0}}},
         true,
         4,
         {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Handle<Ball>> balls = Make(c.balls);
        if (c.rainbow) balls[0]->SetBoost(BoostType::ColorBallBoost);
        // Both counters start above zero so that a rise, a reset and no change can be told apart.
        // A match keeps 5 bounces and lifts the combo from 2 to 3; a miss gives 6 bounces and
        // combo 0.
        round->bounceCounter = 5;
        round->ComboCount(2);
        int calls = 0;
        balls[0]->checkNearestColor([&calls] { ++calls; });
        EXPECT_EQ(round->countOfPreparedToDestroy, c.listed);
        const bool matched =
            std::find(c.destroyed.begin(), c.destroyed.end(), true) != c.destroyed.end();
        EXPECT_EQ(calls, matched ? 0 : 1) << "without a group the callback runs at once";
        EXPECT_EQ(round->bounceCounter, matched ? 5 : 6);
        EXPECT_EQ(round->ComboCount(), matched ? 3 : 0);
        // After a match the callback comes when the destruction has finished, so frames must run
        // first. After a miss the condition already holds, and the next check shows that no second
        // call was made.
        RunUntil([&calls] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        for (size_t i = 0; i < balls.size(); ++i)
            EXPECT_EQ(Gone(balls[i]), c.destroyed[i]) << "ball " << i;
        // The next case uses the same spot, so balls left over here would join its groups.
        ClearBalls();
    }
}

// Points grow with a ball's place in the list: the first gets 20, the second 30 and the eleventh
// 120. The row is a straight chain, so the flood must walk its whole length to list the far end.
TEST_F(BallMatchingTest, GroupsPopOnePerPhysicsStepScoredByTheirPlace) {
    // A row of 11 along the field: the shot ball at its left end.
    std::vector<std::pair<int, Vector2>> row;
    for (int i = 0; i < 11; ++i) row.push_back({kBlue, {0.67f * static_cast<float>(i) - 3.3f, 0}});
    std::vector<Handle<Ball>> balls = Make(row);
    bool done = false;
    balls[0]->checkNearestColor([&done] { done = true; });
    for (int step = 1; step <= 11; ++step) {
        // One frame at a time, because the exact count after each step is the point: two balls
        // popping together or a step without a pop would both fail.
        Frames(1);
        const auto gone = std::count_if(balls.begin(), balls.end(), Gone);
        EXPECT_EQ(gone, step) << "one ball per physics step";
        if (step == 1) {
            EXPECT_TRUE(Gone(balls[0])) << "the shot ball pops first";
        }
    }
    RunUntil([&done] { return done; });
    // 2 + 3 + ... + 12 times the kind's 10 points.
    EXPECT_EQ(mainscript::Score(), 770);
}

TEST_F(BallMatchingTest, OverlappingDestructionsDestroyAndScoreABallOnce) {
    std::vector<Handle<Ball>> balls = Make({{kBlue, {-2, 0}}, {kBlue, {0, 0}}, {kBlue, {2, 0}}});
    // Both lists start at once and share balls[1]. The first step pops the head of each, balls[0]
    // and balls[1], so the first list finds its second entry already gone. Had the first list
    // scored the shared ball, it would have earned 30 as second in line, and the total would be
    // 80. The repeated balls[2] adds nothing.
    round->destroyBallsArray(mainscript::BallList{balls[0], balls[1]}, 0, false, false, nullptr);
    round->destroyBallsArray(mainscript::BallList{balls[1], balls[2], balls[2]}, 0, false, false,
                             nullptr);
    Frames(5);
    EXPECT_TRUE(std::all_of(balls.begin(), balls.end(), Gone));
    // The first list: 20; the second: 20 for the shared ball (it got there first) and 30.
    EXPECT_EQ(mainscript::Score(), 70);
}

TEST_F(BallMatchingTest, DestroyDecidesWhatHappensToOneBall) {
    // With a next kind set, a shell that is destroyed normally turns into that kind instead of
    // going away.
    settings->items[kApplyShell].appearBallAfterDestroyNum = kBlue;
    std::vector<ItemColor> raised;
    Ball::OnBallDestroy.Subscribe([&raised](ItemColor c) { raised.push_back(c); });
    struct Case {
        const char* name;
        int code;
        bool anyway;
        bool destroyed;
        int kindAfter;  // the kind the ball keeps or takes
        int points;
    };
    const Case cases[] = {
        {"a plain ball goes and scores", kRed, false, true, kRed, 30},
        {"a stone survives", kStone, false, false, kStone, 0},
        {"... unless destroyed anyway", kStone, true, true, kStone, 30},
        {"a shell with a next kind opens", kApplyShell, false, false, kBlue, 0},
        {"... unless destroyed anyway", kApplyShell, true, true, kApplyShell, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        // The score is static and adds up over the cases, so each one starts from zero.
        mainscript::score = 0;
        Ball* ball = PlaceAt(c.code, {0, 0, 0});
        // The points are this factor times the kind's 10, hence 30 in the table.
        ball->scoreCombo = 3;
        ball->gameObject().AddComponent<WaitForDestroyComponent>();
        int calls = 0;
        ball->destroy(c.anyway, {}, [&calls] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ball->Destroyed(), c.destroyed);
        EXPECT_EQ(ball->ItemKind, Kind(c.kindAfter));
        EXPECT_EQ(mainscript::Score(), c.points) << "popups are off: the score counts all the same";
        EXPECT_EQ(raised.size(), c.destroyed ? 1u : 0u);
        if (!c.destroyed) {
            // The wait component is counted only after a frame has passed, since removing a
            // component takes effect at the end of the frame.
            Frames(1);
            EXPECT_EQ(WaitForDestroyComponent::Count(), 0)
                << "a ball that survives is no longer waited for";
            // Survivors are now destroyed for good, so that both kinds of case reach the repeat
            // check below with one event raised.
            ball->destroy(true, {}, nullptr);
        }
        // Once started, a destruction is never repeated.
        ball->destroy(true, {}, [&calls] { ++calls; });
        // The count is still 1: a repeated call neither raises the event again nor runs its own
        // callback.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(raised.size(), 1u);
        Frames(1);
    }
}

TEST_F(BallMatchingTest, ARescuedPetFliesToTheIconAndCounts) {
    std::vector<ItemColor> raised;
    Ball::OnBallDestroy.Subscribe([&raised](ItemColor c) { raised.push_back(c); });
    Ball* pet = Place(kRedCub, 8, 5);
    ASSERT_TRUE(pet->isTarget);
    // The plain pointer is used only until frames run; after that the handle tells whether the pet
    // still exists.
    const Handle<Ball> handle = pet;
    pet->destroy();
    // The rescue counts as soon as destroy returns, not when the pet reaches the icon.
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
    EXPECT_TRUE(raised.empty()) << "a rescue is no burst";
    EXPECT_EQ(mainscript::Score(), 0);
    EXPECT_TRUE(pet->m_spriteRenderer->enabled()) << "visible while it flies";
    const Vector3 start = pet->transform().position();
    Frames(25);
    ASSERT_TRUE(handle);
    EXPECT_GT(handle->transform().position().y, start.y) << "on its way up to the icon";
    const int frames = RunUntil([&handle] { return !handle; });
    EXPECT_LT(frames, 60) << "gone about 0.72 s after it started";
}

TEST_F(BallMatchingTest, ATargetBallOfATopLevelLeavesAStar) {
    // Set-up has already made a pet-rescue round, so its field is cleared before a round of the
    // other type replaces it.
    ClearField();
    MakeRound(TargetType::Top);
    Ball* top = Place(kBlue, 0, 3);
    ASSERT_TRUE(top->isTarget);
    // Comparing with the count from before keeps the check right even if stars already exist. No
    // frame runs in between, so the star has to appear within destroy itself.
    const int before = CountNamed("TargetStar");
    top->destroy();
    EXPECT_EQ(CountNamed("TargetStar"), before + 1);
}

TEST_F(BallMatchingTest, NeighbourListsHoldAtMostEightOtherBalls) {
    Ball* middle = PlaceAt(kBlue, {0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.628 radians make one full turn, which spreads the ten balls evenly on a
        // circle of radius 0.3. That gives two more candidates than the list may hold.
        const float a = static_cast<float>(i) * 0.628f;
        PlaceAt(kRed, {0.3f * std::cos(a), 0.3f * std::sin(a), 0});
    }
    PlaceAt(kRed, {2, 0, 0});  // too far
    Sync();
    middle->connectNearBalls();
    EXPECT_EQ(middle->nearBalls.size(), 8u);
    EXPECT_FALSE(Ball::findInArray(middle->nearBalls, middle));
}

}  // namespace
}  // namespace ark::test
