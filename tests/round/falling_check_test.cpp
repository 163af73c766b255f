// The falling check that ends every move: what is held by the top or by the centre ball stays,
// whatever is cut loose falls in one step, and the move is handed back to the player.
#include "ball/bouncer.h"
#include "round/wait_for_destroy_component.h"
#include "tests/round/round_fixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ark::test {
namespace {

class FallingCheckTest : public RoundFixture {
  protected:
    // Puts the round where a shot leaves it: input blocked and both ball references set, so a test
    // can see when each one is cleared.
    void StartMove(Ball* shot) {
        GameEvent::SetCurrent(GameState::BlockedGame);
        round->newBall = &shot->gameObject();
        round->newBall2 = &shot->gameObject();
    }
    /// Runs the falling check and records, per ball, the frame in which it began to fall.
    std::map<const Ball*, int> RunFallingCheck(const std::vector<Handle<Ball>>& watched) {
        // Runs the check for 120 frames, 2 s at 60 frames a second. Each ball is looked at before
        // the frame is stepped, so a recorded 36 means that 36 frames had passed since the start.
        // Only the first sighting is kept.
        round->StartCoroutine(round->SeekAndDestroyAloneBall());
        std::map<const Ball*, int> fellAt;
        for (int frame = 0; frame < 120; ++frame) {
            for (const Handle<Ball>& ball : watched)
                if (Falls(ball) && !fellAt.count(ball.get())) fellAt[ball.get()] = frame;
            Frames(1);
        }
        // The keys are plain pointers that serve as identities; a ball may be gone by now, so look
        // them up but don't dereference them.
        return fellAt;
    }
};

TEST_F(FallingCheckTest, ACutClusterFallsInOneStepAndTheMoveEnds) {
    MakeRound(TargetType::RescuePets);
    // A zig-zag hanging from the top row; the link at row 1 goes, the four below it hang on
    // nothing. A second column hangs from the top all the time.
    Ball* top = Place(kBlue, 0, 5);
    Ball* link = Place(kRed, 1, 5);
    std::vector<Handle<Ball>> cluster = {Place(kBlue, 2, 5), Place(kGreen, 3, 5),
                                         Place(kBlue, 4, 5), Place(kRed, 4, 6)};
    // The top ball was the link's support, not its dependant, so it must stay when the link goes.
    std::vector<Handle<Ball>> held = {top, Place(kGreen, 0, 8), Place(kGreen, 1, 8),
                                      Place(kRed, 2, 8)};
    StartMove(link);
    link->destroy();
    // One frame for the link's removal to take effect before the check looks at what is still
    // connected.
    Frames(1);

    std::vector<Handle<Ball>> watched = cluster;
    watched.insert(watched.end(), held.begin(), held.end());
    const std::map<const Ball*, int> fellAt = RunFallingCheck(watched);
    for (const Handle<Ball>& ball : held) EXPECT_FALSE(fellAt.count(ball.get()));
    // Together with the loop above, which rules out the held balls, equal sizes mean that every
    // ball of the cluster fell.
    ASSERT_EQ(fellAt.size(), cluster.size());
    const int first = fellAt.begin()->second;
    for (const auto& [ball, frame] : fellAt) EXPECT_EQ(frame, first) << "the cluster falls at once";
    EXPECT_GE(first, 36) << "the check waits 0.6 s first";
    // A ball that fell is either still listed as being destroyed or already gone, which empties
    // its handle.
    for (const Handle<Ball>& ball : cluster)
        EXPECT_TRUE(Ball::findInArray(round->destroyingBalls, ball.get()) || !ball);

    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    EXPECT_FALSE(round->newBall);
    EXPECT_FALSE(round->newBall2);
}

TEST_F(FallingCheckTest, OnARoundedLevelTheCentreBallHoldsWhatTouchesIt) {
    MakeRound(TargetType::Round);
    Ball* centre = Place(kCentre, 10, 5);
    ASSERT_TRUE(centre->CompareTag("centerball"));
    // The balls in row 8 lie two rows from the centre ball, so they are held through the one at
    // 9,5, not by touching the centre themselves.
    std::vector<Handle<Ball>> held = {Place(kBlue, 9, 5), Place(kRed, 8, 5), Place(kRed, 8, 4)};
    std::vector<Handle<Ball>> loose = {Place(kGreen, 13, 1), Place(kBlue, 12, 1)};
    Ball* shot = Place(kBlue, 11, 5);
    StartMove(shot);
    std::vector<Handle<Ball>> watched = held;
    watched.insert(watched.end(), loose.begin(), loose.end());
    watched.emplace_back(shot);
    const std::map<const Ball*, int> fellAt = RunFallingCheck(watched);
    for (const Handle<Ball>& ball : loose) EXPECT_TRUE(fellAt.count(ball.get()));
    for (const Handle<Ball>& ball : held) EXPECT_FALSE(fellAt.count(ball.get()));
    EXPECT_FALSE(fellAt.count(shot)) << "the shot ball touches the centre ball";
}

TEST_F(FallingCheckTest, ABallWithSevenNeighboursNeverStartsASearch) {
    MakeRound(TargetType::RescuePets);
    struct Case {
        const char* name;
        bool withLooseBall;
        bool pileFalls;
    };
    const Case cases[] = {
        {"a pile where every ball has 7 or more neighbours is never searched", false, false},
        {"... but falls with a loose ball whose search walks into it", true, true},
    };
    const Vector3 at{0, -1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Handle<Ball>> pile;
        // Seven blue balls 0.1 apart, from 0.3 below to 0.3 above the middle, and one red ball
        // beside them make eight, so each has the seven others as neighbours.
        for (int i = -3; i <= 3; ++i)
            pile.emplace_back(PlaceAt(kBlue, at + Vector3{0, 0.1f * static_cast<float>(i), 0}));
        pile.emplace_back(PlaceAt(kRed, at + Vector3{0.2f, 0, 0}));
        std::vector<Handle<Ball>> watched = pile;
        // This ball lies 0.8 from the red one and 1.0 from the nearest blue one: close enough for
        // its search to reach the pile, while its own neighbours are few enough for a search to
        // start.
        if (c.withLooseBall) watched.emplace_back(PlaceAt(kGreen, at + Vector3{1.0f, 0, 0}));
        Ball* shot = Place(kBlue, 0, 1);
        StartMove(shot);
        const std::map<const Ball*, int> fellAt = RunFallingCheck(watched);
        for (const Handle<Ball>& ball : pile) {
            EXPECT_GT(ball->nearBalls.size(), 6u);
            EXPECT_EQ(fellAt.count(ball.get()) == 1, c.pileFalls);
        }
        // The next case piles its balls on the same spot; leftovers would change the neighbour
        // counts.
        ClearBalls();
    }
}

TEST_F(FallingCheckTest, AShotThatMatchesNothingStillEndsItsMove) {
    MakeRound(TargetType::RescuePets);
    Ball* shot = Place(kBlue, 0, 4);
    Place(kRed, 0, 5);
    StartMove(shot);
    round->checkBall = &shot->gameObject();
    // Checked without stepping a frame: the call itself clears checkBall and newBall2, while the
    // state returns to Playing only after the delayed check.
    shot->DestroyMatchColors();
    EXPECT_FALSE(round->checkBall);
    EXPECT_FALSE(round->newBall2) << "the player may aim again at once";
    const int frames = RunUntil([] { return GameEvent::Current() == GameState::Playing; });
    // The 0.6 s wait is 36 frames; the upper bound leaves less than 0.4 s for the rest of the
    // check.
    EXPECT_GE(frames, 36);
    EXPECT_LT(frames, 60);
    EXPECT_FALSE(round->newBall);
    EXPECT_FALSE(Gone(shot));
}

TEST_F(FallingCheckTest, TheMoveWaitsForEverythingThatIsStillToGo) {
    MakeRound(TargetType::RescuePets);
    Ball* shot = Place(kBlue, 0, 4);
    StartMove(shot);
    GameObject* effect = GameObject::Create("effect");
    effect->AddComponent<WaitForDestroyComponent>();
    round->StartCoroutine(round->SeekAndDestroyAloneBall());
    // Two seconds is far beyond the 0.6 s wait, so a move still blocked here is blocked by the
    // effect and not by the delay.
    Frames(120);
    EXPECT_EQ(GameEvent::Current(), GameState::BlockedGame) << "an effect is still to go";
    EXPECT_TRUE(round->newBall);
    Destroy(effect);
    Frames(3);
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    EXPECT_FALSE(round->newBall);
}

TEST_F(FallingCheckTest, AFallingStoneKeepsTheFieldBusyAndAStoneInPlaceDoesNot) {
    MakeRound(TargetType::RescuePets);
    Place(kBlue, 0, 8);  // something left to aim at
    Place(kBlue, 0, 4);
    Ball* link = Place(kRed, 1, 4);
    const Handle<Ball> falling = Place(kStone, 2, 4);
    const Handle<Ball> resting = Place(kStone, 1, 8);
    // With no moves left, the round can end as soon as nothing keeps the field busy.
    LevelData::LimitAmount(0);  // the last move
    StartMove(link);
    // Listed as being destroyed although it hangs in place: being on the list alone must not keep
    // the field busy.
    round->destroyingBalls.emplace_back(resting);
    link->destroy();
    RunFallingCheck({falling});
    // Fatal on purpose, because the stone is dereferenced further down and must still exist.
    ASSERT_TRUE(Falls(falling));
    EXPECT_TRUE(round->block) << "the stone is still on its way to a pot";
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);

    // Caught by a pot: now only a stone in place is left, and the round may end.
    falling->destroy(true, {}, nullptr);
    RunUntil([] { return GameEvent::Current() != GameState::Playing; }, 30);
    EXPECT_FALSE(round->block);
    EXPECT_EQ(GameEvent::Current(), GameState::OutOfMoves);
    EXPECT_FALSE(Gone(resting));
}

TEST_F(FallingCheckTest, ABlackHoleEndsTheMoveWithoutTheFallingCheck) {
    MakeRound(TargetType::RescuePets);
    Place(kBlue, 0, 4);
    Handle<Ball> loose = Place(kRed, 5, 8);  // held by nothing, but no check looks
    Ball* shot = Place(kGreen, 1, 4);
    const Handle<Ball> swallowed = shot;
    StartMove(shot);
    // Set beforehand so that the check below shows the black hole clearing it.
    round->block = true;
    round->StartCoroutine(round->BlackHole(&shot->gameObject()));
    // Already cleared before any frame is stepped, so the coroutine does this part as soon as it
    // is started.
    EXPECT_FALSE(round->newBall2);
    Frames(3);
    EXPECT_EQ(GameEvent::Current(), GameState::Playing);
    EXPECT_FALSE(round->newBall);
    EXPECT_FALSE(round->block);
    EXPECT_TRUE(Gone(swallowed));
    // One second would be enough for a falling check to wait its 0.6 s and drop the loose ball,
    // had one been started.
    Frames(60);
    EXPECT_FALSE(Falls(loose));
}

TEST_F(FallingCheckTest, CellsTakeTheBallsLyingOnThem) {
    MakeRound(TargetType::RescuePets);
    // Placed by position only: the ball lies on the cell, but the cell doesn't know it yet, as the
    // assertion below confirms.
    Ball* resting = PlaceAt(kBlue, CellAt(6, 3));
    Square* cell = creator->GetSquare(6, 3);
    ASSERT_EQ(cell->Busy(), nullptr);
    round->StartCoroutine(round->getBallsForMesh());
    // No frame is stepped first, so the links in both directions are made while the coroutine
    // starts.
    EXPECT_EQ(cell->Busy(), resting);
    EXPECT_EQ(resting->square.get(), cell);
    EXPECT_FLOAT_EQ(resting->GetComponent<bouncer>()->offset, cell->offset);
}

}  // namespace
}  // namespace ark::test
