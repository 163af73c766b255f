// The launcher cells: when the spare cell refills, how the launcher reloads after a shot, the
// reserve cell of the extra-swap booster, and the swap button.
#include "platform/engine.h"
#include "platform/transform.h"
#include "scenes/shot_scene.h"
#include "shooting/button_my.h"
#include "support/shot_fixture.h"

namespace ark::test {
namespace {

// Names the three cells around the launcher: the catapult that shoots, the spare cell that reloads
// it and the reserve cell that the booster adds. The tests follow balls between them through each
// cell's `busy`.
class LauncherTest : public ShotFixture {
  protected:
    static Square* Spare() { return Cell("boxSecond"); }
    static Square* Reserve() { return Cell("boxFirst"); }
    static Square* Catapult() { return Cell(Square::kCatapultName); }
    static Vector3 At(const Square* cell) { return cell->transform().position(); }
    // Destroys the held ball and also resets the cell's handle, so the cell reads as empty at
    // once, whenever the destruction itself takes effect. An empty cell is left as it is.
    static void Empty(Square* cell) {
        if (Ball* held = cell->Busy()) Destroy(&held->gameObject());
        cell->busy.reset();
    }
};

TEST_F(LauncherTest, TheSpareCellRefillsWhileMovesRemainForIt) {
    struct Case {
        GameState state;
        float moves;
        bool refilled;
    };
    // The ball in the launcher is the last one of a round in play; before the start and after
    // a win every move left gets a ball.
    const Case cases[] = {
        {GameState::Playing, 2, true},        {GameState::Playing, 1, false},
        {GameState::WaitForTarget2, 2, true}, {GameState::WaitForTarget2, 1, false},
        {GameState::BlockedGame, 5, false},   {GameState::PrePlayBanner, 1, true},
        {GameState::PrePlayBanner, 0, false}, {GameState::WinProccess, 1, true},
    };
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.state) << " with " << c.moves << " moves");
        // Emptied before each case, or the ball made in an earlier one would pass for a refill.
        Empty(Spare());
        GameEvent::SetCurrent(c.state);
        LevelData::LimitAmount(c.moves);
        Frames(1);
        Ball* made = Spare()->Busy();
        EXPECT_EQ(made != nullptr, c.refilled);
        if (made) {
            EXPECT_EQ(made->transform().position(), At(Spare()));
            EXPECT_TRUE(made->NotSorting);
            // The tests below see this flag turn true only when a ball has arrived in the
            // launcher, so a ball waiting in the spare cell must not have it yet.
            EXPECT_FALSE(made->newBall);
        }
    }
}

TEST_F(LauncherTest, AfterAShotTheLauncherReloadsFromTheSpareOnceTheMoveHasEnded) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    // Remembered before the shot, to prove that this very ball moves into the launcher and not a
    // new one.
    const Handle<Ball> spare = Spare()->Busy();
    ASSERT_TRUE(spare);
    TapWorld(BallAt(1, 8)->transform().position());
    Frames(2);
    // While the shot is resolved the launcher stays empty and the spare keeps its ball.
    EXPECT_EQ(Catapult()->Busy(), nullptr);
    EXPECT_EQ(Spare()->Busy(), spare.get());

    ASSERT_TRUE(RunUntil([] { return GameEvent::Current() == GameState::Playing; }, 600));
    // The reload takes two steps. After the first frame the launcher holds the old spare, and
    // after the second the spare cell has a different ball.
    Frames(1);
    EXPECT_EQ(Catapult()->Busy(), spare.get());
    EXPECT_EQ(Round().lauchingBall.get(), spare.get());
    EXPECT_FALSE(spare->newBall);  // still on its way
    Frames(1);
    ASSERT_NE(Spare()->Busy(), nullptr);
    EXPECT_NE(Spare()->Busy(), spare.get());

    // The cell owns the ball before the ball gets there: `busy` changes first, and newBall and the
    // exact position follow on arrival.
    ASSERT_TRUE(RunUntil([&] { return spare->newBall; }, 30));
    EXPECT_EQ(spare->transform().position(), At(Catapult()));
}

TEST_F(LauncherTest, TheExtraSwapBoosterFillsTheReserveCellToo) {
    // Set before the round starts, so the cells see the booster from their first frame.
    BoostVariables::ExtraSwitchBallsBoost = true;
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    Frames(5);
    EXPECT_NE(Loaded(), nullptr);
    ASSERT_NE(Spare()->Busy(), nullptr);
    ASSERT_NE(Reserve()->Busy(), nullptr);
    EXPECT_EQ(Spare()->Busy()->transform().position(), At(Spare()));
    EXPECT_EQ(Reserve()->Busy()->transform().position(), At(Reserve()));
    EXPECT_TRUE(Reserve()->enabledWheel);
    EXPECT_TRUE(Reserve()->transform().children().front()->gameObject().activeSelf());
}

TEST_F(LauncherTest, TheChangeButtonSwapsTheLauncherAndSpareBalls) {
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    const Handle<Ball> shot = Loaded();
    const Handle<Ball> spare = Spare()->Busy();
    ASSERT_TRUE(shot && spare);
    // Held for one frame instead of the default three. With the release frame only two frames
    // pass, so the checks below still catch the swap under way.
    TapWorld(scenes::kChangeButtonPosition, 1);

    EXPECT_EQ(Catapult()->Busy(), spare.get());
    EXPECT_EQ(Spare()->Busy(), shot.get());
    EXPECT_EQ(Round().lauchingBall.get(), spare.get());
    EXPECT_FALSE(shot->newBall);
    EXPECT_FALSE(spare->newBall);  // it cannot be shot before it has arrived
    // Stays set while the balls travel and makes further swaps wait; it clears by the time the
    // launcher ball has arrived.
    EXPECT_TRUE(Square::waitForAnim);
    EXPECT_FALSE(shot->setTarget);

    ASSERT_TRUE(RunUntil([&] { return spare->newBall; }, 30));
    EXPECT_FALSE(Square::waitForAnim);
    EXPECT_EQ(spare->transform().position(), At(Catapult()));
    Frames(2);
    EXPECT_EQ(shot->transform().position(), At(Spare()));
    EXPECT_EQ(Spare()->Busy(), shot.get());
    // A swap costs no move.
    EXPECT_EQ(LevelData::LimitAmount(), 20);
}

TEST_F(LauncherTest, TheSwapIsRefusedWithoutTwoPlainBallsOrDuringAnotherSwap) {
    struct Case {
        const char* why;
        void (*arrange)();
    };
    // Each function spoils one condition after the round has started, leaving the others as
    // StartRound made them.
    const Case cases[] = {
        {"the launcher ball carries a power-up", [] { Loaded()->SetPower(Powerups::FIRE); }},
        {"the spare cell is empty", [] { Empty(Spare()); }},
        {"a swap is running", [] { Square::waitForAnim = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
        Ball* shot = Loaded();
        c.arrange();
        // Read after `arrange`, so in the empty-cell case it is null and the cell must still be
        // empty after the press.
        Ball* spare = Spare()->Busy();
        // Called directly, and no frame runs before the checks, so the launcher ball must not have
        // left its place at all.
        ButtonMy::PressChange();
        EXPECT_EQ(Catapult()->Busy(), shot);
        EXPECT_EQ(Spare()->Busy(), spare);
        EXPECT_EQ(shot->transform().position(), At(Catapult()));
        // The flag is static and would outlive the test, blocking swaps in whatever runs next.
        Square::waitForAnim = false;
    }
}

}  // namespace
}  // namespace ark::test
