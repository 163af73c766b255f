// The destruction and falling half of the round controller: the group destruction one ball per
// physics step, the falling check that ends every move, the cell re-attachment, the black-hole
// ending of a move and the grid moves.
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/effect_templates.h"
#include "scenes/layers.h"
#include "scenes/sound/sound_base.h"

#include <algorithm>
#include <unordered_set>

namespace {

/// A list of more than this many balls may show the praise banner.
constexpr size_t kPraiseListSize = 10;
/// The falling check waits a fiftieth of a second per ball of a large group.
constexpr float kFallDelayPerBall = 1.0f / 50.0f;
constexpr float kAfterReattach = 0.2f;
/// dropUp moves the grid up this far in this time.
constexpr float kDropUpDistance = 0.5f;
constexpr float kDropUpTime = 0.3f;

/// The live Balls of every object tagged "Ball", in the scene's order.
std::vector<ark::Handle<Ball>> TaggedBalls(bool gridLayerOnly) {
    std::vector<ark::Handle<Ball>> out;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball")) {
        if (gridLayerOnly && object->layer() != GameLayers::Ball) continue;
        if (Ball* ball = Ball::Of(*object)) out.emplace_back(ball);
    }
    return out;
}

uint64_t Key(ark::ObjectId id) {
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}

}  // namespace

// ---- group destruction -----------------------------------------------------------------------

void mainscript::destroyBallsArray(const BallList& b, float speed, bool byPower, bool colorBall,
                                   Callback callback) {
    destroyBallsArray(std::make_shared<const BallList>(b), speed, byPower, colorBall,
                      std::move(callback));
}

void mainscript::destroyBallsArray(std::shared_ptr<const BallList> b, float /*speed*/, bool byPower,
                                   bool colorBall, Callback callback) {
    if (!b) b = std::make_shared<const BallList>();
    StartCoroutine(DestroyCor(std::move(b), byPower, colorBall, std::move(callback)));
}

ark::Sequence mainscript::DestroyCor(std::shared_ptr<const BallList> handedIn, bool byPower,
                                     bool colorBall, Callback callback) {
    BallList copy;
    for (const ark::Handle<Ball>& entry : *handedIn)
        if (entry && !findInArray(copy, entry.get())) copy.push_back(entry);
    int points = 1;
    int destroyed = 0;
    for (const ark::Handle<Ball>& entry : copy) {
        Ball* ball = entry.get();
        if (!ball) continue;
        // Another sequence is destroying it already; it scores there.
        if (findInArray(destroyingBalls, ball)) continue;
        if (colorBall) ball->colorBoost = true;
        co_await ark::WaitForFixedUpdate();
        ball = entry.get();
        if (!ball) continue;
        destroyingBalls.push_back(entry);
        ++points;
        if (handedIn->size() > kPraiseListSize && ark::Random::Range(0, 10) >= 6)
            if (ark::GameObject* praise = perfect.get()) praise->SetActive(true);
        ball->scoreCombo = points;
        SoundBase::PlayBurstPop(destroyed++);
        ball->destroy(byPower, {}, nullptr);
    }
    if (callback) callback();
}

// ---- the falling check -----------------------------------------------------------------------

ark::Sequence mainscript::SeekAndDestroyAloneBall() {
    newBall2.reset();
    co_await ark::WaitForSeconds(std::max(
        kFallCheckDelay, static_cast<float>(countOfPreparedToDestroy) * kFallDelayPerBall));
    FallingCheck();
    dropingDown = false;
    if (::creatorBall* builder = creatorBall.get()) builder->MoveLevelDown();

    co_await ark::WaitForEndOfFrame();
    co_await WaitWhileDestroy();
    newBall.reset();
    if (GameEvent::Current() == GameState::BlockedGame) GameEvent::SetCurrent(GameState::Playing);
    SetColorsForNewBall();
}

void mainscript::FallingCheck() {
    RefreshNeighbourLists();
    DropLooseBalls();
    ReattachBallsToCells(cutLoose_);
    cutLoose_.clear();
}

void mainscript::DropLooseBalls() {
    cutLoose_.clear();
    arraycounter = 0;
    controlArray.clear();
    ++anchoredRun_;  // empties the table of controlArray's ids
    // One work list for every start ball: only a successful search empties it, so a later
    // failed search hands the earlier cluster over again, and FallBalls skips what already
    // falls.
    BallList w;
    anchorSearch.active = true;
    ++anchorSearch.run;
    ++anchorSearch.listMark;
    const ark::GameObject* top = TopBorder.get();
    anchorSearch.hasTop = top != nullptr;
    if (top) anchorSearch.topY = top->transform().position().y;
    for (const ark::Handle<Ball>& entry : TaggedBalls(false)) {
        Ball* ball = entry.get();
        if (!ball || IsAnchored(ball) || ball->nearBalls.size() > 6 || ball->falling ||
            ball->enabled())
            continue;
        ball->checkNearestBall(w);
        if (!w.empty()) FallBalls(w);
    }
    anchorSearch.active = false;
}

ark::Vector3 mainscript::AnchorSearch::PositionOf(const Ball& ball) {
    const uint32_t slot = ball.id().slot;
    ark::Vector3& at = ark::SlotIn(position, slot);
    if (uint32_t& seen = ark::SlotIn(positionRun, slot); seen != run) {
        seen = run;
        at = ball.transform().position();
    }
    return at;
}

bool mainscript::AnchorSearch::InList(const Ball& ball) const {
    const uint32_t slot = ball.id().slot;
    return slot < listed.size() && listed[slot] == listMark;
}

void mainscript::AnchorSearch::Listed(const Ball& ball) {
    ark::SlotIn(listed, ball.id().slot) = listMark;
}

void mainscript::FallBalls(const BallList& b) {
    // The move's list grows by the whole cluster: looked up in a set, not walked per ball.
    std::unordered_set<uint64_t> listed;
    listed.reserve(destroyingBalls.size() + b.size());
    for (const ark::Handle<Ball>& entry : destroyingBalls) listed.insert(Key(entry.id()));
    std::vector<Ball*> cut;
    cut.reserve(b.size());
    for (const ark::Handle<Ball>& entry : b) {
        Ball* ball = entry.get();
        if (!ball) continue;
        if (listed.insert(Key(ball->id())).second) destroyingBalls.push_back(entry);
        if (!ball->Destroyed() && !ball->falling) cut.push_back(ball);
    }
    Ball::StartFalling(cut);
    if (anchorSearch.active) cutLoose_.insert(cutLoose_.end(), cut.begin(), cut.end());
}

ark::Sequence mainscript::getBallsForMesh() {
    // Started after the grid moved: every ball may lie on another cell now.
    RelinkAllCells();
    co_await ark::WaitForSeconds(kAfterReattach);
}

bool mainscript::IsAnchored(const Ball* ball) const {
    if (!ball) return false;
    const ark::ObjectId id = ball->id();
    if (id.slot >= anchored_.size()) return false;
    const AnchoredMark& mark = anchored_[id.slot];
    return mark.run == anchoredRun_ && mark.generation == id.generation;
}

void mainscript::AddAnchored(const BallList& b) {
    for (const ark::Handle<Ball>& entry : b) {
        const ark::ObjectId id = entry.id();
        AnchoredMark& mark = ark::SlotIn(anchored_, id.slot);
        if (mark.run == anchoredRun_ && mark.generation == id.generation) continue;
        mark = {anchoredRun_, id.generation};
        controlArray.push_back(entry);
    }
}

bool mainscript::findInArray(const BallList& b, const Ball* destObj) {
    return Ball::findInArray(b, destObj);
}

// ---- single balls and the black hole ---------------------------------------------------------

void mainscript::DestroySingle(ark::GameObject* obj, float /*speed*/) {
    if (!obj) return;
    Ball* ball = obj->GetComponent<Ball>();
    // A light ball takes its whole row with it.
    if (obj->CompareTag("light")) {
        SoundBase::Play(&SoundBase::spark);
        // The light flashes where it was, in front of the balls; a scene without the effect
        // shows nothing.
        if (ark::Engine::Get().HasTemplate(scenes::kSparksTemplate)) {
            const ark::Vector3 at = obj->transform().position();
            ark::Instantiate(scenes::kSparksTemplate, {at.x, at.y, at.z - 1});
        }
        DestroyLine(ball, false, nullptr);
    }
    if (ball) ball->destroy();
}

ark::Sequence mainscript::BlackHole(ark::Handle<ark::GameObject> obj) {
    newBall2.reset();
    DestroySingle(obj.get(), 0.1f);
    co_await ark::WaitForEndOfFrame();
    co_await WaitWhileDestroy();
    newBall.reset();
    if (GameEvent::Current() == GameState::BlockedGame) GameEvent::SetCurrent(GameState::Playing);
    block = false;
    SetColorsForNewBall();
}

void mainscript::destroyAllballs() {
    ark::GameObject* parent = Balls.get();
    if (!parent) return;
    std::vector<ark::Handle<Ball>> targets;
    for (ark::Transform* child : parent->transform().children())
        if (!child->gameObject().CompareTag("centerball"))
            if (Ball* ball = child->gameObject().GetComponent<Ball>()) targets.emplace_back(ball);
    for (const ark::Handle<Ball>& entry : targets)
        if (Ball* ball = entry.get()) ball->destroy();
}

// ---- grid moves ------------------------------------------------------------------------------

void mainscript::dropDown() {
    dropingDown = true;
    for (const ark::Handle<Ball>& entry : TaggedBalls(true))
        if (Ball* ball = entry.get())
            if (bouncer* mover = ball->GetComponent<bouncer>()) mover->dropDown();
    if (ark::GameObject* holder = ark::GameObject::Find(creatorBall::kCreatorName))
        if (::creatorBall* builder = holder->GetComponent<::creatorBall>()) builder->createRow(0);
}

void mainscript::dropUp() {
    if (dropingDown) return;
    ark::GameObject* grid = ark::GameObject::Find(creatorBall::kMeshesName);
    if (!grid) return;
    if (::creatorBall* builder = creatorBall.get()) builder->AddMesh();
    dropingDown = true;
    const ark::Handle<mainscript> self = this;
    ark::TweenParams params;
    params.time = kDropUpTime;
    params.ease = ark::EaseType::linear;
    params.onComplete = [self] {
        if (mainscript* live = self.get()) live->OnMoveFinished();
    };
    ark::Tween::MoveBy(grid, {0, kDropUpDistance, 0}, std::move(params));
}

void mainscript::OnMoveFinished() {
    dropingDown = false;
}
