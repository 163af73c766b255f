// Releasing the pointer launches the loaded ball only when every launch condition holds; a
// triple ball sends two side balls first, and only the main ball costs a move.
#include "platform/input.h"
#include "platform/ui_events.h"
#include "scenes/layers.h"
#include "support/shot_fixture.h"

#include <functional>
#include <string>

namespace ark::test {
namespace {

// Presses, holds and releases the pointer against a running round and checks whether a ball leaves
// the launcher and what that costs. A launch shows in four places that must agree: the ball's
// setTarget, the move limit, the game state and the number of OnThrew events. The refusal test
// spoils one condition at a time and then launches from the same aim as a control. The other tests
// follow a full move until a fresh ball is loaded, and a triple shot whose side balls fly without
// costing a move.
class LaunchTest : public ShotFixture {
  protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // Counts thrown balls, not moves: a triple shot raises it by 3 while the limit drops by 1.
        Ball::OnThrew.Subscribe([this] { ++throws; });
    }
    void TearDown() override {
        // The override sits in the shared EventSystem, so it is cleared here in case a test ended
        // before its own undo.
        EventSystem::SetPointerOverTest(nullptr);
        ShotFixture::TearDown();
    }
    int throws = 0;
};

TEST_F(LaunchTest, AReleaseLaunchesOnlyWhenEveryConditionHolds) {
    // A gap through both rows lets a line reach the top wall, off which it meets no ball.
    StartRound({"1 1 1 1 1 0 1 1 1 1 1", "2 2 2 2 0 0 2 2 2 2"});
    const Vector2 ball = BallAt(1, 2)->transform().position();
    const Vector2 gap = CellPosition(0, 5);
    const auto nothing = [] {};
    struct Case {
        std::string why;
        Vector2 aimAt, releaseAt;
        // arrange spoils a condition between aiming and releasing, and undo restores it before the
        // checks.
        std::function<void()> arrange, undo;
    };
    const Case refused[] = {
        {"released above the launch band",
         ball,
         {ball.x, scenes::kHighestLaunchHeight + 0.1f},
         nothing,
         nothing},
        {"released below the launch band",
         ball,
         {ball.x, scenes::kLowestLaunchHeight - 0.1f},
         nothing,
         nothing},
        {"launches are stopped", ball, ball, [] { mainscript::StopControl = true; },
         [] { mainscript::StopControl = false; }},
        {"a shot is still being resolved", ball, ball,
         [] { mainscript::Instance()->newBall2 = Find("Pot1"); },
         [] { mainscript::Instance()->newBall2.reset(); }},
        {"the field is busy", ball, ball, [] { GameEvent::SetCurrent(GameState::BlockedGame); },
         [] { GameEvent::SetCurrent(GameState::Playing); }},
        {"released over a menu", ball, ball,
         [] { EventSystem::SetPointerOverTest([](Vector2) { return true; }); },
         [] { EventSystem::SetPointerOverTest(nullptr); }},
        {"the line ends on no ball", gap, gap, nothing, nothing},
    };
    // One ball serves all the refused cases, so a launch that slipped through would show in the
    // checks of its case and in the throw count at the end.
    Ball* shot = Loaded();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        Hold(c.aimAt);
        // Runs after the aim has been taken, so a valid line already exists and the refusal must
        // come from the state at release.
        c.arrange();
        Release(c.releaseAt);
        // Undone before the checks because they expect the Playing state, which the busy case has
        // overwritten.
        c.undo();
        EXPECT_FALSE(shot->setTarget);
        EXPECT_EQ(LevelData::LimitAmount(), 20);
        EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    }
    EXPECT_EQ(throws, 0);

    // The control: the same aim with nothing spoiled does launch, so the refusals above were due
    // to their conditions.
    Hold(ball);
    Release(ball);
    EXPECT_TRUE(shot->setTarget);
    EXPECT_EQ(shot->targetBall.get(), BallAt(1, 2));
    EXPECT_EQ(LevelData::LimitAmount(), 19);
    EXPECT_EQ(GameEvent::Current(), GameState::BlockedGame);
    EXPECT_EQ(throws, 1);
    // Both fields hold the shot. A filled newBall2 is also what refuses the next release, as the
    // case of a shot still being resolved shows.
    EXPECT_EQ(Round().newBall.get(), &shot->gameObject());
    EXPECT_EQ(Round().newBall2.get(), &shot->gameObject());
}

TEST_F(LaunchTest, AScriptedTapShootsAndTheRoundHandsBackAFreshBall) {
    StartRound({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2"});
    Ball* first = Loaded();
    TapWorld(BallAt(1, 2)->transform().position());
    EXPECT_TRUE(first->setTarget);
    // The move ends: the ball snaps, the field settles, the spare ball is loaded.
    ASSERT_TRUE(RunUntil(
        [first = Handle<Ball>(first)] {
            return GameEvent::Current() == GameState::Playing && Loaded() &&
                   Loaded() != first.get();
        },
        600));
    EXPECT_FALSE(Round().newBall);
    EXPECT_EQ(LevelData::LimitAmount(), 19);
}

TEST_F(LaunchTest, ATripleBallSendsTwoSideBallsThatCostNoMove) {
    StartRound({"1 2 3 1 2 3 1 2 3 1 2", "2 3 1 2 3 1 2 3 1 2"});
    Ball* main = Loaded();
    main->SetPower(Powerups::TRIPLE);
    const Vector2 at = BallAt(1, 5)->transform().position();
    Hold(at);
    // Copied before the release so that the launch cannot change them. Entry 0 is the main ball's
    // target, and 1 and 2 belong to the side balls with those numbers.
    const Handle<Ball> aimed[3] = {Round().BallOnLine[0], Round().BallOnLine[1],
                                   Round().BallOnLine[2]};
    Release(at);

    EXPECT_EQ(throws, 3);
    EXPECT_EQ(LevelData::LimitAmount(), 19);
    std::vector<Ball*> sides;
    for (Ball* b : FindObjectsOfType<Ball>())
        if (b->setTarget && b != main) sides.push_back(b);
    ASSERT_EQ(sides.size(), 2u);
    for (Ball* side : sides) {
        SCOPED_TRACE(side->num);
        // Asserted because num indexes the array of aimed balls in the next line.
        ASSERT_TRUE(side->num == 1 || side->num == 2);
        EXPECT_EQ(side->targetBall, aimed[side->num]);
        EXPECT_EQ(side->PowerUp(), Powerups::TRIPLE);
        EXPECT_FALSE(side->newBall);
    }
    EXPECT_EQ(main->targetBall, aimed[0]);

    // Side balls land like the main ball but stay shot balls: layer 17, component on.
    const Handle<Ball> side = sides[0];
    // A side ball that vanished keeps the condition false, so the test fails on the timeout
    // instead of reading a destroyed ball.
    ASSERT_TRUE(RunUntil([&] { return side && side->square && !side->findMesh; }, 120));
    Frames(2);
    EXPECT_EQ(side->gameObject().layer(), GameLayers::NewBall);
    EXPECT_TRUE(side->enabled());
}

}  // namespace
}  // namespace ark::test
