// The round controller's per-frame decisions (win, out of moves, stars), the busy flag and its
// GameBlocker, and the colours of the launcher ball.
#include "screens/progress_bar_script.h"
#include "tests/round/round_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace ark::test {
namespace {

// Puts the round controller into chosen states and checks what its next frames decide: a win, out
// of moves, the star count, the busy flag, the launcher ball's colour and the aiming hint. The
// tests write the controller's inputs directly (moves, score, target count, state, `block`,
// `newBall`), run a few frames and read the results back through `GameEvent::Current()` and the
// public fields. These inputs are shared static state, so each case sets its own values and loops
// clear or rebuild the field between cases. Target totals of 5 or 9 are never met, which keeps a
// win out of tests about something else.
class RoundControllerTest : public RoundFixture {};

TEST_F(RoundControllerTest, EachFrameDecidesAWinOrARoundOutOfMoves) {
    using S = GameState;
    // `busy` goes into `round->block` and `moveInProgress` into `round->newBall`, so a settled
    // field and a finished move can be tested apart.
    struct Case {
        const char* name;
        TargetType type;
        bool targetDone;
        int score;
        S state;
        int moves;
        bool busy;
        bool moveInProgress;
        S expected;
    };
    // The fixture sets the first star at 100 points, so scores of 99 and 100 lie on either side of
    // the condition for a win. Running out of moves needs no star: it needs zero moves, a field
    // that is not busy and no move in progress.
    const Case cases[] = {
        {"a rescue with its pets freed and a star is won", TargetType::RescuePets, true, 100,
         S::Playing, 5, false, false, S::WinProccess},
        {"no win below the first star", TargetType::RescuePets, true, 99, S::Playing, 5, false,
         false, S::Playing},
        {"a win is declared while the field is busy", TargetType::Top, true, 150, S::BlockedGame, 3,
         true, true, S::WinProccess},
        {"a rounded level is won once its centre ball is freed", TargetType::Round, true, 100,
         S::Playing, 5, false, false, S::WinProccess},
        {"... and not before", TargetType::Round, false, 100, S::Playing, 5, false, false,
         S::Playing},
        {"no win while paused", TargetType::Top, true, 100, S::Pause, 5, false, false, S::Pause},
        {"no moves, nothing moving: out of moves", TargetType::RescuePets, false, 0, S::Playing, 0,
         false, false, S::OutOfMoves},
        {"... also with the target done below the first star", TargetType::RescuePets, true, 50,
         S::Playing, 0, false, false, S::OutOfMoves},
        {"not while the field is busy", TargetType::RescuePets, false, 0, S::Playing, 0, true,
         false, S::Playing},
        {"not while the last move is resolved", TargetType::RescuePets, false, 0, S::Playing, 0,
         false, true, S::Playing},
        {"not while a shot flies", TargetType::RescuePets, false, 0, S::BlockedGame, 0, false, true,
         S::BlockedGame},
        {"a move left: play on", TargetType::RescuePets, false, 0, S::Playing, 1, false, false,
         S::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeField(c.type);
        // With a total of 1, a single `AddTargetCount(1)` completes the target.
        LevelData::SetTotalTargetCount(1);
        if (c.targetDone) LevelData::AddTargetCount(1);
        LevelData::LimitAmount(static_cast<float>(c.moves));
        GameEvent::SetCurrent(c.state);
        mainscript::score = c.score;
        round->block = c.busy;
        // Any non-null object marks a move as unresolved, so the controller's own object will do.
        if (c.moveInProgress) round->newBall = &round->gameObject();
        Frames(1);  // the stars of the score
        Frames(1);  // the decision
        EXPECT_EQ(GameEvent::Current(), c.expected);
        ClearField();
    }
}

// Five moves remain in each case, so `OutOfMoves` here can only come from the empty field.
TEST_F(RoundControllerTest, AFieldWithNothingLeftToHitEndsTheRoundBelowTheFirstStar) {
    struct Case {
        const char* name;
        bool ballLeft;
        bool targetDone;
        int score;
        GameState expected;
    };
    const Case cases[] = {
        {"a ball to hit: play on", true, true, 50, GameState::Playing},
        {"pets freed below the first star, nothing left", false, true, 50, GameState::OutOfMoves},
        {"pets freed with a star, nothing left: won", false, true, 100, GameState::WinProccess},
        {"a falling ball is nothing to hit", false, false, 0, GameState::OutOfMoves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRound(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(1);
        if (c.targetDone) LevelData::AddTargetCount(1);
        LevelData::LimitAmount(5);
        Ball* ball = Place(kBlue, 3, 3);
        // The ball still exists, but a falling ball no longer counts as something to shoot at.
        if (!c.ballLeft) ball->falling = true;
        GameEvent::SetCurrent(GameState::Playing);
        // The stars of the score come first, as in play: the score grows while the field is busy.
        mainscript::score = c.score;
        // `StarsFor(100, 0)` gives 1 and `StarsFor(50, 0)` gives 0, so of the cases with the
        // target done and nothing left, only the one with 100 points already holds its star when
        // the first frame decides.
        round->stars = mainscript::StarsFor(c.score, 0);
        Frames(2);
        EXPECT_EQ(GameEvent::Current(), c.expected);
        ClearField();
    }
}

TEST_F(RoundControllerTest, StarsFollowTheScoreAndNeverGoBack) {
    MakeField(TargetType::RescuePets);
    LevelData::SetTotalTargetCount(5);
    GameObject* pictures[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i] = GameObject::Create("star" + std::to_string(i));
        // The pictures start hidden, so a visible one was shown by the controller.
        pictures[i]->SetActive(false);
        round->starsObject[static_cast<size_t>(i)] = pictures[i];
    }
    // The steps run on one controller and build on each other: after 250 points have given two
    // stars, a score of 0 still shows two, and 1000 then adds the third.
    struct Step {
        int score;
        int stars;
        int picturesShown;
    };
    // Thresholds 100 / 200 / 300.
    const Step steps[] = {{99, 0, 0}, {100, 1, 1},  {250, 2, 2},
                          {0, 2, 2},  {1000, 3, 3}, {10, 3, 3}};
    for (const Step& s : steps) {
        mainscript::score = s.score;
        Frames(1);
        EXPECT_EQ(round->stars, s.stars) << "score " << s.score;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pictures[i]->activeSelf(), i < s.picturesShown) << "score " << s.score;
    }
    // Passing two thresholds in one frame gives both stars at once.
    EXPECT_EQ(mainscript::StarsFor(350, 1), 3);
    // The second argument is the number of stars already held. It acts as a floor, so 50 points
    // keep the two stars.
    EXPECT_EQ(mainscript::StarsFor(50, 2), 2);
    // The bar's value is the score over the third threshold: 150 / 300 = 0.5.
    EXPECT_FLOAT_EQ(mainscript::ScoreBarValue(150), 0.5f);
    EXPECT_FLOAT_EQ(mainscript::ScoreBarValue(600), 2.0f) << "passed on unclamped";
    // A zero third threshold must not be divided by. `MarkPosition` takes its thresholds as
    // arguments, so the checks below do not depend on this change.
    LevelData::star3 = 0;
    EXPECT_FLOAT_EQ(mainscript::ScoreBarValue(150), 0) << "no thresholds: an empty bar";
    // The bar's star marks at their whole percentage of the third threshold.
    EXPECT_FLOAT_EQ(ProgressBarScript::MarkPosition(1000, 3000, 300), -51);
    // 2000 of 3000 is 66 whole percent, 66% of the width 300 is 198, and less half the width that
    // is 48. In the same way 1000 gives 33%, 99 and -51.
    EXPECT_FLOAT_EQ(ProgressBarScript::MarkPosition(2000, 3000, 300), 48);
    EXPECT_FLOAT_EQ(ProgressBarScript::MarkPosition(2000, 0, 300), -150);
    // Thresholds near the top of 32 bits, which a level file may give.
    EXPECT_FLOAT_EQ(ProgressBarScript::MarkPosition(2000000000, 2147483647, 300), 129);
}

TEST_F(RoundControllerTest, TheBusyFlagClearsOnceTheFieldHasSettledAndLeavesTheStateAlone) {
    using S = GameState;
    // Clearing the flag must not write a state, so the test covers states other than `Playing`
    // too.
    for (S state : {S::Playing, S::WinProccess, S::Pause, S::PrePlayBanner}) {
        SCOPED_TRACE(std::string(NameOf(state)));
        MakeRound(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(9);
        Ball* dying = Place(kBlue, 3, 3);
        Ball* other = Place(kRed, 3, 6);
        Place(kGreen, 2, 0);  // the field is not cleared
        GameEvent::SetCurrent(state);
        // Both balls are on the list but only one is destroyed at first. The survivor must keep
        // the flag set for as long as it lives.
        round->destroyingBalls.emplace_back(dying);
        round->destroyingBalls.emplace_back(other);
        dying->destroy();
        EXPECT_TRUE(round->block);
        Frames(5);
        EXPECT_TRUE(round->block) << "a listed ball is still alive";
        other->destroy();
        Frames(2);
        EXPECT_FALSE(round->block);
        EXPECT_TRUE(round->destroyingBalls.empty());
        EXPECT_EQ(GameEvent::Current(), state);
        ClearField();
    }
}

TEST_F(RoundControllerTest, WithNoMovesLeftASettledFieldAlwaysRunsOutOfMoves) {
    MakeRound(TargetType::RescuePets);
    LevelData::SetTotalTargetCount(9);
    Ball* loner = Place(kRed, 4, 7);
    Frames(1);
    // The last move has ended and its list is empty; a ball that goes on its own (not through
    // the move's list) marks the field busy.
    GameEvent::SetCurrent(GameState::Playing);
    // No frame runs between taking the moves away and destroying the ball. Otherwise the round
    // could run out of moves before the flag was ever set.
    LevelData::LimitAmount(0);
    ASSERT_TRUE(round->destroyingBalls.empty());
    loner->destroy();
    EXPECT_TRUE(round->block);
    // `RunUntil` returns its limit when the condition never holds, so a result below 30 means the
    // state was reached.
    const int frames = RunUntil([] { return GameEvent::Current() == GameState::OutOfMoves; }, 30);
    EXPECT_LT(frames, 30) << "the busy flag must not outlive a destruction the list never saw";
}

TEST_F(RoundControllerTest, TheBusyFlagHoldsWhileTheLevelScrollsOrAShotFlies) {
    MakeRound(TargetType::RescuePets);
    LevelData::SetTotalTargetCount(9);
    GameEvent::SetCurrent(GameState::Playing);
    creator->levelMoving = true;
    round->BlockGame(3);
    Frames(10);
    EXPECT_TRUE(round->block);
    creator->levelMoving = false;
    // The state changes before another frame runs, so one reason to stay busy takes over from the
    // other and the flag has no chance to clear in between.
    GameEvent::SetCurrent(GameState::BlockedGame);
    Frames(10);
    EXPECT_TRUE(round->block) << "a shot is being resolved";
    GameEvent::SetCurrent(GameState::Playing);
    Frames(2);
    EXPECT_FALSE(round->block);
}

TEST_F(RoundControllerTest, TheLauncherBallKeepsToTheColoursOnTheField) {
    MakeRound(TargetType::RescuePets);
    // What counts as a colour of the field, in the order the scene lists the balls.
    Place(kStone, 2, 0);
    Place(kFireB, 2, 1);                   // a power-up: no colour
    Place(kGreen, 2, 2)->Destroyed(true);  // going
    Place(kRedCub, 2, 3);
    Place(kBlue, 2, 4);
    Place(kRed, 2, 5);
    Place(kBlue, 2, 6);
    Square* launcher = round->boxCatapult->GetComponent<Square>();
    Ball* shot = PlaceAt(kGreen, round->boxCatapult->transform().position());
    // The launcher ball is green, and the only green grid ball is already going, so green would
    // appear in the result only if the launcher ball were counted.
    shot->SetupBall(true, 1, Kind(kGreen));
    launcher->Busy(shot);
    round->GetColorsInGame();
    const std::map<int32_t, ItemColor> expected = {{0, ItemColor::RED}, {1, ItemColor::BLUE}};
    EXPECT_EQ(mainscript::colorsDict, expected) << "the launcher ball is no colour of the field";

    std::map<ItemColor, int> picked;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        // The ball is set back to green for each seed, because a colour that is still on the field
        // would be kept and nothing would be picked.
        shot->SetItemKind(*Kind(kGreen));
        round->SetColorsForNewBall();
        ++picked[shot->ItemKind->color];
    }
    // A sum of 40 shows that no pick fell outside red and blue. The two lower bounds below only
    // ask that neither colour is rare, since an even split would be about 20 each.
    EXPECT_EQ(picked[ItemColor::RED] + picked[ItemColor::BLUE], 40);
    EXPECT_GT(picked[ItemColor::RED], 10);
    EXPECT_GT(picked[ItemColor::BLUE], 10);

    shot->SetItemKind(*Kind(kRed));
    round->SetColorsForNewBall();
    EXPECT_EQ(shot->ItemKind, Kind(kRed)) << "a colour still on the field stays";

    ClearBalls();
    Place(kStone, 2, 0);
    // `ClearBalls` also destroyed the launcher's ball, so the old `shot` pointer is dead and a new
    // ball must be put in the cell.
    shot = PlaceAt(kGreen, round->boxCatapult->transform().position());
    shot->SetupBall(true, 1, Kind(kGreen));
    launcher->Busy(shot);
    round->SetColorsForNewBall();
    EXPECT_EQ(shot->ItemKind, Kind(kGreen)) << "no colour ball on the field: nothing to take";
}

TEST_F(RoundControllerTest, TheAimingHintShowsAtTheStartOfTheFirstLevelsAndNeverWhileAiming) {
    // `shownFrames` counts frames at 60 a second, so three seconds of hint are 180 frames.
    struct Case {
        const char* name;
        int level;
        int aimAfter;  // frames into play before the pointer goes down; -1 never
        int shownFrames;
    };
    const Case cases[] = {
        {"the first level shows it for its time", 1, -1, 3 * 60},
        {"aiming hides it at once", 3, 30, 30},
        {"a later level never shows it", 4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearField();
        MakeField(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(9);
        // Levels up to and including 3 show the hint, which is why the cases use level 3 as the
        // last with it and level 4 as the first without.
        round->hintLevels = 3;
        round->hintTime = 3;
        round->currentLevel = c.level;
        GameObject* hint = GameObject::Create("Arrows");
        hint->SetActive(false);
        round->arrows = hint;
        Frames(60);
        EXPECT_FALSE(hint->activeSelf()) << "not before the round can be played";
        GameEvent::SetCurrent(GameState::Playing);
        int shown = 0;
        // Forty seconds is far longer than the hint's three, so a hint that came back later would
        // push the count over the expected value.
        for (int frame = 0; frame < 40 * 60; ++frame) {
            // The pointer is pressed once and stays down until after the loop. Pressed before
            // frame 30 runs, it leaves frames 0 to 29 with the hint, 30 in all.
            if (frame == c.aimAfter) Input::FeedPointer({270, 300}, true);
            Frames(1);
            if (hint->activeSelf()) {
                ++shown;
                EXPECT_FALSE(Input::GetMouseButton(0)) << "shown while aiming";
            }
        }
        // Released here so that the next case does not begin with the pointer down.
        Input::FeedPointer({270, 300}, false);
        Frames(1);
        EXPECT_NEAR(shown, c.shownFrames, 2);
    }
}

}  // namespace
}  // namespace ark::test
