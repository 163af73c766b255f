// The level construction half of creatorBall: the round's build sequence, the ball factory
// with its colour rules, the linking of balls to cells, and the scroll with its appended rows.
#include "ball/ball.h"
#include "grid/center_ball.h"
#include "grid/creator_ball.h"
#include "grid/lock_level_rounded.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/target.h"
#include "round/unbuildable_round.h"
#include "scenes/layers.h"
#include "utils/logs_manager.h"

#include <algorithm>
#include <string>
#include <vector>

using Vennic::Utils::Logs::LogsManager;

namespace {

/// Every ball lies in the plane of the ball template.
constexpr float kBallZ = 0;
/// The scroll counts balls this high only while the top wall is above kTopWallHigh.
constexpr float kRecordAbove = -1.3f;
constexpr float kTopWallHigh = 5.0f;
/// A ball below this height lies low: the scroll then appends a row of cells.
constexpr float kLowBall = -0.3f;
/// Radius around a cell within which its ball is found when balls are linked to cells.
constexpr float kLinkRadius = 0.2f;
/// A ball is wholly in sight when its centre lies this far below the field's visible top.
constexpr float kBallInSight = 0.35f;
/// The launcher colours look at this many of the last tagged balls.
constexpr size_t kRecentBalls = 13;

/// A uniformly random entry of a colour map keyed 0 … count − 1.
std::optional<ItemColor> RandomEntry(const std::map<int32_t, ItemColor>& colors) {
    if (colors.empty()) return std::nullopt;
    const auto it = colors.find(ark::Random::Range(0, static_cast<int>(colors.size())));
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

bool ContainsColor(const std::map<int32_t, ItemColor>& colors, ItemColor color) {
    return std::any_of(colors.begin(), colors.end(),
                       [color](const auto& entry) { return entry.second == color; });
}

ark::GameObject* TopWall() {
    if (const mainscript* round = mainscript::Instance())
        if (ark::GameObject* wall = round->TopBorder.get()) return wall;
    return ark::GameObject::Find(creatorBall::kTopBorderName);
}

/// The round controller as the builder asks for it: the one on the main camera, else the
/// published one.
mainscript* RoundController() {
    if (ark::Camera* camera = ark::Camera::main())
        if (mainscript* round = camera->GetComponent<mainscript>()) return round;
    return mainscript::Instance();
}

}  // namespace

// ---- the build -------------------------------------------------------------------------------

void creatorBall::Start() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        // A second builder would lay a second set of balls over the first one's.
        ark::Destroy(&gameObject());
        return;
    }

    ball = ball_hd;
    cellScale = {0.67f, 0.58f, 1};
    Meshes = ark::GameObject::Find(kBallParentName);

    // A refused level must not leave the previous round's map to be built again.
    map.clear();
    const auto storeSize = [this](int levelRows, int levelCols) {
        maxRows = levelRows;
        maxCols = levelCols;
    };
    const LevelLoadResult loaded =
        levelLoader ? levelLoader(storeSize) : LevelData::LoadLevel(storeSize);
    if (!loaded || !LevelData::GetTarget()) {
        UnbuildableRound::Refuse(loaded ? "the level has no target" : loaded.error);
        return;
    }
    const TargetType target = *LevelData::GetTarget();
    if (target == TargetType::Top) {
        // Every top-row cell whose code is in the catalogue yields one star: empty ones when
        // the level is built, filled ones when their ball is cleared.
        const int catalogueSize = static_cast<int>(LevelEditorBase::Catalogue().size());
        LevelData::SetTotalTargetCount(
            BallTarget::TopRowTotal(LevelData::map, catalogueSize, columns));
    }

    if (target == TargetType::Top || target == TargetType::RescuePets) {
        StartCoroutine(MoveUpDownCor(true, nullptr));
    } else {
        if (ark::GameObject* wall = TopWall()) {
            wall->transform().SetParent(nullptr, true);
            if (auto* sprite = wall->GetComponent<ark::SpriteRenderer>()) sprite->SetEnabled(false);
        }
        if (ark::GameObject* meshes = ark::GameObject::Find(kMeshesName)) {
            meshes->transform().Translate({0, kRoundLift, 0});
            if (!meshes->GetComponent<LockLevelRounded>()) meshes->AddComponent<LockLevelRounded>();
        }
        GameEvent::SetCurrent(GameState::PrePlayBanner);
    }

    createMesh();
    LoadMap(LevelData::map);
    if (mainscript* round = RoundController()) round->connectNearBallsGlobal();
    StartCoroutine(LinkBallsToMeshes());

    if (topAnchor && _Meshes)
        LogsManager::Log("DISTANCE: " + std::to_string(_Meshes->transform().position().y) + " : " +
                         std::to_string(topAnchor->transform().position().y));
}

void creatorBall::LoadMap(std::span<const int32_t> pMap) {
    map.assign(pMap.begin(), pMap.end());
    const std::span<const ItemKind> catalogue = LevelEditorBase::Catalogue();
    const int catalogueSize = static_cast<int>(catalogue.size());
    const std::optional<TargetType> target = LevelData::GetTarget();
    const int rowShift = target == TargetType::Round ? kRoundRowShift : 0;
    const int mapRows = std::min(static_cast<int>(pMap.size()) / columns, rows);
    for (int r = 0; r < mapRows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int32_t v = pMap[static_cast<size_t>(c + columns * r)];
            if (v == 0) {
                if (target == TargetType::Top && r == 0)
                    if (const Square* cell = GetSquare(r, c))
                        ark::Instantiate(kTargetStarTemplate, cell->transform().position());
                continue;
            }
            if (v < 0 || v >= catalogueSize) continue;
            const ItemKind& kind = catalogue[static_cast<size_t>(v)];
            if (const Square* cell = GetSquare(r + rowShift, c))
                createBall(cell->transform().position(), kind.color, false, r, &kind);
        }
    }
}

ark::Sequence creatorBall::LinkBallsToMeshes() {
    // The balls were made this frame; the queries must see their colliders where they are.
    ark::Physics2D::SyncTransforms();
    const int ballMask = GameLayers::Mask(GameLayers::Ball);
    // Every cell is asked first and linked afterwards: linking widens the colliders of balls
    // in outer cells, and each such change would make the next query re-read every collider.
    // The widened colliders never come within reach of another cell, so the links are the same.
    std::vector<std::pair<Square*, ark::Handle<Ball>>> links;
    for (ark::GameObject* cellObject : ark::GameObject::FindGameObjectsWithTag(kMeshTag)) {
        Square* cell = cellObject->GetComponent<Square>();
        if (!cell) continue;
        const ark::Vector2 at = cellObject->transform().position();
        for (ark::Collider2D* found : ark::Physics2D::OverlapCircleAll(at, kLinkRadius, ballMask))
            if (Ball* resting = found->gameObject().GetComponent<Ball>())
                links.emplace_back(cell, resting);
    }
    for (const auto& [cell, resting] : links)
        if (Ball* ball = resting.get()) cell->Busy(ball);
    // Linking set the balls' colliders up for the grid: the round's lists and links start from
    // the field as it now is, so that every move after updates only what it changed.
    if (mainscript* round = RoundController()) {
        round->RefreshNeighbourLists();
        round->RelinkAllCells();
    }
    co_await ark::WaitForSeconds(0.5f);
}

// ---- the ball factory ------------------------------------------------------------------------

std::optional<ItemColor> creatorBall::GetRandomColor() const {
    return LevelData::GetRandomColor();
}

std::map<int32_t, ItemColor> creatorBall::MakeColorLessRandomise() const {
    std::map<int32_t, ItemColor> result;
    const std::vector<ark::GameObject*> tagged = ark::GameObject::FindGameObjectsWithTag("Ball");
    if (tagged.size() < kRecentBalls) return result;
    const int newBallLayer = ark::LayerMask::NameToLayer("NewBall");
    for (size_t i = tagged.size() - kRecentBalls; i < tagged.size(); ++i) {
        const Ball* candidate = tagged[i]->GetComponent<Ball>();
        if (!candidate || !candidate->ItemKind) continue;
        const ItemColor color = candidate->ItemKind->color;
        if (!IsColorBallType(candidate->ItemKind->itemType) || color == ItemColor::Unbreakable ||
            candidate->Destroyed() || tagged[i]->layer() == newBallLayer ||
            !ContainsColor(mainscript::colorsDict, color) || ContainsColor(result, color))
            continue;
        result.emplace(static_cast<int32_t>(result.size()), color);
    }
    return result;
}

Ball* creatorBall::createBall(ark::Vector3 pos, ItemColor color, bool newball, int row,
                              const ItemKind* kind) {
    std::optional<ItemColor> resolved = color;
    if (newball) {
        const std::map<int32_t, ItemColor>& onField = mainscript::colorsDict;
        if (onField.empty()) {
            resolved = GetRandomColor();
        } else {
            const std::map<int32_t, ItemColor> recent = MakeColorLessRandomise();
            resolved = RandomEntry(recent.empty() ? onField : recent);
        }
    } else if (color == ItemColor::random) {
        resolved = GetRandomColor();
    }
    if (!resolved) {
        LogsManager::LogError("creatorBall.createBall(): no colour to give the ball");
        return nullptr;
    }

    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    const bool lookUp =
        !kind || (kind->itemType == ItemTypes::Simple && kind->color == ItemColor::random);
    if (lookUp) kind = settings ? settings->GetItemKindByColor(*resolved) : nullptr;
    if (!kind) {
        LogsManager::LogError(
            "creatorBall.createBall(): the catalogue has no plain ball of colour " +
            std::string(NameOf(*resolved)));
        return nullptr;
    }

    ark::GameObject* copy = ark::Instantiate(ball.empty() ? ball_hd : ball, transform().position(),
                                             transform().eulerZ());
    if (!copy) return nullptr;
    Ball* made = copy->GetComponent<Ball>();
    if (!made) {
        ark::Destroy(copy);
        return nullptr;
    }
    copy->transform().SetPosition({pos.x, pos.y, kBallZ});
    if (ark::GameObject* parent = Meshes.get()) copy->transform().SetParent(&parent->transform());

    made->itemKind(kind);
    switch (kind->itemType) {
        case ItemTypes::Extra:
            made->SetPower(kind->powerUp);
            break;
        case ItemTypes::Rotation:
            copy->SetTag("centerball");
            break;
        case ItemTypes::centerball: {
            copy->SetTag("centerball");
            if (CenterBall* centre = copy->GetComponent<CenterBall>())
                centre->SetEnabled(true);
            else
                copy->AddComponent<CenterBall>();
            ark::Rigidbody2D* body = copy->GetComponent<ark::Rigidbody2D>();
            if (!body) body = copy->AddComponent<ark::Rigidbody2D>();
            body->SetInterpolation(ark::RigidbodyInterpolation2D::Interpolate);
            body->SetGravityScale(0);
            if (ark::CircleCollider2D* circle = made->m_circleCollider2d.get())
                circle->SetEnabled(false);
            break;
        }
        case ItemTypes::BlackHole:
            copy->SetName(copy->name() + "black_hole");
            break;
        default:
            break;
    }
    made->AddAttachment();
    copy->SetName(copy->name() + std::to_string(ark::Engine::Get().Tagged("Ball").size()));
    made->SetupBall(newball, row, kind);
    return made;
}

void creatorBall::createRow(int j) {
    // The new balls go onto the cells of row j wherever the grid has scrolled to, so the
    // position-based linking finds them in their cells.
    const ark::Vector3 origin = transform().position();
    ark::GameObject* meshes = ark::GameObject::Find(kMeshesName);
    for (int c = 0; c < columns; ++c) {
        const ark::Vector3 local{origin.x + cellScale.x * static_cast<float>(c) + RowOffset(j),
                                 origin.y - cellScale.y * static_cast<float>(j), origin.z};
        const ark::Vector3 at = meshes ? meshes->transform().TransformPoint(local) : local;
        createBall(at, ItemColor::random, false, 1);
    }
}

Ball* creatorBall::CreateItem(ark::Vector3 pos, const ItemKind& kind) {
    return createBall(pos, kind.color, false, 1);
}

// ---- scrolling -------------------------------------------------------------------------------

std::optional<float> creatorBall::LowestTargetHeight() const {
    std::optional<float> lowest;
    if (const ark::GameObject* parent = Meshes.get())
        for (const ark::Transform* child : parent->transform().children())
            if (const Ball* ball = child->gameObject().GetComponent<Ball>();
                ball && ball->isTarget && !ball->Destroyed() && !child->gameObject().IsDestroying())
                lowest = std::min(lowest.value_or(child->position().y), child->position().y);
    return lowest;
}

void creatorBall::MoveLevelDown() {
    StartCoroutine(MoveUpDownCor(true, nullptr));
}

void creatorBall::AddMesh() {
    const int r = lastRow + 1;
    // Built like the first rows, in the grid's own frame: placing the row by world position
    // would misalign it with the honeycomb once the grid has scrolled.
    std::vector<Square*> made;
    for (int c = 0; c < columns; ++c)
        if (Square* cell = MakeCell(r, c)) made.push_back(cell);
    if (LevelData::GetTarget() == TargetType::Round) return;
    for (Square* cell : made)
        if (ark::BoxCollider2D* box = cell->boxCollider.get()) box->SetEnabled(false);
}

ark::Sequence creatorBall::MoveUpDownCor(bool /*inGameCheck*/, std::function<void()> /*callback*/) {
    co_await ark::WaitForSeconds(1.0f);
    co_await ark::WaitForSeconds(0.1f);
    levelMoving = true;
    if (mainscript* round = mainscript::Instance()) round->BlockGame(3);

    const auto finish = [this] {
        levelMoving = false;
        if (GameEvent::Current() == GameState::WaitForPopup)
            GameEvent::SetCurrent(GameState::PrePlayBanner);
    };

    ark::GameObject* wall = TopWall();
    const bool wallHigh = wall && wall->transform().position().y > kTopWallHigh;
    bool recorded = false;
    bool lowBall = false;
    float lowest = 0;
    if (const ark::GameObject* parent = Meshes.get()) {
        for (const ark::Transform* child : parent->transform().children()) {
            const Ball* grid = child->gameObject().GetComponent<Ball>();
            if (!grid || grid->Destroyed() || child->gameObject().IsDestroying()) continue;
            const float y = child->position().y;
            if (y > kRecordAbove && wallHigh) {
                lowest = recorded ? std::min(lowest, y) : y;
                recorded = true;
            } else if (y < kLowBall) {
                lowest = recorded ? std::min(lowest, y) : y;
                recorded = true;
                lowBall = true;
            }
        }
    }
    ark::Handle<ark::GameObject> root = ark::GameObject::Find(kMeshesName);
    if (!recorded || !root) {
        finish();
        co_return;
    }
    if (lowBall) AddMesh();

    const ark::Vector3 startPos = root->transform().position();
    ark::Vector3 targetPos = startPos + ark::Vector3{0, kLowestBallHeight - lowest, 0};
    // A tall level whose targets sit near its top would otherwise start with all of them under
    // the score bar: the starting rise stops where the lowest target ball is still wholly in
    // sight. Later scrolls are not held back, or the field could grow down into the launcher.
    const bool startingScroll = GameEvent::Current() == GameState::WaitForPopup;
    const std::optional<float> top =
        startingScroll && targetPos.y > startPos.y && visibleTop ? visibleTop() : std::nullopt;
    if (const std::optional<float> target = top ? LowestTargetHeight() : std::nullopt) {
        const float room = std::max(0.0f, *top - kBallInSight - *target);
        targetPos.y = std::min(targetPos.y, startPos.y + room);
    }
    const bool movingDown = targetPos.y < startPos.y;
    const ark::Handle<ark::GameObject> wallHandle = wall;
    const float startTime = ark::Time::time();
    float speed = 0.5f;
    for (;;) {
        co_await ark::WaitForEndOfFrame();
        ark::GameObject* grid = root.get();
        if (!grid) break;
        speed += ark::Time::deltaTime() / 1.5f;
        const float distCovered = (ark::Time::time() - startTime) / speed;
        grid->transform().SetPosition(
            ark::Vector3::Lerp(startPos, targetPos, ark::Mathf::Clamp01(distCovered)));
        if (distCovered >= 1) break;
        const ark::GameObject* anchor = topAnchor.get();
        const ark::GameObject* top = wallHandle.get();
        if (movingDown && anchor && top &&
            top->transform().position().y <= anchor->transform().position().y)
            break;
    }
    finish();
}
