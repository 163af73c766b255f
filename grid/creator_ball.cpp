/*
 * Builds the grid of cells and answers questions about it: which cell sits at a row and column,
 * which cells surround another, which lie in a rectangle. createMesh fills squares row by row, and
 * GetSquare turns a row and column into an index into that list, so the order of creation must not
 * change. The neighbour and rectangle queries go through GetSquare and share its limits, while the
 * collider switches mostly walk the whole list.
 */
#include "grid/creator_ball.h"

#include "ball/ball.h"
#include "grid/get_squares_parameters.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

void creatorBall::Awake() {
    if (!Instance) Instance = this;
}

void creatorBall::OnDestroy() {
    // Only the registered instance clears the pointer; a second creator, which Awake did not
    // register, leaves it alone.
    if (Instance == this) Instance.reset();
}

// ---- building the cells --------------------------------------------------------------------

void creatorBall::createMesh() {
    // The bound is inclusive, so rows + 1 rows are made. Columns run innermost because GetSquare
    // expects the cell at col + columns * row.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) MakeCell(r, c);
    OffGridColliders();
}

Square* creatorBall::MakeCell(int r, int c) {
    const ark::Vector3 origin = transform().position();
    ark::GameObject* cell = ark::Instantiate(cellTemplate, origin, transform().eulerZ());
    if (!cell) return nullptr;
    Square* square = cell->GetComponent<Square>();
    if (!square) {
        ark::Destroy(cell);
        return nullptr;
    }
    ark::Transform& t = cell->transform();
    if (ark::GameObject* meshes = ark::GameObject::Find(kMeshesName))
        t.SetParent(&meshes->transform(), false);
    t.SetLocalScale(cellScale);
    const ark::Vector3 scale = t.localScale();
    // The cell's scale doubles as the grid step: with scale 0.5, column 4 lies 2.0 right of the
    // origin plus the row's offset, and row 4 lies 2.0 below it.
    const ark::Vector3 local{origin.x + scale.x * static_cast<float>(c) + RowOffset(r),
                             origin.y - scale.y * static_cast<float>(r), origin.z};
    if (t.parent())
        t.SetLocalPosition(local);
    else
        t.SetPosition(local);
    cell->SetTag(kMeshTag);
    cell->SetName(cell->name() + std::to_string(ark::Engine::Get().Tagged(kMeshTag).size()));
    square->offset = RowOffset(r);
    square->row = r;
    square->col = c;
    squares.emplace_back(square);
    lastRow = r;
    return square;
}

// ---- neighbourhood queries -------------------------------------------------------------------

int creatorBall::RowLimit() const {
    // Integer division counts complete rows only: 25 squares at 10 columns give 2. The test on
    // columns avoids dividing by zero.
    const int built = columns > 0 ? static_cast<int>(squares.size()) / columns : 0;
    return std::min(maxRows, built);
}

int creatorBall::ColLimit() const {
    return std::min(maxCols, columns);
}

// Positions outside the grid are clamped to the nearest edge cell rather than refused, so callers
// that must tell the two apart check the bounds themselves. With 6 rows and 10 columns in use,
// (-1, 12) gives row 0, column 9. The index steps by columns, the width as built, even when
// maxCols is smaller. Null means an empty grid or a cell that is gone.
Square* creatorBall::GetSquare(int row, int col) const {
    const int rowLimit = RowLimit();
    const int colLimit = ColLimit();
    if (rowLimit <= 0 || colLimit <= 0) return nullptr;
    row = std::clamp(row, 0, rowLimit - 1);
    col = std::clamp(col, 0, colLimit - 1);
    const size_t index = static_cast<size_t>(col) + static_cast<size_t>(columns) * row;
    if (index >= squares.size()) return nullptr;
    return squares[index].get();
}

// Appends the cell itself along with its neighbours, up to seven in all. For an unshifted cell at
// row 4, column 5 that is columns 4 to 6 in row 4 and columns 4 to 5 in rows 3 and 5; a shifted
// cell takes columns 5 to 6 there instead.
void creatorBall::AppendRing(const Square& sq, std::vector<Square*>& out) const {
    const int rowLimit = RowLimit();
    const int colLimit = ColLimit();
    const int r0 = sq.row;
    const int c0 = sq.col;
    const bool shifted = sq.offset > 0;
    for (int r = r0 - 1; r <= r0 + 1; ++r) {
        // Rows outside the grid are judged by their clamped neighbour; they add nothing anyway.
        const Square* probe = GetSquare(r, 0);
        if (!probe) continue;
        const bool sameParity = (probe->offset > 0) == shifted;
        int from = c0 - 1;
        int to = c0 + 1;
        if (!sameParity) {
            // An adjacent row touches two cells: the shifted row's cells sit half a step right.
            if (shifted)
                from = c0;
            else
                to = c0;
        }
        for (int c = from; c <= to; ++c) {
            if (r < 0 || r >= rowLimit || c < 0 || c >= colLimit) continue;
            if (Square* cell = GetSquare(r, c)) out.push_back(cell);
        }
    }
}

// Grows outwards one ring per step, starting from the ring that also holds sq. New cells are
// compared with the snapshot only, so from radius 2 on a cell reached from two sides is listed
// more than once. A radius below 1 still gives the first ring.
std::vector<Square*> creatorBall::GetSquaresAround(Square* sq, int radius) {
    std::vector<Square*> result;
    if (!sq) return result;
    AppendRing(*sq, result);
    for (int step = 1; step < radius; ++step) {
        const std::vector<Square*> snapshot = result;
        std::vector<Square*> ring;
        for (Square* s : snapshot) {
            ring.clear();
            AppendRing(*s, ring);
            for (Square* n : ring)
                if (std::find(snapshot.begin(), snapshot.end(), n) == snapshot.end())
                    result.push_back(n);
        }
    }
    return result;
}

// Spans radius columns to the left of an unshifted cell and to the right of a shifted one: column
// 5 with radius 2 gives 3 to 5 or 5 to 7. The ends are not clamped to the grid.
void creatorBall::InitRanges(Square* sq, int radius) {
    if (!sq) return;
    if (sq->offset == 0) {
        firstCol = sq->col - radius;
        lastCol = sq->col;
    } else if (sq->offset > 0) {
        firstCol = sq->col;
        lastCol = sq->col + radius;
    }
}

std::vector<Square*> creatorBall::GetSquares(ark::Vector2 section, ark::Vector2 origin,
                                             bool withEmpty) const {
    std::vector<Square*> result;
    // Converting a NaN or an infinity to int is undefined, so such input ends here with an empty
    // result.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(section.x) ||
        !std::isfinite(section.y))
        return result;
    const float sx = std::clamp(section.x, 0.0f, static_cast<float>(ColLimit()));
    const float sy = std::clamp(section.y, 0.0f, static_cast<float>(RowLimit()));
    // The walk runs from origin towards section in either direction: from row 5 to row 2 the step
    // is -1. Fractions are cut off by the casts.
    const GetSquaresParameters rowWalk(static_cast<int>(origin.y), static_cast<int>(sy),
                                       sy < origin.y ? -1 : 1);
    const GetSquaresParameters colWalk(static_cast<int>(origin.x), static_cast<int>(sx),
                                       sx < origin.x ? -1 : 1);
    for (int r = rowWalk.start; rowWalk.GetEnd(r, rowWalk.max); r += rowWalk.step) {
        for (int c = colWalk.start; colWalk.GetEnd(c, colWalk.max); c += colWalk.step) {
            Square* cell = GetSquare(r, c);
            if (!cell) continue;
            // An empty cell gives way to a busy left neighbour, so that neighbour can appear twice
            // in the result; with no busy one there, the empty cell itself is kept. At column 0
            // the clamping makes left the cell itself, which changes nothing.
            if (!cell->Busy() && !withEmpty) {
                Square* left = GetSquare(r, c - 1);
                if (left && left->Busy()) cell = left;
            }
            result.push_back(cell);
        }
    }
    return result;
}

// ---- cell colliders --------------------------------------------------------------------------

void creatorBall::EnableGridCollidersAroundSquare(Square* sq) {
    // The ring includes sq, so its own collider is switched on too; a null sq yields no cells.
    for (Square* cell : GetSquaresAround(sq, 1))
        if (ark::BoxCollider2D* box = cell->boxCollider.get()) box->SetEnabled(true);
}

void creatorBall::EnableGridColliders() {
    for (const ark::Handle<Square>& handle : squares)
        if (Square* cell = handle.get())
            if (ark::BoxCollider2D* box = cell->boxCollider.get()) box->SetEnabled(true);
}

void creatorBall::OffGridColliders() {
    // Rounded levels hang around their centre ball: every cell stays collidable there.
    if (LevelData::GetTarget() == TargetType::Round) return;
    for (const ark::Handle<Square>& handle : squares) {
        Square* cell = handle.get();
        // Row 0 keeps its colliders, so the top edge of the grid can still be hit.
        if (!cell || cell->row <= 0) continue;
        if (ark::BoxCollider2D* box = cell->boxCollider.get(); box && box->enabled())
            box->SetEnabled(false);
    }
}
