// The aiming line in the round scene: what it predicts for a straight shot, for a bounce off
// either wall, through the game-over border, and for the three lines of a triple ball (of which
// it draws the main ball's); the landing marker it shows, and the dimmed line of an aim that
// will not shoot.
#include "ball/shot_landing.h"
#include "grid/creator_ball.h"
#include "items/level_editor_base.h"
#include "platform/line_renderer.h"
#include "platform/sprite_renderer.h"
#include "scenes/game_scene.h"
#include "shooting/landing_marker.h"
#include "support/shot_fixture.h"

#include <cmath>

namespace ark::test {
namespace {

/// Half the side of a resting ball's box.
constexpr float kHalfBox = 0.325f;
/// The inner faces of the side walls.
constexpr float kWall = scenes::kWallInnerX;

class AimingLineTest : public ShotFixture {
  protected:
    static LineRenderer* StraightLine() { return Find("AimLine")->GetComponent<LineRenderer>(); }
    static LineRenderer* BounceLine() { return Find("AimBounce")->GetComponent<LineRenderer>(); }
    static LandingMarker* Marker() {
        return Find(LandingMarker::kName)->GetComponent<LandingMarker>();
    }

    /// The signed angle from u to v in degrees, counter-clockwise positive.
    static float TurnDegrees(Vector2 u, Vector2 v) {
        return std::atan2(u.x * v.y - u.y * v.x, Vector2::Dot(u, v)) * kRad2Deg;
    }
};

TEST_F(AimingLineTest, AStraightLineEndsOnTheFirstBallBehindTheGameOverBorder) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    Ball* target = BallAt(1, 4);
    const Vector2 at = target->transform().position();
    Hold(at);

    EXPECT_EQ(Round().BallOnLine[0].get(), target);
    EXPECT_FALSE(Round().touchTheBorder[0]);
    // The line starts at the launcher and stops on the ball's box: it crossed the game-over
    // border and the rounded-level border below the field without stopping there.
    LineRenderer* line = StraightLine();
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(Vector2(line->GetPosition(0)), Launcher());
    const Vector2 contact = line->GetPosition(1);
    EXPECT_NEAR(contact.y, at.y - kHalfBox, 0.01f);
    EXPECT_NEAR(contact.x, OnLineAt(at, contact.y).x, 0.01f);
    EXPECT_GT(contact.y, scenes::kGameOverBorderHeight);
    // The line takes the colour of the launcher ball.
    EXPECT_EQ(line->endColor, *DrawLine::LineColor(Loaded()->ItemKind->color));

    // A touch below the launch band, where a release launches nothing, hides the line rather
    // than leave it frozen on the last aim; the results stay as they were.
    Input::FeedPointerMove(ToScreen({2, scenes::kLowestLaunchHeight - 0.5f}));
    Frames(1);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(Marker()->shown());
    EXPECT_EQ(Round().BallOnLine[0].get(), target);
    Input::FeedPointerMove(ToScreen(at));
    Frames(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(Vector2(line->GetPosition(1)), contact);

    Release(at);
    EXPECT_FALSE(line->enabled());
}

TEST_F(AimingLineTest, ARightWallBounceEndsOnTheBallOnTheMirroredPath) {
    StartRound({"0 0 1 0 0 0 0 0 0 0 0"});
    Ball* target = BallAt(0, 2);
    ASSERT_NE(target, nullptr);
    // Aim at the target's mirror image behind the right wall.
    const Vector2 q = target->transform().position();
    const Vector2 touch = OnLineAt({2 * kWall - q.x, q.y}, 0);
    Hold(touch);

    EXPECT_EQ(Round().BallOnLine[0].get(), target);
    EXPECT_TRUE(Round().touchTheBorder[0]);
    const Vector2 p = Round().collidingPoints[0];
    EXPECT_NEAR(p.x, kWall, 0.01f);
    EXPECT_NEAR(p.y, OnLineAt(touch, p.y).y, 0.01f);
    EXPECT_NEAR(OnLineAt(touch, p.y).x, kWall, 0.01f);
    // The straight line ends at the wall, the bounce line runs from there to the ball.
    EXPECT_EQ(Vector2(StraightLine()->GetPosition(1)), p);
    ASSERT_TRUE(BounceLine()->enabled());
    EXPECT_EQ(Vector2(BounceLine()->GetPosition(0)), p);
    EXPECT_EQ(Vector2(BounceLine()->GetPosition(1)), q);
}

TEST_F(AimingLineTest, AWallBounceWithNothingBehindPointsTheReflectionOnly) {
    // The left wall's reflection is the mirror image turned 10 degrees further clockwise; the
    // right wall's is the mirror image.
    struct Case {
        float touchX;
        float turn;  // counter-clockwise degrees from the mirror direction
    };
    const Case cases[] = {{3.5f, 0}, {-3.5f, -10}};
    StartRound({"0 0 0 0 0 1 0 0 0 0 0"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchX);
        const Vector2 touch{c.touchX, -1.5f};
        Hold(touch);
        EXPECT_EQ(Round().BallOnLine[0].get(), nullptr);
        EXPECT_FALSE(Round().touchTheBorder[0]);
        const Vector2 p = Round().collidingPoints[0];
        EXPECT_NEAR(std::fabs(p.x), kWall, 0.01f);
        const Vector2 in = (p - Launcher()).normalized();
        EXPECT_NEAR(TurnDegrees({-in.x, in.y}, DrawLine::waypoints[2]), c.turn, 0.05f);
        Release(touch);
    }
}

TEST_F(AimingLineTest, ATripleBallAimsTwoSideLinesBesideTheTouch) {
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    Ball* middle = BallAt(0, 5);
    const Vector2 at = middle->transform().position();
    Loaded()->SetPower(Powerups::TRIPLE);
    Hold(at);

    // Each side line runs from the launcher towards a point 1.5 beside the touch and ends on
    // the ball whose box it enters first.
    const auto expected = [&](float shift) {
        const float x = OnLineAt(at + Vector2{shift, 0}, at.y - kHalfBox).x;
        const Vector2 first = CellPosition(0, 0);
        return BallAt(0, static_cast<int>(std::lround((x - first.x) / 0.67f)));
    };
    EXPECT_EQ(Round().BallOnLine[0].get(), middle);
    EXPECT_EQ(Round().BallOnLine[1].get(), expected(DrawLine::kTripleSpread));
    EXPECT_EQ(Round().BallOnLine[2].get(), expected(-DrawLine::kTripleSpread));
    EXPECT_NE(Round().BallOnLine[1].get(), middle);
    EXPECT_NE(Round().BallOnLine[2].get(), middle);
    // One line is drawn: the main ball's, towards the touch and onto the middle ball.
    const Vector2 end = StraightLine()->GetPosition(1);
    EXPECT_NEAR(end.y, at.y - kHalfBox, 0.01f);
    EXPECT_NEAR(end.x, OnLineAt(at, end.y).x, 0.01f);
}

TEST_F(AimingLineTest, TheMarkerShowsTheRestingCellAndALineToNothingIsDimmed) {
    const std::vector<std::string> level = {"0 0 1 0 0 0 0 0 0 0 0"};
    StartRound(level);
    const Vector2 q = BallAt(0, 2)->transform().position();
    struct Case {
        const char* why;
        Vector2 touch;
        bool shoots;
    };
    const Case cases[] = {
        {"straight at the ball", OnLineAt(q, 2), true},
        {"off the right wall into the ball", OnLineAt({2 * kWall - q.x, q.y}, 0), true},
        {"off the left wall into nothing", {-3.5f, -1.5f}, false},
        {"above the launch band", OnLineAt(q, scenes::kHighestLaunchHeight + 0.2f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartRound(level);
        Hold(c.touch);
        const shot_landing::Prediction seen = shot_landing::Predict(Round(), *Loaded(), c.touch);
        EXPECT_EQ(seen.shoots, c.shoots);
        LandingMarker* marker = Marker();
        EXPECT_EQ(marker->shown(), c.shoots);
        EXPECT_EQ(marker->dimmed(), !c.shoots);
        EXPECT_FLOAT_EQ(StraightLine()->endColor.a, c.shoots ? 1 : LandingMarker::kDimAlpha);
        if (c.shoots) {
            ASSERT_NE(seen.cell, nullptr);
            EXPECT_EQ(marker->markedCell(), seen.cell);
            EXPECT_EQ(Vector2(marker->transform().position()),
                      Vector2(seen.cell->transform().position()));
            EXPECT_EQ(marker->GetComponent<SpriteRenderer>()->sprite(),
                      Loaded()->m_spriteRenderer->sprite());
        }
        Release(c.touch);
        EXPECT_FALSE(marker->shown());
    }
}

TEST_F(AimingLineTest, ASweepOfAimsPredictsThroughTheCacheWhatEachAimPredictsAlone) {
    // Straight shots at the same ball share one flight; bank shots, shots that launch nothing
    // and those above the launch band do not.
    StartRound({"1 2 3 1 2 3 1 2 3 1 2", "2 3 1 0 0 0 3 1 2 3", "0 0 0 0 1 2 0 0 0 0 0"});
    DrawLine* aim = Find("AimLine")->GetComponent<DrawLine>();
    shot_landing::PredictionCache cache;
    int straight = 0, banked = 0;
    for (int i = 0; i < 120; ++i) {
        // Across the field from the launcher, at the screen's edge for shallow aims; every
        // tenth above the launch band.
        const float turn = (8 + 164 * static_cast<float>(i) / 119) * kDeg2Rad;
        const Vector2 dir{std::cos(turn), std::sin(turn)};
        const float height = i % 10 == 0 ? scenes::kHighestLaunchHeight + 0.5f : 1.0f;
        Vector2 touch = Launcher() + dir * ((height - Launcher().y) / dir.y);
        if (std::fabs(touch.x) > kWall - 0.1f)
            touch =
                Launcher() + dir * ((std::copysign(kWall - 0.1f, dir.x) - Launcher().x) / dir.x);
        Round().BallOnLine[0].reset();
        Round().reverseMesh[0].reset();
        Round().touchTheBorder[0] = false;
        Input::MovePointerNow(ToScreen(touch));
        aim->Draw(DrawLine::waypoints, 0);
        SCOPED_TRACE(testing::Message() << "aim " << i);
        const shot_landing::Prediction alone = shot_landing::Predict(Round(), *Loaded(), touch);
        const shot_landing::Prediction& cached = cache.Predict(Round(), *Loaded(), touch);
        EXPECT_EQ(cached.shoots, alone.shoots);
        EXPECT_EQ(cached.lands, alone.lands);
        EXPECT_EQ(cached.stop, alone.stop);
        EXPECT_EQ(cached.cell, alone.cell);
        EXPECT_EQ(cached.hit, alone.hit);
        EXPECT_EQ(cached.path, alone.path);
        if (alone.shoots) ++(Round().touchTheBorder[0] ? banked : straight);
    }
    EXPECT_GT(straight, 20);
    EXPECT_GT(banked, 5);
}

TEST_F(AimingLineTest, TheMarkerCanBeSwitchedOffInTheSettings) {
    StartRound({"0 0 0 0 0 1 0 0 0 0 0"});
    LevelEditorBase::THIS->showLandingMarker = false;
    Hold(OnLineAt(CellPosition(0, 5), 2));
    EXPECT_NE(Round().BallOnLine[0].get(), nullptr);
    EXPECT_FALSE(Marker()->shown());
    LevelEditorBase::THIS->showLandingMarker = true;
    Frames(1);
    EXPECT_TRUE(Marker()->shown());
}

TEST_F(AimingLineTest, TheReverseCellIsTheFirstEmptyCellOnTheWayBack) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "0 0 0 0 0 0 0 0 0 0"});
    creatorBall* creator = creatorBall::Instance.get();
    Square* taken = creator->GetSquare(0, 5);
    creator->EnableGridCollidersAroundSquare(taken);
    DrawLine* aim = Find("AimLine")->GetComponent<DrawLine>();
    // From just under the top wall back to the launcher: the taken top-row cell first, then
    // the empty cell of row 1 below it.
    const Vector2 from{taken->transform().position().x, scenes::kTopBorderHeight - 0.1f};
    aim->GetReversSquare(from, Launcher(), 0);
    Square* found = Round().reverseMesh[0].get();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->row, 1);
    EXPECT_EQ(found->Busy(), nullptr);
    // Cells whose colliders are off are not seen: none is left on the way back.
    creator->OffGridColliders();
    aim->GetReversSquare(from, Launcher(), 0);
    EXPECT_EQ(Round().reverseMesh[0].get(), nullptr);
}

}  // namespace
}  // namespace ark::test
