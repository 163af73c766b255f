// The round controller's neighbour lists and cell links, kept up to date incrementally.
//
// A full rebuild asks physics for the neighbours of every grid ball (about 770 overlap queries
// on a full field) and for the ball on every empty cell. Both change only where a ball snapped,
// was destroyed, started to fall or otherwise appeared, left or moved in the grid. So each
// refresh compares every ball with what it was at the last one (its layer, tag, colliders and
// place relative to the ball parent) and rebuilds, with the same queries, only the lists that
// such a change can touch: the changed ball's own, those that listed it, and those near where
// it now is. The full rebuild stays as connectNearBallsGlobal and as the checking functions
// the tests compare with.
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "round/mainscript.h"
#include "scenes/layers.h"

#include <algorithm>
#include <sstream>

namespace {

/// How far a collider's edge can lie from its ball's centre (a grid ball's box is 0.65 wide,
/// so its corner is 0.46 away); a margin on top, since looking at a few more lists is harmless.
constexpr float kColliderReach = 0.6f;
/// A cell takes the grid ball lying within this distance of its centre.
constexpr float kCellReach = 0.1f;
/// A ball further than this from its cell has left it; its cell's ring says nothing.
constexpr float kOffCell = 0.3f;
/// Whatever lies on a cell lies within Ball::kNearRadius of a ball this close to the cell's
/// centre, with a wide margin for rounding.
constexpr float kCellInsideList = Ball::kNearRadius - kCellReach - 0.1f;

std::vector<ark::Handle<Ball>> ListedBalls() {
    std::vector<ark::Handle<Ball>> out;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball")) {
        if (object->layer() != GameLayers::Ball) continue;
        if (Ball* ball = Ball::Of(*object)) out.emplace_back(ball);
    }
    return out;
}

std::string Names(const std::vector<ark::Handle<Ball>>& list) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < list.size(); ++i) {
        const Ball* ball = list[i].get();
        out << (i ? " " : "") << (ball ? ball->gameObject().name() : std::string("(gone)"));
    }
    out << "]";
    return out.str();
}

}  // namespace

// ---- what a ball was ---------------------------------------------------------------------

mainscript::BallPlace mainscript::PlaceOf(const Ball& ball) const {
    BallPlace place;
    place.generation = ball.id().generation;
    const ark::GameObject& object = ball.gameObject();
    const bool onLayer = object.layer() == GameLayers::Ball;
    place.listed = onLayer && object.CompareTag("Ball");
    const ark::BoxCollider2D* box = ball.m_boxCollider2d.get();
    const ark::CircleCollider2D* circle = ball.m_circleCollider2d.get();
    const bool boxOn = box && box->isActiveAndEnabled();
    const bool circleOn = circle && circle->isActiveAndEnabled();
    place.present = onLayer && (boxOn || circleOn);
    if (!place.present && !place.listed) return place;
    const ark::Transform& at = ball.transform();
    const ark::GameObject* parent = Balls.get();
    if (parent && at.parent() == &parent->transform())
        place.local = at.localPosition();
    else if (parent)
        place.local = parent->transform().InverseTransformPoint(at.position());
    else
        place.local = at.position();
    place.scale = at.localScale();
    if (boxOn) place.box = box->size();
    if (circleOn) place.radius = circle->radius();
    return place;
}

// ---- the neighbour lists -----------------------------------------------------------------

void mainscript::connectNearBallsGlobal() {
    RebuildAllLists();
    movedBalls_.clear();
    cellsKnown_ = false;
}

void mainscript::RebuildAllLists() {
    // Balls made or moved this frame must be seen where they are now.
    ark::Physics2D::SyncTransforms();
    const std::vector<ark::Handle<Ball>> listed = ListedBalls();
    for (const ark::Handle<Ball>& entry : listed)
        if (Ball* ball = entry.get()) ball->connectNearBalls();
    // Record every ball as it is now: the balls that keep lists and every ball they list.
    places_.clear();
    recorded_.clear();
    ++refreshNumber_;
    const auto record = [this](Ball* ball) {
        const uint32_t slot = ball->id().slot;
        uint32_t& seen = ark::SlotIn(seenIn_, slot);
        if (seen == refreshNumber_) return;
        seen = refreshNumber_;
        const BallPlace place = PlaceOf(*ball);
        ark::SlotIn(places_, slot) = place;
        if (place.present || place.listed) recorded_.emplace_back(ball);
    };
    for (const ark::Handle<Ball>& entry : listed) {
        Ball* ball = entry.get();
        if (!ball) continue;
        record(ball);
        for (const ark::Handle<Ball>& near : ball->nearBalls)
            if (Ball* other = near.get()) record(other);
    }
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("centerball"))
        if (Ball* ball = Ball::Of(*object)) record(ball);
}

void mainscript::RefreshNeighbourLists() {
    if (places_.empty()) {
        connectNearBallsGlobal();
        return;
    }
    const uint32_t now = ++refreshNumber_;
    // 1. What changed since the last refresh: every ball recorded then, and every ball that
    // keeps a list or can be listed now.
    std::vector<Ball*> changed;
    bool anyGone = false;
    std::vector<ark::Handle<Ball>> recorded;
    recorded.reserve(recorded_.size());
    const auto visit = [&](Ball* ball) {
        const uint32_t slot = ball->id().slot;
        uint32_t& seen = ark::SlotIn(seenIn_, slot);
        if (seen == now) return;
        seen = now;
        const BallPlace place = PlaceOf(*ball);
        BallPlace& was = ark::SlotIn(places_, slot);
        if (!(was == place)) {
            was = place;
            ark::SlotIn(changedIn_, slot) = now;
            changed.push_back(ball);
        }
        if (place.present || place.listed) recorded.emplace_back(ball);
    };
    for (const ark::Handle<Ball>& entry : recorded_) {
        if (Ball* ball = entry.get()) {
            visit(ball);
        } else {
            // Gone: whoever listed it lists it no more.
            const uint32_t slot = entry.id().slot;
            if (ark::SlotIn(seenIn_, slot) != now &&
                ark::SlotIn(places_, slot).generation == entry.id().generation) {
                places_[slot] = {};
                ark::SlotIn(changedIn_, slot) = now;
                anyGone = true;
            }
        }
    }
    const std::vector<ark::Handle<Ball>> listed = ListedBalls();
    for (const ark::Handle<Ball>& entry : listed)
        if (Ball* ball = entry.get()) visit(ball);
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("centerball"))
        if (Ball* ball = Ball::Of(*object)) visit(ball);
    recorded_ = std::move(recorded);
    if (changed.empty() && !anyGone) return;
    for (Ball* ball : changed) movedBalls_.emplace_back(ball);
    // Most of the field changed (its build, a grid move): the full rebuild is cheaper than
    // looking around every change.
    if (changed.size() * 2 > listed.size()) {
        RebuildAllLists();
        return;
    }

    // 2. The lists that can differ: a changed ball's own, every list that holds a changed or
    // gone ball, and every list near where a changed ball can now be listed.
    std::vector<Ball*> stale;
    std::vector<uint32_t>& mark = seenIn_;
    const uint32_t staleMark = ++refreshNumber_;
    const auto markStale = [&](Ball* ball) {
        uint32_t& m = ark::SlotIn(mark, ball->id().slot);
        if (m == staleMark) return;
        m = staleMark;
        stale.push_back(ball);
    };
    const auto changedNow = [&](const ark::Handle<Ball>& entry) {
        const uint32_t slot = entry.id().slot;
        return !entry || (slot < changedIn_.size() && changedIn_[slot] == now);
    };
    for (const ark::Handle<Ball>& entry : listed) {
        Ball* ball = entry.get();
        if (!ball) continue;
        if (changedNow(entry) ||
            std::any_of(ball->nearBalls.begin(), ball->nearBalls.end(), changedNow))
            markStale(ball);
    }
    ark::Physics2D::SyncTransforms();
    const int ballMask = GameLayers::Mask(GameLayers::Ball);
    for (Ball* ball : changed) {
        if (!places_[ball->id().slot].present) continue;
        for (ark::Collider2D* found : ark::Physics2D::OverlapCircleAll(
                 ball->transform().position(), Ball::kNearRadius + kColliderReach, ballMask)) {
            Ball* near = Ball::Of(found->gameObject());
            if (near && near->gameObject().CompareTag("Ball")) markStale(near);
        }
    }
    for (Ball* ball : stale) ball->connectNearBalls();
}

std::vector<std::string> mainscript::NeighbourListsAgainstRebuild() const {
    std::vector<std::string> out;
    ark::Physics2D::SyncTransforms();
    for (const ark::Handle<Ball>& entry : ListedBalls()) {
        const Ball* ball = entry.get();
        if (!ball) continue;
        const std::vector<ark::Handle<Ball>> rebuilt = ball->NearBallsNow();
        if (rebuilt != ball->nearBalls)
            out.push_back(ball->gameObject().name() + ": kept " + Names(ball->nearBalls) +
                          ", rebuilt " + Names(rebuilt));
    }
    return out;
}

// ---- the cell links ----------------------------------------------------------------------

namespace {
/// The cell takes the first resting ball lying on its centre (what a full re-attachment does
/// for each empty cell).
void LinkCell(Square& cell, int ballMask) {
    for (ark::Collider2D* found :
         ark::Physics2D::OverlapCircleAll(cell.transform().position(), kCellReach, ballMask)) {
        if (cell.Busy()) break;
        Ball* ball = Ball::Of(found->gameObject());
        if (!ball) continue;
        cell.Busy(ball);
        if (bouncer* mover = ball->GetComponent<bouncer>()) mover->offset = cell.offset;
    }
}
}  // namespace

void mainscript::RelinkAllCells() {
    ark::Physics2D::SyncTransforms();
    const int ballMask = GameLayers::Mask(GameLayers::Ball);
    linkedCells_.clear();
    for (ark::GameObject* cellObject :
         ark::GameObject::FindGameObjectsWithTag(creatorBall::kMeshTag)) {
        Square* cell = cellObject->GetComponent<Square>();
        if (!cell) continue;
        // A cell that holds a ball takes no other, so it needs no query.
        if (!cell->Busy()) LinkCell(*cell, ballMask);
        if (cell->Busy()) linkedCells_.emplace_back(cell);
    }
    movedBalls_.clear();
    cellsKnown_ = true;
}

bool mainscript::LeftCellEmpty(const Ball& ball, const Square& cell) const {
    // The ball's list was brought up to date just before it started to fall, and nothing has
    // moved since. A collider lying on the cell meets the circle of the list's radius around
    // the ball, so its ball is in that full list; when none of those is still on the grid-ball
    // layer, the cell's query would find nothing.
    const uint32_t slot = ball.id().slot;
    if (slot >= places_.size()) return false;
    const BallPlace& was = places_[slot];
    if (!was.listed || was.generation != ball.id().generation) return false;
    if (ball.nearBalls.size() >= Ball::kMaxNearBalls) return false;
    if (ark::Vector3::Distance(cell.transform().position(), ball.transform().position()) >
        kCellInsideList)
        return false;
    return std::none_of(ball.nearBalls.begin(), ball.nearBalls.end(),
                        [](const ark::Handle<Ball>& entry) {
                            const Ball* near = entry.get();
                            return near && near->gameObject().layer() == GameLayers::Ball;
                        });
}

void mainscript::ReattachBallsToCells(const BallList& cutLoose) {
    ::creatorBall* builder = creatorBall.get();
    if (!cellsKnown_ || !builder) {
        RelinkAllCells();
        return;
    }
    std::vector<const Square*> leftEmpty;
    for (const ark::Handle<Ball>& entry : cutLoose) {
        const Ball* ball = entry.get();
        const Square* cell = ball ? ball->square.get() : nullptr;
        if (cell && ball->falling && !cell->Busy() && LeftCellEmpty(*ball, *cell))
            leftEmpty.push_back(cell);
    }
    std::sort(leftEmpty.begin(), leftEmpty.end());
    // A cell can take a ball only where one was unlinked (its cell emptied) or where a ball
    // moved, appeared or left: the cells around it.
    std::vector<Square*> look;
    std::vector<ark::Handle<Square>> linked;
    linked.reserve(linkedCells_.size());
    for (const ark::Handle<Square>& entry : linkedCells_) {
        Square* cell = entry.get();
        if (!cell) continue;
        if (cell->Busy())
            linked.push_back(entry);
        else
            look.push_back(cell);
    }
    for (const ark::Handle<Ball>& entry : movedBalls_) {
        Ball* ball = entry.get();
        // Only a collider on the grid-ball layer can be found on a cell.
        if (!ball || !PlaceOf(*ball).present) continue;
        Square* own = ball->square.get();
        if (!own || ark::Vector3::Distance(own->transform().position(),
                                           ball->transform().position()) > kOffCell) {
            // Off its cell: it may lie on any.
            RelinkAllCells();
            return;
        }
        for (Square* cell : builder->GetSquaresAround(own, 1)) look.push_back(cell);
    }
    movedBalls_.clear();
    // In the order of the full pass, which visits the cells as they were made.
    std::sort(look.begin(), look.end(), [](const Square* a, const Square* b) {
        return a->row != b->row ? a->row < b->row : a->col < b->col;
    });
    look.erase(std::unique(look.begin(), look.end()), look.end());
    if (!look.empty()) ark::Physics2D::SyncTransforms();
    const int ballMask = GameLayers::Mask(GameLayers::Ball);
    for (Square* cell : look)
        if (!cell->Busy() && !std::binary_search(leftEmpty.begin(), leftEmpty.end(), cell))
            LinkCell(*cell, ballMask);
    if (look.empty()) {
        linkedCells_ = std::move(linked);
        return;
    }
    // The cells looked at join the linked ones when they hold a ball, each once.
    const uint32_t now = ++reattachNumber_;
    const auto firstTime = [&](const Square& cell) {
        uint32_t& mark = ark::SlotIn(cellListedIn_, cell.id().slot);
        if (mark == now) return false;
        mark = now;
        return true;
    };
    for (const ark::Handle<Square>& entry : linked) firstTime(*entry.get());
    for (Square* cell : look)
        if (cell->Busy() && firstTime(*cell)) linked.emplace_back(cell);
    linkedCells_ = std::move(linked);
}

std::vector<std::string> mainscript::CellLinksAgainstRebuild() const {
    std::vector<std::string> out;
    ark::Physics2D::SyncTransforms();
    const int ballMask = GameLayers::Mask(GameLayers::Ball);
    for (ark::GameObject* cellObject :
         ark::GameObject::FindGameObjectsWithTag(creatorBall::kMeshTag)) {
        const Square* cell = cellObject->GetComponent<Square>();
        if (!cell || cell->Busy()) continue;
        for (ark::Collider2D* found : ark::Physics2D::OverlapCircleAll(
                 cellObject->transform().position(), kCellReach, ballMask))
            if (const Ball* ball = Ball::Of(found->gameObject())) {
                out.push_back(cellObject->name() + " (row " + std::to_string(cell->row) + ", col " +
                              std::to_string(cell->col) + ") would take " +
                              ball->gameObject().name());
                break;
            }
    }
    return out;
}
