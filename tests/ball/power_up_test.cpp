// Power-up balls: which area each one burns, that a power-up goes off only once, that a plain
// ball landing between power-up balls sets them all off, and that stones outlast a burst.
#include "grid/creator_ball.h"
#include "round/wait_for_destroy_component.h"
#include "tests/round/round_fixture.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace ark::test {
namespace {

// Places balls by hand, sets off power-ups among them and checks what burns, what stays and how
// often the completions run. Bursts take several frames, so the tests hold balls through Handle,
// run frames until a completion counter rises and only then look at the field. The effect
// templates are replaced by named marker objects, so the cells a burst touches can be read from
// the scene. Many tests also run extra frames or check WaitForDestroyComponent::Count(), since a
// second completion or a leftover marker would only show later.
constexpr const char* kMarkTemplate = "Test/BurstMark";
constexpr const char* kMarkName = "BurstMark";

class PowerUpTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        Engine& engine = Engine::Get();
        // The engine is shared, so the template may already be registered by an earlier test.
        if (!engine.HasTemplate(kMarkTemplate))
            engine.RegisterTemplate(kMarkTemplate, [] { return GameObject::Create(kMarkName); });
        // The round has to exist before its fire effect can be replaced.
        MakeRound(TargetType::Top);
        round->fireEffect = kMarkTemplate;
    }

    using Cell = std::pair<int, int>;
    // Rounds a position to whole hundredths so that float noise cannot make one cell into two
    // keys: x = 1.203 and x = 1.2 both give 120.
    static Cell Key(Vector3 at) {
        return {static_cast<int>(std::lround(at.x * 100)),
                static_cast<int>(std::lround(at.y * 100))};
    }
    /// The cells (as world keys) of GetSquaresAround(centre, radius).
    std::set<Cell> Area(int row, int col, int radius) {
        std::set<Cell> out;
        for (Square* cell : creator->GetSquaresAround(creator->GetSquare(row, col), radius))
            out.insert(Key(cell->transform().position()));
        return out;
    }
    /// Where burst marks stand now.
    static void CollectMarks(std::set<Cell>& into) {
        // Adds to the set and never removes, so a mark that stands for only a few frames is still
        // counted when this is called each frame.
        for (GameObject* object : Engine::Get().objects())
            if (object->name().starts_with(kMarkName) && !object->IsDestroying())
                into.insert(Key(object->transform().position()));
    }
};

// One power-up with the reach it should have. marksEmptyCells tells whether cells without a ball
// also get a mark.
struct AreaCase {
    const char* name;
    Powerups power;
    int radius;
    bool marksEmptyCells;
};

TEST_F(PowerUpTest, EachPowerUpBurnsItsAreaAndMarksTheCellsItShould) {
    const AreaCase cases[] = {
        {"fire", Powerups::FIRE, 2, true},
        {"triple", Powerups::TRIPLE, 1, true},
        {"rocket", Powerups::ROCKET, 3, false},
        {"acid", Powerups::AcidBall, 1, false},
    };
    constexpr int kRow = 4, kCol = 5;
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's falling check must not drop this case's balls.
        round->StopAllCoroutines();
        ClearBalls();
        const std::set<Cell> inside = Area(kRow, kCol, c.radius);
        // Every cell of one ring more is filled, except one empty cell inside the area, so the
        // rocket-like bursts can be seen to skip it.
        Handle<Ball> power = Place(kBlue, kRow, kCol);
        power->PowerUp(c.power);
        power->rocketEffect = kMarkTemplate;
        power->acidBallEffect = kMarkTemplate;
        // The cell to the right of the centre is within even the smallest radius, 1, so it lies
        // inside the area in each case.
        const Cell hole = Key(CellAt(kRow, kCol + 1));
        std::vector<Handle<Ball>> in, out;
        for (Square* cell :
             creator->GetSquaresAround(creator->GetSquare(kRow, kCol), c.radius + 1)) {
            const Cell key = Key(cell->transform().position());
            // Skips the centre, which already holds the power-up, and the cell left empty on
            // purpose.
            if (cell->Busy() || key == hole) continue;
            Handle<Ball> ball = PlaceAt(kGreen, cell->transform().position(), cell->row);
            // The ball is also entered in its cell, so that the cell counts as taken.
            cell->Busy(ball.get());
            (inside.count(key) ? in : out).emplace_back(ball);
        }
        Sync();

        int done = 0;
        // Judged inside the completion, at the moment the burst ends. Later the outer balls could
        // drop for lack of support, and that would look as if they had burned.
        bool outsideStood = true;
        power->destroy(false, {}, [&] {
            ++done;
            for (const Handle<Ball>& ball : out) outsideStood = outsideStood && !Gone(ball);
        });
        // There is no baseline here, so marks of the previous case must be gone by now or they
        // would count for this one.
        std::set<Cell> marked;
        RunUntil([&] {
            CollectMarks(marked);
            return done > 0;
        });
        ASSERT_EQ(done, 1) << "the burst ends";
        // The power-up may already be destroyed; if it still exists, it must at least be marked as
        // used.
        EXPECT_TRUE(!power || power->executed);
        for (const Handle<Ball>& ball : in) EXPECT_TRUE(Gone(ball));
        EXPECT_TRUE(outsideStood) << "nothing beyond radius " << c.radius << " burns";
        std::set<Cell> expected = inside;
        // The rocket and acid bursts mark only cells that held a ball, so their expected set is
        // the area less the empty cell.
        if (!c.marksEmptyCells) expected.erase(hole);
        // Comparing whole sets catches a missed cell as well as a mark outside the area.
        EXPECT_EQ(marked, expected);
    }
}

TEST_F(PowerUpTest, APowerUpGoesOffOnlyOnce) {
    Handle<Ball> fire = Place(kFireA, 4, 5);
    Handle<Ball> neighbour = Place(kGreen, 4, 6);
    Sync();
    int first = 0, second = 0;
    fire->ExecutePowerup([&] { ++first; });
    fire->ExecutePowerup([&] { ++second; });
    // Checked before any frame runs: the second call finds the ball already used and completes at
    // once, while the first burst is still under way.
    EXPECT_EQ(second, 1) << "the second release only runs its completion, at once";
    EXPECT_EQ(first, 0);
    RunUntil([&] { return first > 0; });
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Gone(neighbour));
}

TEST_F(PowerUpTest, APlainBallLandingBetweenTwoPowerUpsSetsOffBoth) {
    Place(kBlue, 0, 5);
    Handle<Ball> fire = Place(kFireA, 1, 2);
    Handle<Ball> triple = Place(kTriple, 2, 3);
    Handle<Ball> shot = Place(kBlue, 2, 2);
    Handle<Ball> far = Place(kRed, 8, 9);
    Sync();
    // Fills nearBalls, which the two checks below confirm before the power-ups around the shot are
    // set off.
    shot->connectNearBalls();
    ASSERT_TRUE(Ball::findInArray(shot->nearBalls, fire.get()));
    ASSERT_TRUE(Ball::findInArray(shot->nearBalls, triple.get()));
    const int scoreBefore = mainscript::score;
    int searches = 0;
    shot->ExecutPowerupsAround([&] { ++searches; });
    RunUntil([&] { return searches >= 2; });
    // Waiting stops at two searches, so these extra frames give a wrong third one time to show.
    Frames(30);
    EXPECT_EQ(searches, 2) << "the group search runs once per power-up set off";
    EXPECT_TRUE(Gone(fire));
    EXPECT_TRUE(Gone(triple));
    EXPECT_FALSE(Gone(far));
    EXPECT_GT(mainscript::score, scoreBefore);
    EXPECT_EQ(WaitForDestroyComponent::Count(), 0) << "no marker is left to hold the move";
}

TEST_F(PowerUpTest, APowerUpShotSetsOffOnlyItself) {
    Place(kBlue, 0, 5);
    Handle<Ball> shot = Place(kFireA, 2, 2);
    Handle<Ball> triple = Place(kTriple, 1, 2);
    Sync();
    shot->connectNearBalls();
    int searches = 0;
    // The shot is itself a power-up, so one completion is expected here, although a triple ball
    // lies beside it.
    shot->ExecutPowerupsAround([&] { ++searches; });
    RunUntil([&] { return searches >= 1; });
    Frames(30);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(!shot || shot->executed);
    // The triple ball was burned by the fire; releasing it there is the burst's business, not
    // a second search of the shot.
    EXPECT_TRUE(Gone(triple));
}

TEST_F(PowerUpTest, ABurstReachingAnotherPowerUpSetsItOffAndBothEnd) {
    Place(kBlue, 0, 5);
    Handle<Ball> fire = Place(kFireA, 4, 5);
    // The triple ball sits at the fire's edge; the ball beyond it is reached by the triple only.
    Handle<Ball> triple = Place(kTriple, 4, 7);
    const Handle<Ball> tripleHandle = triple;
    // Column 8 is three cells from the fire at column 5, beyond its radius of 2, but next to the
    // triple ball at column 7. The ball at (3, 5) touches the fire directly.
    std::vector<Handle<Ball>> reached = {Place(kGreen, 4, 8), Place(kGreen, 3, 5)};
    Sync();
    int done = 0;
    bool tripleReleased = false;
    fire->destroy(false, {}, [&] { ++done; });
    RunUntil([&] {
        // Polled each frame, because the triple ball can be destroyed before the loop ends and its
        // flag could not be read then.
        if (tripleHandle) tripleReleased = tripleReleased || tripleHandle->executed;
        // done covers only the fire's own completion; the marker count has to reach zero as well
        // before the second burst is over.
        return done > 0 && WaitForDestroyComponent::Count() == 0;
    });
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(tripleReleased) << "the burst sets off the power-up it reaches";
    for (const Handle<Ball>& ball : reached) EXPECT_TRUE(Gone(ball));
    Frames(60);
    EXPECT_EQ(WaitForDestroyComponent::Count(), 0);
}

TEST_F(PowerUpTest, StonesOutlastABurst) {
    Handle<Ball> fire = Place(kFireA, 4, 5);
    Handle<Ball> stone = Place(kStone, 4, 6);
    Handle<Ball> green = Place(kGreen, 3, 5);
    Sync();
    int done = 0;
    fire->ExecutePowerup([&] { ++done; });
    RunUntil([&] { return done > 0; });
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(Gone(green));
    // Asserted because the next line reads the stone's object.
    ASSERT_FALSE(Gone(stone));
    // A stone that kept such a component would be left waiting for a destruction that does not
    // come, and could hold up the move.
    EXPECT_EQ(stone->gameObject().GetComponent<WaitForDestroyComponent>(), nullptr);
}

TEST_F(PowerUpTest, NoPowerUpOrARainbowFinishesAtOnce) {
    for (Powerups power : {Powerups::NONE, Powerups::ColorBall}) {
        ClearBalls();
        Handle<Ball> ball = Place(kBlue, 4, 5);
        ball->PowerUp(power);
        int done = 0;
        ball->ExecutePowerup([&] { ++done; });
        // No frame runs between the call and this check, so the completion must come from within
        // ExecutePowerup itself.
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(ball->executed);
    }
}

}  // namespace
}  // namespace ark::test
