// Shells and the rainbow ball: a shell opens to its next kind, a next kind of random colour
// becomes a plain ball of a level colour, a rainbow ball opens the shells it touches and then
// goes, and recolouring replaces the touching balls by plain ones.
#include "level/level_data.h"
#include "tests/round/round_fixture.h"

#include <vector>

namespace ark::test {
namespace {

// Gives the tests a round whose level holds one colour, so that a random choice of colour has one
// possible outcome. Each test places its balls, triggers the opening or recolouring directly on a
// ball, runs two frames and then looks at the result through handles.
class SpecialBallTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        MakeRound(TargetType::Top);
        // Green is the only entry, so a kind of random colour must come out green; with a second
        // colour here the GREEN expectations below would hold only by luck.
        LevelData::colorsDict = {{0, ItemColor::GREEN}};
    }
    void TearDown() override {
        // The dictionary is static and outlives the fixture, so it is emptied lest the next test
        // inherit green.
        LevelData::colorsDict.clear();
        RoundFixture::TearDown();
    }
    /// Makes the shell kind open into the kind of `next` (0: no next kind).
    void ShellOpensInto(int next) {
        // The kind's code is also its index in the item list. The change is made to the kind's
        // entry, so it covers every shell of that kind, not one ball.
        settings->items[static_cast<size_t>(kApplyShell)].appearBallAfterDestroyNum = next;
    }
};

struct OpenCase {
    const char* name;
    int next;
    // When false, colour and type are not read, which is why the empty shell's case may leave them
    // as {}.
    bool survives;
    ItemColor color;
    ItemTypes type;
};

TEST_F(SpecialBallTest, AShellOpensToItsNextKind) {
    const OpenCase cases[] = {
        {"to a red ball", kRed, true, ItemColor::RED, ItemTypes::Simple},
        {"to a ball of a level colour", kRandomBall, true, ItemColor::GREEN, ItemTypes::Simple},
        {"with nothing inside", 0, false, {}, {}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBalls();
        ShellOpensInto(c.next);
        Handle<Ball> shell = Place(kApplyShell, 4, 5);
        // Both ways of opening must give the same result. The first pass uses the shell placed
        // above; the second needs a fresh one, since the first has been opened by then.
        for (auto open : {&Ball::OpenBreakableBall, &Ball::PrepareOpenBreakableBall}) {
            if (open == &Ball::PrepareOpenBreakableBall) {
                ClearBalls();
                shell = Place(kApplyShell, 4, 5);
            }
            const Handle<Ball> handle = shell;
            (shell.get()->*open)();
            Frames(2);
            // Stops the test if the ball's fate is wrong, so the handle is not read below for a
            // ball that has gone.
            ASSERT_EQ(!Gone(handle), c.survives);
            if (!c.survives) continue;
            EXPECT_EQ(handle->ItemKind->color, c.color);
            EXPECT_EQ(handle->ItemKind->itemType, c.type);
        }
    }
}

TEST_F(SpecialBallTest, ARainbowBallOpensTheShellsItTouchesAndThenGoes) {
    ShellOpensInto(kRed);
    Place(kBlue, 0, 5);
    Handle<Ball> rainbow = Place(kBlue, 4, 5);
    // This flag alone makes the blue ball a rainbow ball; the plain ball in the next test is the
    // same kind without it.
    rainbow->colorBoost = true;
    const Handle<Ball> left = Place(kApplyShell, 4, 4);
    const Handle<Ball> right = Place(kApplyShell, 4, 6);
    // Four columns away from the rainbow ball, with empty cells between, so it can only open if
    // the check reaches past touching balls.
    const Handle<Ball> far = Place(kApplyShell, 4, 9);
    Sync();
    rainbow->CheckNearBreakable();
    Frames(2);
    for (const Handle<Ball>& shell : {left, right}) {
        ASSERT_FALSE(Gone(shell));
        EXPECT_EQ(shell->ItemKind->color, ItemColor::RED);
    }
    EXPECT_EQ(far->ItemKind->itemType, ItemTypes::Breakable) << "only touching shells open";
    EXPECT_TRUE(Gone(rainbow));
}

// The counterpart of the rainbow test: opening shells does not depend on colorBoost, but going
// afterwards does.
TEST_F(SpecialBallTest, APlainBallOpensShellsButStays) {
    ShellOpensInto(kRed);
    Handle<Ball> plain = Place(kBlue, 4, 5);
    const Handle<Ball> shell = Place(kApplyShell, 4, 6);
    Sync();
    plain->CheckNearBreakable();
    Frames(2);
    EXPECT_EQ(shell->ItemKind->color, ItemColor::RED);
    EXPECT_FALSE(Gone(plain));
}

TEST_F(SpecialBallTest, RecolouringReplacesTheTouchingBallsByPlainOnes) {
    Handle<Ball> centre = Place(kRed, 4, 5);
    const Handle<Ball> touching = Place(kBlue, 4, 6);
    const Handle<Ball> far = Place(kBlue, 4, 9);
    Sync();
    // Read before recolouring, because the old ball is gone afterwards and its handle can no
    // longer give the place.
    const Vector3 at = touching->transform().position();
    centre->changeNearestColor();
    Frames(2);
    // The handle itself must be empty: the old object is replaced, not given a new colour in
    // place.
    EXPECT_FALSE(touching);
    EXPECT_TRUE(far);
    Sync();
    int greenAtPlace = 0;
    // A small circle at the old position finds what now lies there. Exactly one green ball is
    // expected: none would mean removal without a replacement, two a replacement made twice.
    for (Collider2D* collider : Physics2D::OverlapCircleAll({at.x, at.y}, 0.1f))
        if (Ball* ball = Ball::Of(collider->gameObject()))
            if (ball->ItemKind && ball->ItemKind->color == ItemColor::GREEN) ++greenAtPlace;
    EXPECT_EQ(greenAtPlace, 1);
}

}  // namespace
}  // namespace ark::test
