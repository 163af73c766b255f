#pragma once
// The grid builder on the scene object "Creator": it owns the honeycomb of cells and answers
// the neighbourhood queries, and it is the factory of every ball of the round.
//
// The class is shared by two pieces of code:
//   - grid/creator_ball.cpp: the grid record, building the 71 x 11 cells (createMesh) and the
//     neighbourhood queries (GetSquare, GetSquaresAround, InitRanges, GetSquares and the
//     collider switches);
//   - the level construction code (a source file of its own): the start-up sequence, LoadMap,
//     createBall and the colour rules, the scrolling (MoveUpDownCor, AddMesh) and the linking
//     of balls to cells. Its members are declared in the marked section below.
//
// Geometry. With (X, Y, Z) the builder's world position and (Sx, Sy) = cellScale, the cell in
// row r, column c sits, relative to the grid root "-Meshes", at (X + Sx·c + s(r), Y − Sy·r, Z),
// where s(r) = offsetStep on odd rows and 0 on even rows. Row 0 is the top row.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <string>
#include <vector>

class Square;

namespace ark {
class GameObject;
class Transform;
}  // namespace ark

class creatorBall final : public ark::Component {
  public:
    /// The single instance, set when the builder is created.
    static inline ark::Handle<creatorBall> Instance;

    /// Template paths of the ball and the cell.
    static constexpr const char* kBallTemplate = "Prefabs/Ball";
    static constexpr const char* kCellTemplate = "Prefabs/Cell";
    /// Scene objects the builder works with.
    static constexpr const char* kMeshesName = "-Meshes";
    static constexpr const char* kBallParentName = "-Ball";
    static constexpr const char* kCreatorName = "Creator";
    /// Tag of every grid cell.
    static constexpr const char* kMeshTag = "Mesh";

    // ---- the record --------------------------------------------------------------------------
    std::string ball_hd = kBallTemplate;  ///< ball template used for all balls
    std::string ball_ld, bug_hd, bug_ld;  ///< not used by any rule
    std::string cellTemplate = kCellTemplate;
    std::string ball;  ///< the ball template in use; ball_hd once the round starts
    /// Scale given to every cell copy; the cell spacing follows it.
    ark::Vector3 cellScale{0.67f, 0.58f, 1};

    /// Cells per row, and the rows below row 0 that the builder makes (rows + 1 in all).
    static inline int32_t columns = 11;
    static inline int32_t rows = 70;
    static inline std::vector<ark::Vector2> grid;  ///< not used by any rule

    int32_t lastRow = -1;                 ///< the last cell row created; -1 before any
    float offsetStep = 0.33f;             ///< shift of odd rows
    ark::Handle<ark::GameObject> Meshes;  ///< parent of all balls: "-Ball"
    /// Every cell in creation order: index = column + columns·row.
    std::vector<ark::Handle<Square>> squares;
    std::vector<int32_t> map;  ///< the level map last built
    /// The level's size ("SIZE"), handed over when the level is loaded.
    int32_t maxCols = 0;
    int32_t maxRows = 0;
    float testNumber = 0;                    ///< not used by any rule
    ark::Handle<ark::GameObject> topAnchor;  ///< a fixed point near the top of the screen
    ark::Handle<ark::GameObject> _Meshes;    ///< read only for a diagnostic print
    bool levelMoving = false;                ///< a scroll is running
    /// Scratch of the ring query: the column range of the neighbourhood row being walked.
    int32_t firstCol = 0;
    int32_t lastCol = 0;

    /// On creation: becomes Instance when there is none yet.
    void Awake() override;
    void OnDestroy() override;

    // ---- building the cells ------------------------------------------------------------------
    /// Makes rows 0 … `rows` of `columns` cells from the cell template under "-Meshes" (or as
    /// roots when it is missing), then switches the grid colliders off (OffGridColliders).
    void createMesh();
    /// Makes one cell of row r, column c from the cell template, placed by the geometry above,
    /// tagged "Mesh", and appends it to squares. Returns nullptr when the template is missing.
    Square* MakeCell(int r, int c);
    /// The row shift s(r).
    float RowOffset(int r) const { return (r % 2 != 0) ? offsetStep : 0.0f; }

    // ---- neighbourhood queries ---------------------------------------------------------------
    /// The cell at (row, col), clamped to the level's size and to the rows built, so a request
    /// outside gives the nearest edge cell. nullptr only while no cell exists.
    Square* GetSquare(int row, int col) const;
    /// The honeycomb neighbourhood of `sq` within `radius` steps, `sq` included. For radius 2
    /// and more a cell may appear more than once (once per inner cell it touches).
    std::vector<Square*> GetSquaresAround(Square* sq, int radius);
    /// Sets firstCol and lastCol to the columns a neighbouring row spans around `sq`.
    void InitRanges(Square* sq, int radius);
    /// The cells of the rectangle from `origin` to `section` (x columns, y rows, both bounds
    /// inclusive). Without `withEmpty`, an empty cell whose left neighbour holds a ball gives
    /// that neighbour instead.
    std::vector<Square*> GetSquares(ark::Vector2 section, ark::Vector2 origin,
                                    bool withEmpty) const;

    // ---- cell colliders ----------------------------------------------------------------------
    /// Switches on the colliders of the ring of cells around `sq`.
    void EnableGridCollidersAroundSquare(Square* sq);
    /// Switches on the collider of every cell.
    void EnableGridColliders();
    /// Switches off the collider of every cell below row 0, except on rounded levels, where
    /// every cell stays collidable.
    void OffGridColliders();

    // ---- level construction (added by the level construction code) ---------------------------

  private:
    /// The rows the queries may use: the level's rows, but never beyond the cells built.
    int RowLimit() const;
    /// The columns the queries may use: the level's columns, but never beyond `columns`.
    int ColLimit() const;
    /// The radius-1 ring of `sq`, appended to `out`.
    void AppendRing(const Square& sq, std::vector<Square*>& out) const;
};
