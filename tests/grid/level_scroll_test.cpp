// The scroll of the grid: which balls decide it, how far it goes, when it stops early, and the
// rows of cells it appends.
#include "support/playfield_fixture.h"
#include "tests/grid/builder_fixture.h"

#include <cmath>

namespace ark::test {
namespace {

class LevelScrollTest : public BuilderFixture {};

TEST_F(LevelScrollTest, ScrollAmounts) {
    struct Ball_ {
        float y;
        bool destroyed = false;
    };
    struct Case {
        const char* name;
        std::vector<Ball_> balls;
        float topWall;
        float anchor;
        float expectedShift;  // of the grid root
        int appendedRows;
        float tolerance = 1e-4f;
    };
    const Case cases[] = {
        {"lowest at 3.0, top wall at 9.0: down by 2.8", {{3.0f}, {4.5f}}, 9.0f, -100, -2.8f, 0},
        {"down, stopping where the top wall reaches topAnchor",
         {{3.0f}},
         9.0f,
         8.0f,
         -1.0f,
         0,
         0.06f},
        {"a low ball with the top wall under 5: up by 1.2, one row more",
         {{-1.0f}, {2.0f}},
         4.0f,
         -100,
         1.2f,
         1},
        {"top wall under 5, every ball above -0.3: no move", {{1.0f}, {2.0f}}, 4.0f, -100, 0, 0},
        {"destroyed balls are ignored", {{2.0f}, {-5.0f, true}}, 9.0f, -100, -1.8f, 0},
        {"top wall high: a ball above -1.3 is not low", {{-1.0f}}, 9.0f, -100, 1.2f, 0},
        {"a ball below -1.3 is low even with the top wall high",
         {{-2.0f}, {3.0f}},
         9.0f,
         -100,
         2.2f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearField();
        LevelData::colorsDict = {{0, ItemColor::BLUE}};
        MakeField(TargetType::Top, c.topWall, c.anchor);
        RecordStates();
        for (const Ball_& b : c.balls) {
            Ball* ball = creator->createBall({0.5f, b.y, 0}, ItemColor::BLUE, false, 1);
            if (b.destroyed) ball->Destroyed(true);
        }
        const Vector3 start = meshes->transform().position();
        creator->MoveLevelDown();

        Frames(60);  // one second: nothing moves yet
        EXPECT_FALSE(creator->levelMoving);
        EXPECT_EQ(meshes->transform().position(), start);
        Frames(12);
        const bool moving = c.expectedShift != 0;
        EXPECT_EQ(creator->levelMoving, moving);
        EXPECT_EQ(round->block, moving);  // a scroll keeps the field busy until it ends

        Frames(120);
        EXPECT_FALSE(creator->levelMoving);
        EXPECT_NEAR(meshes->transform().position().y - start.y, c.expectedShift, c.tolerance);
        EXPECT_EQ(meshes->transform().position().x, start.x);
        EXPECT_EQ(static_cast<int>(creator->squares.size()), 11 * c.appendedRows);
        // The level is ready: the start-up state moves on, and the field is handed back.
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), GameState::PrePlayBanner);
        EXPECT_FALSE(round->block);
    }
}

TEST_F(LevelScrollTest, OnlyTheStartingRiseKeepsTheTargetInSight) {
    // A pet high up and a ball far below: the starting rise stops with the pet in sight, but a
    // scroll during play must bring the lowest ball up, or the field grows into the launcher.
    struct Case {
        const char* name;
        bool playing;
        float expectedShift;
    };
    const Case cases[] = {{"the starting rise stops at the pet", false, 1.0f},
                          {"a scroll in play goes all the way", true, 3.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearField();
        LevelData::colorsDict = {{0, ItemColor::BLUE}};
        MakeField(TargetType::RescuePets, 9.0f, -100);
        creator->visibleTop = [] { return std::optional<float>(5.0f); };
        Ball* pet = creator->createBall({0.5f, 3.0f, 0}, ItemColor::BLUE, false, 1);
        pet->isTarget = true;
        creator->createBall({0.5f, -3.0f, 0}, ItemColor::BLUE, false, 1);
        // A scroll in play follows a shot, while the shot still blocks the game; the round's own
        // checks are off, so that the lone pet does not end it.
        if (c.playing) {
            round->SetEnabled(false);
            GameEvent::SetCurrent(GameState::BlockedGame);
        }
        const Vector3 start = meshes->transform().position();
        creator->MoveLevelDown();
        Frames(200);
        const float shift = meshes->transform().position().y - start.y;
        if (c.playing)
            EXPECT_NEAR(shift, c.expectedShift, 1e-3f);
        else
            EXPECT_LT(shift, 3.2f - 0.5f) << "the pet must stay below the visible top";
    }
}

TEST_F(LevelScrollTest, TheEarlyStopLeavesTheTopWallAtTheAnchor) {
    MakeField(TargetType::RescuePets, 9.0f, 8.0f);
    creator->createBall({0.5f, 3.0f, 0}, ItemColor::RED, false, 1, Kind(kRed));
    creator->MoveLevelDown();
    Frames(200);
    EXPECT_LE(topWall->transform().position().y, 8.0f);
    EXPECT_GT(topWall->transform().position().y, 7.94f);
}

TEST_F(LevelScrollTest, AppendedRowsJoinTheHoneycombWhereverTheGridIs) {
    MakeField(TargetType::Top);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c) creator->MakeCell(r, c);
    meshes->transform().Translate({0, 2.5f, 0});
    creator->AddMesh();
    ASSERT_EQ(creator->squares.size(), 44u);
    EXPECT_EQ(creator->lastRow, 3);
    for (int c = 0; c < 11; ++c) {
        const Square* above = creator->squares[static_cast<size_t>(22 + c)].get();
        const Square* added = creator->squares[static_cast<size_t>(33 + c)].get();
        EXPECT_EQ(added->row, 3);
        EXPECT_EQ(added->col, c);
        EXPECT_FLOAT_EQ(added->offset, 0.33f);
        const Vector3 step = added->transform().position() - above->transform().position();
        EXPECT_NEAR(step.x, 0.33f, 1e-4f) << c;
        EXPECT_NEAR(step.y, -0.58f, 1e-4f) << c;
        EXPECT_TRUE(added->CompareTag("Mesh"));
        EXPECT_FALSE(added->boxCollider->enabled());
    }
}

TEST_F(LevelScrollTest, ANewRowOfBallsLandsOnTheCellsOfItsRow) {
    LevelData::colorsDict = {{0, ItemColor::GREEN}};
    MakeField(TargetType::Top);
    for (int c = 0; c < 11; ++c) creator->MakeCell(0, c);
    meshes->transform().Translate({0, -1.7f, 0});
    creator->createRow(0);
    const std::vector<Transform*>& balls = ballParent->transform().children();
    ASSERT_EQ(balls.size(), 11u);
    for (int c = 0; c < 11; ++c) {
        const Vector3 cell = creator->squares[static_cast<size_t>(c)]->transform().position();
        EXPECT_NEAR(
            Vector3::Distance(balls[static_cast<size_t>(c)]->position(), {cell.x, cell.y, 0}), 0,
            1e-4f);
        EXPECT_EQ(balls[static_cast<size_t>(c)]->gameObject().GetComponent<Ball>()->itemKind(),
                  Kind(kGreen));
    }
}

}  // namespace
}  // namespace ark::test
