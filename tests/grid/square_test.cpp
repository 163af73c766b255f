// A cell and its ball: the Busy rules and the contact rule.
#include "platform/animation.h"
#include "support/playfield_fixture.h"

namespace ark::test {
namespace {

// Puts balls into cells of a built grid and checks what each side remembers afterwards. A cell
// holds its ball in busy, read and set through the two forms of Busy, and a ball points back
// through square. The two can disagree: emptying a cell leaves the ball's link, and a contact
// fills busy without making one. The contact tests place no ball through Busy but run frames until
// the touch has been handled. They use row 0, whose colliders are on in a level of type Top.
class SquareTest : public PlayfieldFixture {
  protected:
    void SetUp() override {
        PlayfieldFixture::SetUp();
        round = MakeRoundController();
        BuildGrid(TargetType::Top, 70);
    }
    // Busy on the launcher cell reports the placed ball here, through launchingBall.
    FakeRoundController* round = nullptr;
};

TEST_F(SquareTest, BusyRules) {
    struct Case {
        const char* name;
        Cell at;  // (row, column) of the cell; (-1, -1) for the launcher cell
        bool notSorting;
        const char* tag;
        int code;
        // expectations
        bool linked;  // ball.square is the cell
        bool launching;
        Vector2 boxOffset;
        float boxWidth;
        int spriteOrder;
    };
    // Even rows end 0.33 short of odd ones on the right, and odd rows start 0.33 late on the left.
    // A ball at such an end gets a box of width 1 moved 0.2 outwards, which spans -0.3 to 0.7
    // instead of -0.325 to 0.325: it grows into the gap and barely changes on the inner side.
    const Case cases[] = {
        {"middle cell", {4, 5}, false, "Ball", kBlue, true, false, {0, 0}, 0.65f, 0},
        {"last column, unshifted row", {4, 10}, false, "Ball", kBlue, true, false, {0.2f, 0}, 1, 0},
        {"last column, shifted row", {5, 10}, false, "Ball", kBlue, true, false, {0, 0}, 0.65f, 0},
        {"column 0, shifted row", {5, 0}, false, "Ball", kBlue, true, false, {-0.2f, 0}, 1, 0},
        {"column 0, unshifted row", {4, 0}, false, "Ball", kBlue, true, false, {0, 0}, 0.65f, 0},
        {"not sorting, edge cell", {4, 10}, true, "Ball", kBlue, false, false, {0, 0}, 0.65f, 0},
        {"centre ball drawn in front",
         {6, 5},
         false,
         "centerball",
         kCentre,
         true,
         false,
         {0, 0},
         0.65f,
         100},
        {"launcher cell", {-1, -1}, false, "Ball", kBlue, true, true, {0, 0}, 0.65f, 0},
        {"launcher cell, not sorting",
         {-1, -1},
         true,
         "Ball",
         kBlue,
         false,
         true,
         {0, 0},
         0.65f,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Square* cell = nullptr;
        // A negative row must not reach GetSquare, which would clamp it to row 0 and return an
        // ordinary cell.
        if (c.at.first < 0) {
            GameObject* launcher = GameObject::Create(Square::kCatapultName);
            cell = launcher->AddComponent<Square>();
        } else {
            cell = creator->GetSquare(c.at.first, c.at.second);
        }
        Ball* ball = MakeGridBall(c.code, cell->transform().position());
        // The tag and NotSorting have to be set before Busy, since its outcome depends on both.
        ball->gameObject().SetTag(c.tag);
        ball->NotSorting = c.notSorting;
        round->launchingBall = nullptr;

        cell->Busy(ball);

        // The cell holds the ball even when NotSorting keeps the ball from linking back, and the
        // launcher still records it as launching.
        EXPECT_EQ(cell->Busy(), ball);
        EXPECT_EQ(ball->square.get() == cell, c.linked);
        EXPECT_EQ(round->launchingBall.get() == ball, c.launching);
        EXPECT_EQ(ball->m_boxCollider2d->offset(), c.boxOffset);
        EXPECT_FLOAT_EQ(ball->m_boxCollider2d->size().x, c.boxWidth);
        EXPECT_FLOAT_EQ(ball->m_boxCollider2d->size().y, 0.65f);
        EXPECT_EQ(ball->m_spriteRenderer->sortingOrder(), c.spriteOrder);
        // Cell (4, 10) serves two cases, so it is handed back empty.
        cell->Busy(nullptr);
    }
}

TEST_F(SquareTest, EmptyingACellLeavesItsBallAlone) {
    Square* cell = creator->GetSquare(3, 3);
    Ball* ball = MakeGridBall(kRed, cell->transform().position());
    cell->Busy(ball);
    cell->Busy(nullptr);
    EXPECT_EQ(cell->Busy(), nullptr);
    // The link outlives the stay in the cell. To know that a ball really sits somewhere, compare
    // the cell's Busy() as well as the ball's square.
    EXPECT_EQ(ball->square.get(), cell);
    EXPECT_FALSE(ball->Destroyed());
}

TEST_F(SquareTest, ABallLinkedElsewhereLeavesItsOldCell) {
    Square* upper = creator->GetSquare(3, 3);
    Square* lower = creator->GetSquare(4, 3);
    Square* other = creator->GetSquare(8, 8);
    Ball* ball = MakeGridBall(kRed, upper->transform().position());
    Ball* neighbour = MakeGridBall(kBlue, other->transform().position());
    upper->Busy(ball);
    other->Busy(neighbour);

    // No Busy(nullptr) on the old cell is needed first, as the ball's square still names upper
    // when the call begins.
    lower->Busy(ball);
    EXPECT_EQ(lower->Busy(), ball);
    EXPECT_EQ(upper->Busy(), nullptr) << "a ball sits in one cell only";
    EXPECT_EQ(ball->square.get(), lower);

    // Putting a second ball into a cell does not empty the first ball's cell of someone else.
    other->Busy(ball);
    EXPECT_EQ(lower->Busy(), nullptr);
    // The displaced neighbour keeps its link although other now holds ball, so two balls name the
    // same cell here.
    EXPECT_EQ(neighbour->square.get(), other);
}

TEST_F(SquareTest, PlacingABallBringsItsAttachmentsInFront) {
    Square* cell = creator->GetSquare(2, 2);
    Ball* ball = MakeGridBall(kBehindShell, cell->transform().position());
    ASSERT_EQ(ball->attachmentList.size(), 1u);
    GameObject* shell = ball->attachmentList[0].get();
    EXPECT_EQ(shell->GetComponent<SpriteRenderer>()->sortingOrder(), -20);
    cell->Busy(ball);
    EXPECT_EQ(shell->GetComponent<SpriteRenderer>()->sortingOrder(), 20);
    // The new order has to reach the shell's child too; left at a negative order it would be drawn
    // beneath a ball at order 0.
    EXPECT_EQ(
        shell->transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>()->sortingOrder(),
        20);
}

TEST_F(SquareTest, ContactRecordsOnlyABallThatRestsOnTheCell) {
    struct Case {
        const char* name;
        void (*prepare)(Ball&);
        bool recorded;
    };
    // Each case after the first changes one state of an otherwise resting ball, so a rule that
    // gets lost fails under its own name.
    const Case cases[] = {
        {"resting", [](Ball&) {}, true},
        {"in flight", [](Ball& b) { b.setTarget = true; }, false},
        {"searching for its cell", [](Ball& b) { b.findMesh = true; }, false},
        {"falling", [](Ball& b) { b.falling = true; }, false},
        {"being destroyed", [](Ball& b) { b.destroyStarted = true; }, false},
        {"hidden", [](Ball& b) { b.Destroyed(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Square* cell = creator->GetSquare(0, 4);  // row 0: collider on
        // Clears what the previous case recorded, so that only a contact made in this case can
        // fill the cell.
        cell->busy.reset();
        Ball* ball = MakeGridBall(kBlue, cell->transform().position());
        // A kinematic body lets the ball touch the static cell.
        ball->gameObject().AddComponent<Rigidbody2D>()->SetIsKinematic(true);
        c.prepare(*ball);
        Frames(2);
        EXPECT_EQ(cell->Busy() == ball, c.recorded);
        EXPECT_EQ(ball->square.get(), nullptr) << "the contact rule does not link";
        // The ball has to be gone before the next case uses the same cell, or its contact could be
        // recorded again.
        Destroy(&ball->gameObject());
        Frames(1);
    }
}

TEST_F(SquareTest, ContactIgnoresObjectsThatAreNotBalls) {
    Square* cell = creator->GetSquare(0, 6);
    GameObject* other = GameObject::Create("stone");
    other->transform().SetPosition(cell->transform().position());
    other->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    other->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
    // A Ball component alone is not enough. The object has a collider and a body and lies on a
    // cell whose collider is on, but nothing here gives it the Ball tag.
    other->AddComponent<Ball>();
    Frames(2);
    EXPECT_EQ(cell->Busy(), nullptr);
}

}  // namespace
}  // namespace ark::test
