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
#include "items/item_enums.h"
#include "level/level_data.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Ball;
class Square;
struct ItemKind;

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
    /// The star left on an empty top-row cell of a top-clearing level (and by cleared targets).
    static constexpr const char* kTargetStarTemplate = "Prefabs/TargetStar";
    static constexpr const char* kTopBorderName = "TopBorder";
    /// Cells of a rounded level sit this many rows below their map row.
    static constexpr int kRoundRowShift = 6;
    /// Rounded levels hang this far above where the scroll would put the grid.
    static constexpr float kRoundLift = 3.0f;
    /// The height the lowest ball is scrolled to.
    static constexpr float kLowestBallHeight = 0.2f;
    /// The world height where the field comes out from under the score bar (scene value);
    /// none without a bar. The scroll never hides the whole target above it.
    std::function<std::optional<float>()> visibleTop;

    /// How the round's level is loaded: callback(maxRows, maxCols) on success. Empty means
    /// LevelData::LoadLevel (the packaged level of "OpenLevel"); the game binary points it at a
    /// level file given on the command line.
    using LevelLoader = std::function<LevelLoadResult(const std::function<void(int, int)>&)>;
    static inline LevelLoader levelLoader;
    /// The class-wide state as a fresh process has it: the packaged level's loader and the
    /// grid's full size.
    static void ResetState() {
        levelLoader = nullptr;
        columns = 11;
        rows = 70;
        grid.clear();
    }

    /// The build, on the builder's first frame: loads the level, starts the scroll (or hangs a
    /// rounded level around its centre ball), builds the cells and the balls, asks for the
    /// neighbour lists and links balls to cells. A refused level builds nothing and is logged.
    void Start() override;

    /// Makes one ball at `pos` (x, y) under "-Ball". `newball` is true for launcher balls,
    /// whose colour is drawn from the colours on the field; a grid ball of colour `random`
    /// takes a random colour of the level. No `kind` (or a Simple kind of colour random) means
    /// the Simple kind of the resolved colour. Returns nullptr when no colour or kind can be
    /// had (no level colours, or a catalogue without that Simple kind).
    Ball* createBall(ark::Vector3 pos, ItemColor color, bool newball, int row,
                     const ItemKind* kind = nullptr);
    /// A new row of 11 random-colour grid balls on the cells of row j (used by the drop-down).
    void createRow(int j);
    /// A Simple ball of `kind`'s colour at `pos`.
    Ball* CreateItem(ark::Vector3 pos, const ItemKind& kind);
    /// A uniformly random colour of the level; none while the level has no colours.
    std::optional<ItemColor> GetRandomColor() const;
    /// The colours launcher balls are drawn from: those of the last 13 balls tagged "Ball"
    /// that are colour balls, breakable, alive, not shot balls and still on the field
    /// (mainscript::colorsDict), keys 0, 1, 2 … in order of first appearance. Empty with
    /// fewer than 13 tagged balls.
    std::map<int32_t, ItemColor> MakeColorLessRandomise() const;
    /// Makes the balls of `pMap` (11 codes a row, row 0 first): code v in 1 … catalogue
    /// size − 1 gives a ball of that kind (6 rows lower on rounded levels); 0 on the top row of
    /// a top-clearing level gives a target star; other codes give nothing.
    void LoadMap(std::span<const int32_t> pMap);
    /// Links every cell to the grid ball lying on it (by position, not by creation order),
    /// then waits 0.5 s.
    ark::Sequence LinkBallsToMeshes();

    /// The scroll: after 1.1 s brings the lowest ball to kLowestBallHeight over about 1.5 s
    /// (appending a row of cells when a ball lies low), stopping early on the way down when
    /// the top wall reaches topAnchor. It rises no further than keeps the lowest target ball
    /// in sight below visibleTop. `callback` is not used; inGameCheck is always true.
    ark::Sequence MoveUpDownCor(bool inGameCheck, std::function<void()> callback);
    /// Starts the scroll; called by the round controller once a shot has settled.
    void MoveLevelDown();
    /// Appends one row of cells below lastRow, placed in the grid like the others.
    void AddMesh();

  private:
    /// The height of the lowest target ball on the grid; none without one.
    std::optional<float> LowestTargetHeight() const;
    /// The rows the queries may use: the level's rows, but never beyond the cells built.
    int RowLimit() const;
    /// The columns the queries may use: the level's columns, but never beyond `columns`.
    int ColLimit() const;
    /// The radius-1 ring of `sq`, appended to `out`.
    void AppendRing(const Square& sq, std::vector<Square*>& out) const;
};
