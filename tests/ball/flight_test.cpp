// A shot ball's flight, contact and snap: the speed band from the first step, the wall bounce
// that steers into the predicted ball, the stop at the first touch in the cell the marker
// shows, contacts with the target ball only, the snap rule, and a ball that finds no cell.
#include "ball/shot_landing.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "platform/physics.h"
#include "scenes/game_scene.h"
#include "scenes/layers.h"
#include "support/shot_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ark::test {
namespace {

// Drives real shots through a running round and checks where they fly, stop and come to rest. A
// launch sets setTarget; the first contact clears it and leaves the stop point in
// mainscript::lastBall. The snap then picks a cell, and the ball is at rest once it has a square
// and both findMesh and stopedBall are down. The tests follow that order, running frames between
// the stages, and hold balls through Handle where a ball may be destroyed on the way. The later
// tests cover balls that leave the grid instead: falls into pots, removal on a border and the
// throw after a win.
TEST(FlightSpeed, EveryPhysicsStepKeepsTheSpeedInItsBand) {
    struct Case {
        Vector2 in, out;
    };
    // The expected values put the band at 15 to 20 units per second. The last row has length 5, so
    // it is scaled by 15 / 5 = 3 from (-3, 4) to (-9, 12). The (16, 1) row is already within the
    // band at about 16.03, so only its y changes, to 1.7.
    const Case cases[] = {
        {{0, 0}, {0, 0}},       // at rest: left alone, no division by zero
        {{0, 12}, {0, 15}},     // too slow
        {{25, 0}, {20, 0}},     // too fast
        {{16, 1}, {16, 1.7f}},  // nearly flat upwards: lifted
        {{16, 0}, {16, 0}},     // flat: left alone
        {{16, -1}, {16, -1}},   // downwards: left alone
        {{-3, 4}, {-9, 12}},    // slow diagonal: scaled keeping its direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        const Vector2 out = Ball::ControlledVelocity(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f);
        EXPECT_NEAR(out.y, c.out.y, 1e-4f);
    }
}

// Adds to the shot fixture a way to wait for the snap and a neighbour test. A landing is checked
// by adjacency where the exact cell is not what the test is about.
class FlightTest : public ShotFixture {
  protected:
    /// Runs until the ball has been put into a cell (or is gone); the cell, or nullptr.
    Square* LandingCell(const Handle<Ball>& ball, int limit = 240) {
        // A square alone is not enough: both snap flags must be down too, or the ball could still
        // be choosing its cell. The result of RunUntil is dropped, so after a timeout the caller
        // gets whatever square the ball has then, often nullptr, and has to check it.
        RunUntil([&] { return !ball || (ball->square && !ball->findMesh && !ball->stopedBall); },
                 limit);
        return ball ? ball->square.get() : nullptr;
    }
    // The a != b test keeps a cell from counting as its own neighbour, whether or not the ring
    // lists its centre.
    static bool Adjacent(Square* a, Square* b) {
        const std::vector<Square*> ring = creatorBall::Instance->GetSquaresAround(a, 1);
        return a != b && std::find(ring.begin(), ring.end(), b) != ring.end();
    }
};

TEST_F(FlightTest, AWallBounceSteersTheBallIntoTheBallTheLinePredicted) {
    StartRound({"0 0 1 0 0 0 0 0 0 0 0"});
    Ball* target = BallAt(0, 2);
    const Vector2 q = target->transform().position();
    const Handle<Ball> shot = Loaded();
    // Aims at the target's mirror image behind the right wall. With the wall at x = 3 and the
    // target at x = -1, the image is at 2 * 3 + 1 = 7, and the straight line to it meets the wall
    // just where a bounced path to the target has to turn.
    TapWorld(OnLineAt({2 * scenes::kWallInnerX - q.x, q.y}, 0));
    ASSERT_TRUE(shot->setTarget);
    // The largest x of the flight proves the bounce. Without it, a ball that flew straight to the
    // target would pass the adjacency check below as well.
    float rightmost = 0;
    RunUntil(
        [&] {
            // Sampled before the flag is tested, so the frame in which the ball stops counts too.
            rightmost = std::max(rightmost, shot->transform().position().x);
            return !shot->setTarget;
        },
        120);
    EXPECT_GE(rightmost, scenes::kSideLimit);
    Square* cell = LandingCell(shot);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(Adjacent(target->square.get(), cell)) << cell->row << "," << cell->col;
    // Now a grid ball, it is found once by its neighbours (by its box, not its flight circle).
    Frames(1);
    EXPECT_EQ(shot->gameObject().layer(), GameLayers::Ball);
    target->connectNearBalls();
    // Exactly one: zero would mean the landed ball was missed, two that it was listed twice.
    EXPECT_EQ(std::count(target->nearBalls.begin(), target->nearBalls.end(), shot), 1);
}

TEST_F(FlightTest, AShotStopsWhereItFirstTouchesAndRestsInTheMarkedCell) {
    // The ball stops where its box first meets the box it stops on: touching, and a hundredth
    // back along its way not. Shots released through the pointer after three frames of aiming
    // (as a finger does) stop at the point the landing function predicted and rest in the cell
    // the marker showed.
    struct Case {
        const char* why;
        std::vector<std::string> level;
        // Kept as a function because it reads positions from the level, so it may only be called
        // after StartRound has built the level of its case.
        std::function<Vector2()> touch;  // released through the pointer; none: launched upwards
        bool bank;
    };
    const auto mirrored = [] {
        const Vector2 q = BallAt(0, 2)->transform().position();
        return OnLineAt({2 * scenes::kWallInnerX - q.x, q.y}, 0);
    };
    const Case cases[] = {
        {"straight",
         {"0 0 0 0 0 1 0 0 0 0 0"},
         [] { return OnLineAt(CellPosition(0, 5), 2); },
         false},
        {"off the right wall", {"0 0 1 0 0 0 0 0 0 0 0"}, mirrored, true},
        {"into the top wall", {"1 1 1 0 0 0 0 0 1 1 1"}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartRound(c.level);
        const Handle<Ball> shot = Loaded();
        const Vector2 size = shot->m_boxCollider2d->size();
        const Vector2 from = shot->transform().position();
        shot_landing::Prediction seen;
        // The top wall is what stops the ball launched without a target. The aimed cases replace
        // it with the box of the ball their line ends on.
        const Collider2D* stopper = Round().TopBorder->GetComponent<BoxCollider2D>();
        if (c.touch) {
            const Vector2 touch = c.touch();
            Hold(touch, 3);
            ASSERT_NE(Round().BallOnLine[0].get(), nullptr);
            EXPECT_EQ(Round().touchTheBorder[0], c.bank);
            stopper = Round().BallOnLine[0]->m_boxCollider2d.get();
            // Predicted before the release, while the ball still waits at the launcher and the aim
            // still stands.
            seen = shot_landing::Predict(Round(), *shot, touch);
            ASSERT_TRUE(seen.lands);
            Release(touch);
        } else {
            shot->StartBall(CellPosition(0, 5), nullptr, false, true);
        }
        ASSERT_TRUE(shot->setTarget);
        ASSERT_TRUE(RunUntil([&] { return !shot->setTarget; }, 120));
        // Read as soon as the flight ends, because the snap afterwards moves the ball from its
        // stop point into a cell.
        const Vector2 stop = mainscript::lastBall;
        // Start of the last straight leg, which gives the direction of arrival. In a path of
        // start, bounce and stop, index 3 - 2 = 1 is the bounce; the unaimed ball has one leg,
        // from the launcher.
        const Vector2 came = c.touch ? seen.path[seen.path.size() - 2] : from;
        EXPECT_TRUE(Physics2D::BoxTouches(stop, size, *stopper));
        // Boxes that still overlapped a hundredth back would mean the ball had sunk into the
        // stopper before it was halted.
        EXPECT_FALSE(
            Physics2D::BoxTouches(stop + (came - stop).normalized() * 0.01f, size, *stopper));
        Square* rest = LandingCell(shot);
        ASSERT_NE(rest, nullptr);
        // The unaimed launch made no prediction, so seen is still empty and there is nothing to
        // compare.
        if (!c.touch) continue;
        EXPECT_NEAR(stop.x, seen.stop.x, 1e-4f);
        EXPECT_NEAR(stop.y, seen.stop.y, 1e-4f);
        EXPECT_EQ(rest, seen.cell);
    }
}

TEST_F(FlightTest, TheFirstStepAlreadyFliesWithinTheSpeedBand) {
    StartRound({"0 0 0 0 0 1 0 0 0 0 0"});
    const Handle<Ball> shot = Loaded();
    const Vector2 touch = OnLineAt(CellPosition(0, 5), 2);
    Hold(touch, 3);
    Release(touch);
    ASSERT_TRUE(shot->setTarget);
    const Vector2 before = shot->transform().position();
    Frames(1);
    // One frame is a sixtieth of a second, so the distance times 60 is units per second. A speed
    // of 15 moves the ball 0.25 in the frame and 20 moves it about 0.33. Measuring from positions
    // checks the movement itself, not just the stored velocity.
    const float speed = Vector2::Distance(before, shot->transform().position()) * 60;
    EXPECT_GE(speed, Ball::kMinFlightSpeed - 0.01f);
    EXPECT_LE(speed, Ball::kMaxFlightSpeed + 0.01f);
}

TEST_F(FlightTest, AFlyingBallPassesEveryBallButItsTarget) {
    // The straight path from the launcher to the top ball crosses the lone ball below it.
    const std::vector<std::string> level = {"0 0 0 0 0 1 0 0 0 0 0", "0 0 0 0 0 0 0 0 0 0",
                                            "0 0 0 0 0 2 0 0 0 0 0"};
    // The same shot is fired twice and only the target ball differs, so the difference in landing
    // comes from that argument alone.
    for (const bool aimed : {true, false}) {
        SCOPED_TRACE(aimed ? "with a target ball" : "without one");
        StartRound(level);
        Ball* top = BallAt(0, 5);
        Ball* crossed = BallAt(2, 5);
        ASSERT_TRUE(top && crossed);
        const Handle<Ball> shot = Loaded();
        shot->StartBall(top->transform().position(), aimed ? top : nullptr, false, true);
        Square* cell = LandingCell(shot);
        ASSERT_NE(cell, nullptr);
        if (aimed) {
            EXPECT_TRUE(Adjacent(top->square.get(), cell)) << cell->row << "," << cell->col;
            // Stopping above the lower ball shows that the shot went through it. Without a target,
            // the check below expects the stop under that ball, the first one on the path.
            EXPECT_GT(mainscript::lastBall.y, crossed->transform().position().y);
        } else {
            EXPECT_TRUE(Adjacent(crossed->square.get(), cell)) << cell->row << "," << cell->col;
            EXPECT_LT(mainscript::lastBall.y, crossed->transform().position().y);
        }
    }
}

TEST_F(FlightTest, TheSnapTakesTheHighestFreeCellAndTiesGoToTheLaterCandidate) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1"});
    creatorBall* creator = creatorBall::Instance.get();
    const auto cell = [creator](int r, int c) { return creator->GetSquare(r, c); };
    struct Case {
        const char* why;
        // Offered to SetMesh in this order, and the order matters: between cells of equal height
        // the later one wins.
        std::vector<Square*> candidates;
        Square* chosen;
    };
    const Case cases[] = {
        {"same height, left first", {cell(3, 2), cell(3, 3)}, cell(3, 3)},
        {"same height, right first", {cell(3, 3), cell(3, 2)}, cell(3, 2)},
        {"lower first", {cell(4, 2), cell(3, 2)}, cell(3, 2)},
        {"higher first", {cell(3, 2), cell(4, 2)}, cell(3, 2)},
        {"a taken cell is never chosen", {cell(0, 5), cell(3, 2)}, cell(3, 2)},
        {"only taken cells", {cell(0, 5), cell(0, 6)}, nullptr},
    };
    Ball* ball = Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Puts the ball back into the searching state, since a case that found a cell has set the
        // position and flipped both flags.
        ball->meshPos = Ball::kNoMeshPos;
        ball->findMesh = true;
        ball->stopedBall = false;
        Square* held = nullptr;
        // Each call gets the cell held so far and returns the one to hold next. For "lower first",
        // cell (4, 2) is held and then gives way to (3, 2), as rows count downwards from the top.
        // For "higher first", (3, 2) is held and stays.
        for (Square* candidate : c.candidates)
            held = ball->SetMesh(candidate->boxCollider.get(), held);
        EXPECT_EQ(held, c.chosen);
        // With only taken cells the search stays open: findMesh remains up and stopedBall down.
        EXPECT_EQ(ball->findMesh, c.chosen == nullptr);
        EXPECT_EQ(ball->stopedBall, c.chosen != nullptr);
        if (c.chosen) {
            EXPECT_EQ(Vector2(ball->meshPos), Vector2(c.chosen->transform().position()));
        }
    }
    // Leaves the loaded ball with no half-done snap before the round goes on or is torn down.
    ball->meshPos = Ball::kNoMeshPos;
    ball->findMesh = ball->stopedBall = false;
}

TEST_F(FlightTest, AStoppedBallBetweenTwoFreeCellsTakesTheFartherOne) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1"});
    creatorBall* creator = creatorBall::Instance.get();
    Square* nearer = creator->GetSquare(3, 2);
    Square* farther = creator->GetSquare(3, 3);
    creator->EnableGridCollidersAroundSquare(nearer);
    const Vector2 mid =
        (Vector2(nearer->transform().position()) + Vector2(farther->transform().position())) / 2;
    const Handle<Ball> ball = Loaded();
    // A proper launch and one frame come first, so that StopBall below acts on a ball in flight.
    ball->StartBall(BallAt(0, 5)->transform().position(), BallAt(0, 5), false, true);
    Frames(1);
    // Stopped just nearer the left cell than the right one.
    ball->transform().SetPosition(mid - Vector2{0.03f, 0});
    ball->StopBall(true, nullptr);
    EXPECT_EQ(LandingCell(ball, 10), farther);
    EXPECT_EQ(farther->Busy(), ball.get());
    EXPECT_EQ(Vector2(ball->transform().position()), Vector2(farther->transform().position()));
}

TEST_F(FlightTest, ABallThatFindsNoCellIsGivenUpAndTheMoveStillEnds) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1"});
    const Handle<Ball> ball = Loaded();
    ball->StartBall(BallAt(0, 5)->transform().position(), BallAt(0, 5), false, true);
    ASSERT_EQ(GameEvent::Current(), GameState::BlockedGame);
    Frames(1);
    // Stopped high above the top row, where no cell lies within reach.
    ball->transform().SetPosition({0, scenes::kTopBorderHeight + 2.5f, 0});
    ball->StopBall(true, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !ball; }, 30));
    // The move has to finish even though nothing was placed: play resumes and another ball is
    // loaded.
    ASSERT_TRUE(
        RunUntil([] { return GameEvent::Current() == GameState::Playing && Loaded(); }, 300));
    EXPECT_FALSE(Round().newBall);
    // The launch is still paid for, taking the limit from 20 to 19.
    EXPECT_EQ(LevelData::LimitAmount(), 19);
}

TEST_F(FlightTest, ABallThatReachesTheTopWallStopsAndTakesATopRowCell) {
    StartRound({"1 1 1 0 0 0 0 0 1 1 1"});
    const Handle<Ball> shot = Loaded();
    const Vector2 up = CellPosition(0, 5);
    // The path leads to the gap in the top row and no target ball is given, so the wall is what
    // ends the flight.
    shot->StartBall(up, nullptr, false, true);
    Square* cell = LandingCell(shot);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->row, 0);
    // It stopped where its box first met the wall's, not inside the wall.
    const float wallFoot =
        Round().TopBorder->transform().position().y - scenes::kTopBorderSize.y / 2;
    // The tolerance is far smaller than a frame of flight, which covers at least 0.25, so a ball
    // halted only at the end of its frame would usually miss it.
    EXPECT_NEAR(mainscript::lastBall.y + 0.325f, wallFoot, 0.03f);
}

TEST_F(FlightTest, AFallingBallIsCaughtByAPotAndScores) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    const Handle<Ball> loose = BallAt(1, 3);
    const int before = mainscript::score;
    loose->StartFall();
    EXPECT_TRUE(loose->falling);
    EXPECT_EQ(loose->gameObject().layer(), GameLayers::Falling);
    // The cell is free as soon as the fall starts, while the ball itself still exists.
    EXPECT_EQ(BallAt(1, 3), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !loose; }, 180));
    EXPECT_EQ(mainscript::score, before + 10);
}

TEST_F(FlightTest, ABallFallingNearASideWallStaysInsideAndIsCaught) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    // The edge balls, each pushed towards its wall as hard as a fall's random push can.
    const std::pair<int, float> edges[] = {{0, -2.0f}, {9, 2.0f}};
    for (const auto& [col, push] : edges) {
        SCOPED_TRACE(col);
        const Handle<Ball> loose = BallAt(1, col);
        ASSERT_TRUE(loose);
        const int before = mainscript::score;
        loose->StartFall();
        // Set after StartFall so that it replaces the random push and the test runs the same way
        // each time.
        loose->rb->SetVelocity({push, 0});
        float widest = 0;
        RunUntil(
            [&] {
                // The ball may be destroyed in the very frame that is being sampled, so the handle
                // is tested before it is used.
                if (loose) widest = std::max(widest, std::abs(loose->transform().position().x));
                return !loose;
            },
            240);
        EXPECT_FALSE(loose) << "the ball was never caught";
        EXPECT_LE(widest, scenes::kWallInnerX);
        EXPECT_EQ(mainscript::score, before + 10);
    }
}

TEST_F(FlightTest, AGridBallOnABorderIsRemoved) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    Ball* onBorder = BallAt(1, 3);
    Ball* inPlace = BallAt(1, 4);
    onBorder->transform().SetPosition({0, scenes::kGameOverBorderHeight, 0});
    // Physics has to learn the new position first, or the border check would still see the ball in
    // its old place.
    Physics2D::SyncTransforms();
    onBorder->CheckBallCrossedBorder();
    inPlace->CheckBallCrossedBorder();
    // Read before another frame runs, so the plain pointers can still be asked for their state.
    EXPECT_TRUE(onBorder->Destroyed());
    EXPECT_FALSE(inPlace->Destroyed());
}

TEST_F(FlightTest, ALeftoverBallThrownUpAfterAWinFliesAndGoesWithItsPoints) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1"});
    const Handle<Ball> thrown = Cell("boxSecond")->Busy();
    ASSERT_TRUE(thrown);
    // Frees the cell first, so the thrown ball no longer belongs to it.
    Cell("boxSecond")->busy.reset();
    const float startY = thrown->transform().position().y;
    const int before = mainscript::score;
    thrown->PushBallAFterWin();
    Frames(10);
    ASSERT_TRUE(thrown);
    // Ten frames at 15 units per second cover 2.5 units, so a rise of 1 leaves room for a slanted
    // throw.
    EXPECT_GT(thrown->transform().position().y, startY + 1);
    const float speed = thrown->rb->velocity().magnitude();
    EXPECT_GE(speed, Ball::kMinFlightSpeed - 1e-3f);
    EXPECT_LE(speed, Ball::kMaxFlightSpeed + 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !thrown; }, 40));
    EXPECT_EQ(mainscript::score, before + 10);
}

}  // namespace
}  // namespace ark::test
