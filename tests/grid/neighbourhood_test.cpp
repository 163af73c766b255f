// The honeycomb queries of the grid builder: the cell look-up, the ring around a cell, the
// rectangle walk, and which cell colliders are switched on.
#include "support/playfield_fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace ark::test {
namespace {

// Runs the builder's queries on grids of known size and compares the answers with coordinates
// worked out by hand or from distances. BuildGrid fills creator, whose squares list holds the
// cells row by row, eleven to a row, so cell (r, c) sits at index c + 11 * r. CellsOf turns a
// returned list into (row, column) pairs with order and repeats kept, so both can be tested.
// EnabledCells gives a set instead, as only membership matters for colliders. creator may be used
// only after BuildGrid.
std::vector<Cell> CellsOf(const std::vector<Square*>& squares) {
    std::vector<Cell> out;
    for (const Square* s : squares) out.emplace_back(s->row, s->col);
    return out;
}

class NeighbourhoodTest : public PlayfieldFixture {};

TEST_F(NeighbourhoodTest, BuildsTheHoneycombByTheGeometry) {
    // The grid root is not at the origin: cells are placed relative to it, so the whole
    // honeycomb moves with it.
    BuildGrid(TargetType::Top, 70, {-3.35f, 5.5f, 0}, {0, 3, 0});
    // A size of 70 builds rows 0 to 70, one more than the level's 70 rows, hence 71 * 11 = 781
    // cells. lastRow is an index, not a count.
    ASSERT_EQ(creator->squares.size(), 71u * 11u);
    EXPECT_EQ(creator->lastRow, 70);
    for (const auto& [r, c] : std::vector<Cell>{{0, 0}, {1, 0}, {2, 10}, {35, 7}, {70, 10}}) {
        const Square* sq = creator->squares[static_cast<size_t>(c + 11 * r)].get();
        ASSERT_NE(sq, nullptr);
        EXPECT_EQ(sq->row, r);
        EXPECT_EQ(sq->col, c);
        EXPECT_FLOAT_EQ(sq->offset, r % 2 ? 0.33f : 0.0f);
        const Vector3 p = sq->transform().position();
        // The builder's position and the root's add up. Cell (2, 10) lies at x = -3.35 + 6.7 =
        // 3.35 and y = 5.5 + 3 - 1.16 = 7.34.
        EXPECT_NEAR(p.x, -3.35f + 0.67f * c + (r % 2 ? 0.33f : 0.0f), 1e-4f);
        EXPECT_NEAR(p.y, 5.5f + 3.0f - 0.58f * r, 1e-4f);
        EXPECT_TRUE(sq->CompareTag("Mesh"));
        EXPECT_EQ(sq->gameObject().layer(), GameLayers::Mesh);
        EXPECT_EQ(sq->transform().parent(), &Find("-Meshes")->transform());
    }
    // Names end with the number of cells made so far.
    EXPECT_EQ(creator->squares[0]->name(), "Mesh1");
    EXPECT_EQ(creator->squares[780]->name(), "Mesh781");
}

TEST_F(NeighbourhoodTest, GetSquareClampsToTheLevelAndTheBuiltRows) {
    BuildGrid(TargetType::Top, 70);
    struct Case {
        int row, col;
        Cell expected;
    };
    // The row is held to maxRows - 1, here 69, even though row 70 has been built, and the column
    // to 0 to 10. Row 70 therefore gives row 69.
    const Case cases[] = {
        {-5, 3, {0, 3}},  {2, 40, {2, 10}}, {2, -1, {2, 0}},
        {69, 5, {69, 5}}, {70, 5, {69, 5}}, {500, 500, {69, 10}},
    };
    for (const Case& c : cases) {
        const Square* sq = creator->GetSquare(c.row, c.col);
        ASSERT_NE(sq, nullptr) << c.row << "," << c.col;
        EXPECT_EQ(Cell(sq->row, sq->col), c.expected) << c.row << "," << c.col;
    }
    // A level declaring more rows than exist still lands on a real cell, never past the list.
    creator->maxRows = 200;
    // Row 150 is within the declared 200, so the last built row sets the bound here.
    EXPECT_EQ(creator->GetSquare(150, 4)->row, 70);
}

// There are two separate ways to get none: the first builder has a size but no cells, the second
// has cells but a size of 0. In the second, squares[0] exists, yet its ring comes back empty
// rather than filled with null entries.
TEST_F(NeighbourhoodTest, GetSquareBeforeAnyCellOrSizeIsNone) {
    GameObject* holder = GameObject::Create("Creator");
    auto* empty = holder->AddComponent<creatorBall>();
    empty->maxCols = 11;
    empty->maxRows = 70;
    EXPECT_EQ(empty->GetSquare(0, 0), nullptr);
    BuildGrid(TargetType::Top, 0);
    EXPECT_EQ(creator->GetSquare(0, 0), nullptr);
    EXPECT_TRUE(creator->GetSquaresAround(creator->squares[0].get(), 1).empty());
}

TEST_F(NeighbourhoodTest, RingIsExactlyTheTouchingCellsEverywhere) {
    // Neighbours in the honeycomb are about 0.67 apart; the next ring is at least 1.16 away.
    BuildGrid(TargetType::Top, 12);
    // The loops stop at row 11 because GetSquare turns row 12 into row 11, which would compare the
    // wrong cell.
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 11; ++c) {
            Square* sq = creator->GetSquare(r, c);
            std::set<Cell> expected;
            for (int rr = 0; rr < 12; ++rr)
                for (int cc = 0; cc < 11; ++cc) {
                    const Square* other = creator->GetSquare(rr, cc);
                    // A neighbour in the same row is 0.67 away, one in the next row hypot(0.33,
                    // 0.58) = 0.667 or hypot(0.34, 0.58) = 0.672, so 0.8 takes in all of them. The
                    // cell itself, at distance 0, passes too and is expected in its own ring.
                    if (Vector3::Distance(other->transform().position(),
                                          sq->transform().position()) < 0.8f)
                        expected.insert({rr, cc});
                }
            const std::vector<Cell> ring = CellsOf(creator->GetSquaresAround(sq, 1));
            EXPECT_EQ(std::set<Cell>(ring.begin(), ring.end()), expected) << r << "," << c;
            // The set above hides repeats, so only the size shows a cell that was listed twice.
            EXPECT_EQ(ring.size(), expected.size()) << "repeats around " << r << "," << c;
        }
    }
}

TEST_F(NeighbourhoodTest, RingOrderAndEdges) {
    BuildGrid(TargetType::Top, 70);
    struct Case {
        Cell at;
        std::vector<Cell> ring;  // rows top to bottom, columns left to right
    };
    // An even row touches columns c - 1 and c in the rows above and below, an odd row c and c + 1.
    // So (4, 5) meets columns 4 and 5 of row 3, while (3, 5) meets 5 and 6 of row 2. Cells outside
    // the level are left out, not clamped: (4, 0) has four entries instead of seven, and (69, 3)
    // has none from row 70 although that row is built.
    const std::vector<Case> cases = {
        {{4, 5}, {{3, 4}, {3, 5}, {4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}}},
        {{3, 5}, {{2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}}},
        {{4, 0}, {{3, 0}, {4, 0}, {4, 1}, {5, 0}}},                // even row, column 0
        {{5, 10}, {{4, 10}, {5, 9}, {5, 10}, {6, 10}}},            // odd row, last column
        {{0, 5}, {{0, 4}, {0, 5}, {0, 6}, {1, 4}, {1, 5}}},        // top row
        {{69, 3}, {{68, 3}, {68, 4}, {69, 2}, {69, 3}, {69, 4}}},  // last row of the level
    };
    for (const Case& c : cases) {
        Square* sq = creator->GetSquare(c.at.first, c.at.second);
        EXPECT_EQ(CellsOf(creator->GetSquaresAround(sq, 1)), c.ring)
            << c.at.first << "," << c.at.second;
    }
}

TEST_F(NeighbourhoodTest, RadiusTwoHoldsInnerCellsOnceAndEveryOuterCell) {
    BuildGrid(TargetType::Top, 70);
    Square* centre = creator->GetSquare(10, 5);
    std::map<Cell, int> seen;
    // Entries are counted because cells two steps away may be listed more than once; code that
    // acts on each entry has to allow for that.
    for (const Cell& cell : CellsOf(creator->GetSquaresAround(centre, 2))) ++seen[cell];

    int inner = 0, outer = 0;
    for (const auto& [cell, count] : seen) {
        const float d =
            Vector3::Distance(creator->GetSquare(cell.first, cell.second)->transform().position(),
                              centre->transform().position());
        if (d < 0.8f) {
            ++inner;
            EXPECT_EQ(count, 1) << cell.first << "," << cell.second;
        } else {
            ++outer;
            // Two steps along a row are 2 * 0.67 = 1.34, the farthest the second ring gets, while
            // the third starts at 3 * 0.58 = 1.74.
            EXPECT_LT(d, 1.5f) << "beyond two steps: " << cell.first << "," << cell.second;
            EXPECT_GE(count, 1);
        }
    }
    // Seven is the centre with its six neighbours. All twelve cells of the second ring exist
    // because (10, 5) is at least two steps from every edge.
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 12);
}

TEST_F(NeighbourhoodTest, InitRangesFollowsTheRowShift) {
    BuildGrid(TargetType::Top, 70);
    creator->InitRanges(creator->GetSquare(4, 5), 1);
    // The result is left in firstCol and lastCol, so the next call overwrites it. Even row 4
    // reaches to the left, 5 - 1 to 5; odd row 3 below reaches to the right, 5 to 5 + 2.
    EXPECT_EQ(std::make_pair(creator->firstCol, creator->lastCol), std::make_pair(4, 5));
    creator->InitRanges(creator->GetSquare(3, 5), 2);
    EXPECT_EQ(std::make_pair(creator->firstCol, creator->lastCol), std::make_pair(5, 7));
}

TEST_F(NeighbourhoodTest, RectangleWalksBothWaysWithInclusiveBounds) {
    BuildGrid(TargetType::Top, 70);
    // The first pair holds the row bounds, the second the column bounds. Columns run down from 4
    // to 2 because the second bound is the smaller one.
    const std::vector<Cell> walk = CellsOf(creator->GetSquares({2, 5}, {4, 2}, /*withEmpty=*/true));
    std::vector<Cell> expected;
    for (int r = 2; r <= 5; ++r)
        for (int c : {4, 3, 2}) expected.emplace_back(r, c);
    EXPECT_EQ(walk, expected);

    // Beyond the level the walk repeats the edge cells.
    const std::vector<Cell> edge = CellsOf(creator->GetSquares({40, 0}, {9, 0}, true));
    EXPECT_EQ(edge, (std::vector<Cell>{{0, 9}, {0, 10}, {0, 10}}));
}

TEST_F(NeighbourhoodTest, RectangleWithoutEmptyCellsTakesTheBallOnTheLeft) {
    BuildGrid(TargetType::Top, 70);
    Ball* ball = MakeGridBall(kBlue, creator->GetSquare(3, 1)->transform().position());
    creator->GetSquare(3, 1)->Busy(ball);
    // Leaving out empty cells does not shorten the list. Cell (3, 1) comes twice, once for itself
    // and once in place of (3, 2), while (3, 0) and (3, 3) stay in although empty, so a caller
    // still has to check for a ball.
    const std::vector<Cell> walk = CellsOf(creator->GetSquares({3, 3}, {0, 3}, false));
    // (3,2) is empty and its left neighbour holds a ball; (3,3) has an empty left neighbour.
    EXPECT_EQ(walk, (std::vector<Cell>{{3, 0}, {3, 1}, {3, 1}, {3, 3}}));
    EXPECT_EQ(CellsOf(creator->GetSquares({3, 3}, {0, 3}, true)),
              (std::vector<Cell>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
}

std::set<Cell> EnabledCells(const creatorBall& grid) {
    std::set<Cell> out;
    // A cell without a collider counts as switched off.
    for (const auto& handle : grid.squares)
        if (handle->boxCollider && handle->boxCollider->enabled())
            out.insert({handle->row, handle->col});
    return out;
}

TEST_F(NeighbourhoodTest, CollidersStayOnOnlyWhereALandingNeedsThem) {
    struct Case {
        TargetType type;
        size_t enabledAfterBuild;
    };
    // In the first two level types only the eleven cells of row 0 start switched on, and the
    // others wait for EnableMeshesAround. A Round level keeps all 781 on.
    for (const Case& c : {Case{TargetType::Top, 11}, Case{TargetType::RescuePets, 11},
                          Case{TargetType::Round, 781}}) {
        // Each case needs an engine without the grid of the case before.
        Engine::Get().Reset();
        BuildGrid(c.type, 70);
        const std::set<Cell> enabled = EnabledCells(*creator);
        EXPECT_EQ(enabled.size(), c.enabledAfterBuild) << static_cast<int>(c.type);
        if (c.type != TargetType::Round) {
            for (const Cell& cell : enabled) EXPECT_EQ(cell.first, 0);
        }
    }
}

TEST_F(NeighbourhoodTest, RingCollidersGoOnAndOffAgain) {
    BuildGrid(TargetType::Top, 70);
    Square* landing = creator->GetSquare(6, 4);
    landing->EnableMeshesAround();
    std::set<Cell> expected;
    for (int c = 0; c < 11; ++c) expected.insert({0, c});
    // The ring covers rows 5 to 7 and so shares no cell with row 0, which makes 11 + 7 = 18
    // enabled cells.
    for (const Cell& cell : CellsOf(creator->GetSquaresAround(landing, 1))) expected.insert(cell);
    EXPECT_EQ(EnabledCells(*creator), expected);

    // This returns to the state after the build, not to everything off: row 0 stays on.
    creator->OffGridColliders();
    EXPECT_EQ(EnabledCells(*creator).size(), 11u);
    creator->EnableGridColliders();
    EXPECT_EQ(EnabledCells(*creator).size(), 781u);
}

}  // namespace
}  // namespace ark::test
