// The matching half of Ball: the group search that hands a colour group to the round
// controller, the destruction of one ball with its effects and score, and the neighbour lists
// the falling check walks.
//
// Matching is geometric: it works on the balls' positions (overlap circles and distances in
// world units), not on the cells' rows and columns.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui_canvas.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "round/mainscript.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/layers.h"
#include "screens/menu_manager.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace {

/// A direct neighbour of the shot ball lies within this distance of it.
constexpr float kDirectNeighbour = 0.9f;
/// The flood from a group member reaches this far.
constexpr float kFloodReach = 1.0f;
/// A ball this close below the top wall hangs from the top.
constexpr float kTopAnchorReach = 0.5f;
/// The anchor search steps only to neighbours this close.
constexpr float kAnchorStep = 0.9f;
/// Effects are made this far in front of the ball.
constexpr float kEffectDepth = 20;
constexpr float kPopupLifetime = 1.0f;

float Distance(const ark::Component& a, const ark::Component& b) {
    return ark::Vector2::Distance(a.transform().position(), b.transform().position());
}

bool IsColorBall(const Ball& ball) {
    return ball.ItemKind && IsColorBallType(ball.ItemKind->itemType);
}

}  // namespace

// ---- group search ----------------------------------------------------------------------------

void Ball::DestroyMatchColors() {
    mainscript* round = mainscript::Instance();
    if (!round) return;
    const ark::Handle<mainscript> owner = round;
    checkNearestColor([owner] {
        if (mainscript* live = owner.get()) live->StartCoroutine(live->SeekAndDestroyAloneBall());
    });
    round->checkBall.reset();
}

void Ball::checkNearestColor(std::function<void()> callback) {
    if (destroyed) {
        if (callback) callback();
        return;
    }
    mainscript* round = mainscript::Instance();
    if (!round) return;
    // The snapped ball has just been moved onto its cell; the queries must see it there.
    ark::Physics2D::SyncTransforms();

    auto group = std::make_shared<std::vector<ark::Handle<Ball>>>();
    group->emplace_back(this);
    const ItemColor color = ItemKind ? ItemKind->color : ItemColor{};
    for (ark::GameObject* object : FindBallsByColor(color)) {
        Ball* neighbour = object->GetComponent<Ball>();
        const float d = Distance(*this, *neighbour);
        if (d <= 0 || d > kDirectNeighbour) continue;
        // Appended without looking: a neighbour an earlier flood reached is listed twice, and
        // the group destruction drops the repeat.
        group->emplace_back(neighbour);
        neighbour->checkNextNearestColor(*group, 0);
    }
    const int found = static_cast<int>(group->size());
    round->countOfPreparedToDestroy = found;
    const int threshold = colorBoost ? 2 : 3;
    if (found < threshold) {
        round->bounceCounter += 1;
        round->ComboCount(0);
    }
    round->dropingDown = false;
    FindLight(&gameObject());
    if (found < threshold) {
        if (callback) callback();
    } else {
        round->ComboCount(round->ComboCount() + 1);
        round->destroyBallsArray(group, 0.00001f, false, colorBoost, std::move(callback));
    }
    // The destruction keeps its own copy; the list handed over reads empty from now on.
    group->clear();
}

Ball* Ball::Of(const ark::GameObject& object) {
    // The falling check asks this for every ball several times a move, and the walk compares
    // type names component by component. So the answer is kept by the object's slot: it holds
    // while that ball lives on that object and is not removed, since components are only
    // appended and removed, never reordered, and a Ball added later comes after it.
    static std::vector<ark::Handle<Ball>> known;
    const uint32_t slot = object.id().slot;
    if (slot < known.size())
        if (Ball* ball = known[slot].get();
            ball && &ball->gameObject() == &object && !ball->isRemoved())
            return ball;
    for (const std::unique_ptr<ark::Component>& c : object.components()) {
        // Named first: typeid of a dereference reads as a side effect to clang.
        const ark::Component& component = *c;
        if (typeid(component) == typeid(Ball) && !c->isRemoved()) {
            Ball* ball = static_cast<Ball*>(c.get());
            ark::SlotIn(known, slot) = ball;
            return ball;
        }
    }
    return nullptr;
}

std::vector<ark::GameObject*> Ball::FindBallsByColor(ItemColor color) const {
    std::vector<ark::GameObject*> out;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball")) {
        const Ball* ball = Of(*object);
        if (ball && IsColorBall(*ball) && ColorComparision(ball, color)) out.push_back(object);
    }
    return out;
}

void Ball::checkNextNearestColor(std::vector<ark::Handle<Ball>>& b, int counter) {
    const ItemColor color = ItemKind ? ItemKind->color : ItemColor{};
    const std::vector<ark::Collider2D*> found = ark::Physics2D::OverlapCircleAll(
        transform().position(), kFloodReach, GameLayers::Mask(GameLayers::Ball));
    // Handles: the recursion below must not rely on collider pointers staying valid.
    std::vector<ark::Handle<Ball>> candidates;
    candidates.reserve(found.size());
    for (ark::Collider2D* collider : found)
        if (Ball* ball = Of(collider->gameObject())) candidates.emplace_back(ball);
    for (const ark::Handle<Ball>& entry : candidates) {
        Ball* n = entry.get();
        if (!n || !IsColorBall(*n) || n->ItemKind->color != color) continue;
        if (Distance(*this, *n) > kFloodReach || findInArray(b, n)) continue;
        b.emplace_back(n);
        n->checkNextNearestColor(b, counter + 1);
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Ball::destroy(bool destroyAnyway, std::vector<Powerups> disablePower,
                   std::function<void()> callback) {
    if (isRemoved() || gameObject().IsDestroying()) {
        ark::CrashReports::Log("Tried to destroy a null ball");
        return;
    }
    mainscript* round = mainscript::Instance();
    if (!round || destroyStarted) return;

    const auto finish = [this, &callback] {
        if (callback) callback();
        if (mainscript* live = mainscript::Instance())
            std::erase(live->destroyingBalls, ark::Handle<Ball>(this));
    };
    const bool unbreakable = ItemKind && ItemKind->color == ItemColor::Unbreakable;
    if (unbreakable && !destroyAnyway) {
        WaitForDestroyComponent::RemoveFrom(gameObject());
        if (ark::SpriteRenderer* sprite = m_spriteRenderer.get()) sprite->SetEnabled(true);
        finish();
        return;
    }
    const bool shell = ItemKind && ItemKind->itemType == ItemTypes::Breakable &&
                       ItemKind->appearBallAfterDestroyNum > 0;
    if (shell && !destroyAnyway) {
        Destroyed(false);
        OpenBreakableBall();
        finish();
        return;
    }

    destroyStarted = true;
    Destroyed(true);
    const std::optional<TargetType> target = LevelData::GetTarget();
    if (target == TargetType::RescuePets && isTarget) {
        // A rescued pet stays visible while it flies to the target icon. A pet cut loose is
        // already on that flight and counted; caught by a pot it must not count again.
        if (ark::SpriteRenderer* sprite = m_spriteRenderer.get()) sprite->SetEnabled(true);
        if (!falling) StartCoroutine(FlyToTarget());
        finish();
        return;
    }
    if (gameObject().name().starts_with("ball")) gameObject().SetLayer(GameLayers::Default);
    round->bounceCounter = 0;
    OnBallDestroy.Invoke(ItemKind ? ItemKind->color : ItemColor{});

    if (colorBoost) {
        ExplEffect("ColorBallEffect");
    } else if (blackHole) {
        blackHole = false;
        ExplEffect("BlackHoleEffect");
    } else if (!disableBasicExplosion && !MenuManager::ExtraEffect()) {
        // A rocket or acid burst shows its own effect on the balls it takes.
        ExplEffect("BubbleExplosion");
    }
    if (ark::CircleCollider2D* circle = m_circleCollider2d.get()) circle->SetEnabled(false);
    if (ark::BoxCollider2D* box = m_boxCollider2d.get()) box->SetEnabled(false);
    std::erase(round->destroyingBalls, ark::Handle<Ball>(this));

    // A falling shell with a next kind keeps its breaking effect to itself.
    if (!(shell && falling)) SetOnDestroyEffectTemplate();
    if (target == TargetType::Top && isTarget)
        ark::Instantiate(creatorBall::kTargetStarTemplate, transform().position());
    PopupScore((ItemKind ? ItemKind->score : 0) * scoreCombo, transform().position());

    const ark::Handle<ark::GameObject> object = &gameObject();
    if (std::find(disablePower.begin(), disablePower.end(), powerUp) != disablePower.end()) {
        if (callback) callback();
        ark::Destroy(object.get());
        return;
    }
    const ark::Handle<Ball> self = this;
    const bool hasPowerUp = powerUp != Powerups::NONE;
    ExecutePowerup([self, object, hasPowerUp, callback = std::move(callback)] {
        if (callback) callback();
        if (hasPowerUp)
            if (Ball* ball = self.get()) ball->DestroyMatchColors();
        if (ark::GameObject* gone = object.get()) ark::Destroy(gone);
    });
}

void Ball::ExplEffect(const std::string& effect) {
    const ark::Vector3 at = transform().position();
    ark::Instantiate("Particles/" + effect, {at.x, at.y, at.z - kEffectDepth});
}

void Ball::PopupScore(int value, ark::Vector3 pos) {
    mainscript::AddScore(value);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    mainscript* round = mainscript::Instance();
    if (!settings || !settings->showPopupScores || !round) return;
    ark::GameObject* canvasObject = ark::GameObject::Find("CanvasScore");
    const ark::Canvas* canvas = canvasObject ? canvasObject->GetComponent<ark::Canvas>() : nullptr;
    const ark::Camera* camera = ark::Camera::main();
    if (!canvas || !camera) return;
    ark::GameObject* popup = ark::Instantiate(round->popupScore);
    if (!popup) return;
    if (ark::Text* text = popup->GetComponentInChildren<ark::Text>(true)) {
        text->text = std::to_string(value);
        text->color = GetScoreColor();
    }
    // The label lives in the score canvas: its place there is the ball's point on screen in
    // canvas units, measured from the canvas centre.
    popup->transform().SetParent(&canvasObject->transform(), false);
    popup->transform().SetLocalScale({1, 1, 1});
    const ark::Vector3 screen = camera->WorldToScreenPoint(pos);
    const float scale = canvas->scaleFactor();
    const ark::Vector2 size = canvas->size();
    if (ark::RectTransform* rect = popup->GetComponent<ark::RectTransform>(); rect && scale > 0)
        rect->SetAnchoredPosition({screen.x / scale - size.x / 2, screen.y / scale - size.y / 2});
    ark::Destroy(popup, kPopupLifetime);
}

ark::Sequence Ball::explode() {
    const float start = ark::Time::time();
    const float end = start + 0.1f;
    const ark::Vector3 from = transform().localScale();
    const ark::Vector3 to = from * 1.2f;
    while (ark::Time::time() < end) {
        if (!isPaused)
            transform().SetLocalScale(ark::Vector3::Lerp(
                from, to, ark::Mathf::Clamp01((ark::Time::time() - start) * 10)));
        co_await ark::NextFrame();
    }
    const ark::Vector3 at = transform().position();
    if (ark::GameObject* burst =
            ark::Instantiate("Particles/BubbleExplosion", {at.x, at.y, at.z - kEffectDepth}))
        if (Square* cell = square.get()) burst->transform().SetParent(&cell->transform(), true);
}

// ---- neighbour lists -------------------------------------------------------------------------

void Ball::connectNearBalls() {
    nearBalls = NearBallsNow();
}

std::vector<ark::Handle<Ball>> Ball::NearBallsNow() const {
    std::vector<ark::Handle<Ball>> out;
    for (ark::Collider2D* collider : ark::Physics2D::OverlapCircleAll(
             transform().position(), kNearRadius, GameLayers::Mask(GameLayers::Ball))) {
        if (out.size() >= kMaxNearBalls) break;
        if (&collider->gameObject() == &gameObject()) continue;
        if (Ball* ball = Of(collider->gameObject())) out.emplace_back(ball);
    }
    return out;
}

bool Ball::checkNearestBall(std::vector<ark::Handle<Ball>>& b) {
    mainscript* round = mainscript::Instance();
    if (!round) return false;
    // The falling check's search reads positions and list membership from its caches: the
    // same values, looked up once.
    mainscript::AnchorSearch* cache = round->anchorSearch.active ? &round->anchorSearch : nullptr;
    const auto position = [cache](const Ball& ball) {
        return cache ? cache->PositionOf(ball) : ball.transform().position();
    };
    const ark::Vector3 at = position(*this);
    bool nearTop = false;
    if (cache) {
        nearTop = cache->hasTop && cache->topY - at.y <= kTopAnchorReach;
    } else if (const ark::GameObject* top = round->TopBorder.get()) {
        nearTop = top->transform().position().y - at.y <= kTopAnchorReach;
    }
    if (nearTop || CompareTag("centerball") || round->IsAnchored(this)) {
        round->AddAnchored(b);
        b.clear();
        if (cache) ++cache->listMark;
        return true;
    }
    b.emplace_back(this);
    if (cache) cache->Listed(*this);
    for (const ark::Handle<Ball>& entry : nearBalls) {
        Ball* n = entry.get();
        if (!n || n->gameObject().layer() != GameLayers::Ball) continue;
        const float d = ark::Vector2::Distance(at, position(*n));
        if (d <= 0 || d > kAnchorStep) continue;
        if (cache ? cache->InList(*n) : findInArray(b, n)) continue;
        round->arraycounter += 1;
        if (n->checkNearestBall(b)) return true;
    }
    return false;
}

bool Ball::findInArray(const std::vector<ark::Handle<Ball>>& b, const Ball* destObj) {
    if (!destObj)
        return std::any_of(b.begin(), b.end(), [](const ark::Handle<Ball>& e) { return !e; });
    // Identity by id: a handle names exactly one object, alive or gone, so no look-up is needed.
    const ark::ObjectId id = destObj->id();
    return std::any_of(b.begin(), b.end(),
                       [id](const ark::Handle<Ball>& entry) { return entry.id() == id; });
}

std::vector<ark::Handle<Ball>>& Ball::addFrom(const std::vector<ark::Handle<Ball>>& b,
                                              std::vector<ark::Handle<Ball>>& b2) {
    for (const ark::Handle<Ball>& entry : b)
        if (!findInArray(b2, entry.get())) b2.push_back(entry);
    return b2;
}
