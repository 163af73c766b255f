// The area shapes of the power-ups: the fire and triple bursts, which burn every cell around
// the ball, and the rocket and acid bursts, which show their effect only where a ball sits.
// Each burst hides the balls it reaches at once, lets its effects play, and then hands the
// balls to the group destruction, which destroys and scores each of them once.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "round/begin_leaf_animation.h"
#include "round/mainscript.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/effect_templates.h"
#include "scenes/layers.h"
#include "scenes/sound/sound_base.h"
#include "screens/menu_manager.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kFireTemplate = "Effects/Fire";
constexpr const char* kRocketTemplate = "Effects/Rocket";
constexpr const char* kWaterTemplate = "Effects/Water";
constexpr const char* kLeafTemplate = "Effects/Leaf";
/// The grow column reaches this many rows above the hit row.
constexpr int kGrowRows = 6;
constexpr float kLeafPause = 0.05f;
/// A leaf that never reports its growth is given up after this many frames.
constexpr int kLeafFrameLimit = 120;
/// The line reaches this far to each side of its ball, in columns and in world units.
constexpr int kLineColumns = 10;
constexpr float kLineReach = 10.0f;
/// The water wave: its pace over the cells, and the pace of the bursts after it.
constexpr float kWavePause = 0.02f;
constexpr float kBurstPause = 0.01f;
/// Water drops draw this far above the ball they cover.
constexpr int kWaterOverBall = 20;
/// Cells nearer than this to the ball's position are its neighbours; farther than the inner
/// reach every cell but the ball's own.
constexpr float kNeighbourReach = 0.9f;
constexpr float kInnerReach = 0.5f;
/// Effects draw this far above the ball they cover.
constexpr int kEffectOverBall = 50;
constexpr float kCellPause = 0.0001f;
constexpr float kPopPause = 0.1f;
/// Effects sit in front of the balls.
constexpr float kEffectDepth = 1.0f;

/// The burst effects are scene data; a scene that brings none (a bare test scene) gets the
/// game's own look.
void RegisterAreaEffectTemplates() {
    scenes::RegisterEffectTemplates();
}

}  // namespace

void mainscript::DestroyAround(Ball* thisBall, int radius, Callback callback) {
    RegisterAreaEffectTemplates();
    StartCoroutine(DestroyAroundCor(thisBall, radius,
                                    fireEffect.empty() ? kFireTemplate : fireEffect, true,
                                    std::move(callback)));
}

void mainscript::DestroyAroundRocket(Ball* thisBall, int radius, const std::string& effect,
                                     Callback callback) {
    RegisterAreaEffectTemplates();
    // The balls this burst takes show its effect, not the standard one, until the ball's
    // completion lowers the flag again.
    MenuManager::ExtraEffect(true);
    StartCoroutine(DestroyAroundCor(thisBall, radius, effect.empty() ? kRocketTemplate : effect,
                                    false, std::move(callback)));
}

ark::Sequence mainscript::DestroyAroundCor(ark::Handle<Ball> thisBall, int radius,
                                           std::string effect, bool everyCell, Callback callback) {
    Ball* ball = thisBall.get();
    // The controller finds the builder when it starts; one made later is still the Instance.
    ::creatorBall* builder = creatorBall ? creatorBall.get() : ::creatorBall::Instance.get();
    Square* centre = ball ? ball->square.get() : nullptr;
    // Without a cell there is no area; the move still has to end.
    if (!ball || !builder || !centre) {
        if (callback) callback();
        co_return;
    }
    // The move waits while any burst runs, also one set off by another burst after its own
    // ball had already been taken.
    const ark::Handle<ark::GameObject> hold = ark::GameObject::Create("BurstHold");
    hold->AddComponent<WaitForDestroyComponent>();
    std::vector<ark::Handle<Square>> cells;
    for (Square* cell : builder->GetSquaresAround(centre, radius)) cells.emplace_back(cell);
    const ark::Vector3 p = ball->transform().position();
    auto balls = std::make_shared<BallList>();
    auto effects = std::make_shared<std::vector<ark::Handle<ark::GameObject>>>();

    // One cell of the burst: its effect, and its ball hidden and handed to the group.
    const auto burn = [&](Square* cell, bool mark) {
        Ball* occupant = cell->Busy();
        if (!everyCell && !occupant) return;
        // A ball already being destroyed (the burst's own ball among them) burns with the
        // others but is not handed over a second time.
        if (occupant && (occupant->Destroyed() || occupant->isRemoved())) occupant = nullptr;
        ark::GameObject* fx = ark::Instantiate(effect, cell->transform().position());
        if (fx) {
            ark::Vector3 at = fx->transform().position();
            fx->transform().SetPosition({at.x, at.y, at.z - kEffectDepth});
            fx->transform().SetEulerZ(cell->transform().eulerZ());
            effects->emplace_back(fx);
        }
        if (!occupant) return;
        occupant->HideBallAndAttachments();
        if (mark && !occupant->GetComponent<WaitForDestroyComponent>())
            occupant->gameObject().AddComponent<WaitForDestroyComponent>();
        if (fx) {
            const ark::SpriteRenderer* sprite = occupant->GetComponent<ark::SpriteRenderer>();
            const int order = (sprite ? sprite->sortingOrder() : 0) + kEffectOverBall;
            for (ark::ParticleSystem* particles :
                 fx->GetComponentsInChildren<ark::ParticleSystem>(true))
                particles->SetSortingOrder(order);
        }
        balls->emplace_back(occupant);
    };
    const auto distance = [&p](const ark::Handle<Square>& cell) {
        const ark::Vector3 at = cell->transform().position();
        return ark::Vector2::Distance({p.x, p.y}, {at.x, at.y});
    };

    for (const ark::Handle<Square>& cell : cells) {
        if (cell.get() != centre) continue;
        burn(cell.get(), true);
        co_await ark::WaitForEndOfFrame();
    }
    for (const ark::Handle<Square>& cell : cells) {
        if (!cell) continue;
        const float d = distance(cell);
        if (d <= 0 || d > kNeighbourReach) continue;
        burn(cell.get(), false);
        co_await ark::WaitForSeconds(kCellPause);
    }
    for (const ark::Handle<Square>& cell : cells) {
        if (!cell || distance(cell) <= kInnerReach) continue;
        burn(cell.get(), false);
        co_await ark::WaitForSeconds(kCellPause);
    }

    if (everyCell) co_await ark::WaitForSeconds(2 * kPopPause);
    for (int i = 0; i < 3; ++i) {
        if (!everyCell || i > 0) co_await ark::WaitForSeconds(kPopPause);
        SoundBase::Play(&SoundBase::pops);
    }
    destroyBallsArray(std::move(balls), 0, false, false,
                      [effects, hold, callback = std::move(callback)] {
                          if (ark::GameObject* holder = hold.get()) ark::Destroy(holder);
                          if (!callback) return;
                          for (const ark::Handle<ark::GameObject>& fx : *effects)
                              if (ark::GameObject* object = fx.get()) ark::Destroy(object);
                          callback();
                      });
}

void mainscript::DestroyLine(Ball* ball, bool waterEffect, Callback callback) {
    ::creatorBall* builder = creatorBall ? creatorBall.get() : ::creatorBall::Instance.get();
    Square* cell = ball ? ball->square.get() : nullptr;
    // A line needs a ball in the grid; without one the move that asked must still end.
    if (!ball || !builder || (waterEffect && !cell)) {
        if (callback) callback();
        return;
    }
    if (waterEffect) {
        RegisterAreaEffectTemplates();
        std::vector<ark::Handle<Square>> cells;
        const auto row = static_cast<float>(cell->row);
        const auto col = static_cast<float>(cell->col);
        for (Square* square :
             builder->GetSquares({col + kLineColumns, row}, {col - kLineColumns, row}, true))
            if (square) cells.emplace_back(square);
        StartCoroutine(WaterEffectCor(ball, std::move(cells), std::move(callback)));
        return;
    }
    ComboCount(ComboCount() + 1);
    destroyBallsArray(GetLine(ball), 0, false, false, std::move(callback));
}

mainscript::BallList mainscript::GetLine(Ball* ball) const {
    BallList line;
    if (!ball) return line;
    line.emplace_back(ball);
    const ark::Vector3 at = ball->transform().position();
    for (const ark::RaycastHit2D& hit :
         ark::Physics2D::LinecastAll({at.x - kLineReach, at.y}, {at.x + kLineReach, at.y},
                                     GameLayers::Mask(GameLayers::Ball)))
        if (Ball* met = Ball::Of(*hit.gameObject()); met && !Ball::findInArray(line, met))
            line.emplace_back(met);
    return line;
}

ark::Sequence mainscript::WaterEffectCor(ark::Handle<Ball> ball,
                                         std::vector<ark::Handle<Square>> cells,
                                         Callback callback) {
    const ark::Vector3 from = ball ? ball->transform().position() : ark::Vector3{};
    for (const ark::Handle<Square>& cell : cells)
        if (Ball* occupant = cell->Busy()) occupant->disableBasicExplosion = true;
    const auto away = [&from](const ark::Handle<Square>& cell) {
        const ark::Vector3 at = cell->transform().position();
        return ark::Vector2::Distance({from.x, from.y}, {at.x, at.y});
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const auto& a, const auto& b) { return away(a) < away(b); });

    // The wave is the shot water ball's; it goes as the wave starts. The last shot is taken
    // only when it is a water ball: a water ball set off by another burst must not take an
    // earlier plain shot with it (it goes itself when its power-up completes).
    std::string effect = kWaterTemplate;
    Ball* shot = latestLaunchedBall.get();
    if (shot && shot->PowerUp() != Powerups::WATER) shot = nullptr;
    if (shot) {
        if (!shot->waterEffect.empty() && ark::Engine::Get().HasTemplate(shot->waterEffect))
            effect = shot->waterEffect;
        if (!shot->Destroyed() && !shot->isRemoved()) shot->destroy();
    }
    SoundBase::Play(&SoundBase::pops);

    std::vector<ark::Handle<ark::GameObject>> drops;
    for (size_t i = 0; i < cells.size(); ++i) {
        Square* cell = cells[i].get();
        if (cell) {
            if (ark::GameObject* drop = ark::Instantiate(effect, cell->transform().position())) {
                drop->AddComponent<WaitForDestroyComponent>();
                drop->transform().SetParent(&cell->transform(), true);
                if (Ball* occupant = cell->Busy()) {
                    const ark::SpriteRenderer* sprite =
                        occupant->GetComponent<ark::SpriteRenderer>();
                    const int order = (sprite ? sprite->sortingOrder() : 0) + kWaterOverBall;
                    for (ark::ParticleSystem* particles :
                         drop->GetComponentsInChildren<ark::ParticleSystem>(true))
                        particles->SetSortingOrder(order);
                    occupant->HideBallAndAttachments();
                }
                drops.emplace_back(drop);
            }
        }
        if (i % 2 == 0) co_await ark::WaitForSeconds(kWavePause);
    }
    for (const ark::Handle<Square>& cell : cells) {
        Ball* occupant = cell ? cell->Busy() : nullptr;
        // A ball already going (the water ball itself) is not destroyed again.
        if (occupant && !occupant->Destroyed() && !occupant->isRemoved()) {
            if (!occupant->GetComponent<WaitForDestroyComponent>())
                occupant->gameObject().AddComponent<WaitForDestroyComponent>();
            // A water ball in the row bursts without a second wave.
            occupant->destroy(true, {Powerups::WATER}, nullptr);
        }
        co_await ark::WaitForSeconds(kBurstPause);
    }
    for (const ark::Handle<ark::GameObject>& drop : drops)
        if (ark::GameObject* object = drop.get()) ark::Destroy(object);
    if (callback) callback();
}

void mainscript::GrowEffectPub(Ball* thisBall, Callback callback) {
    RegisterAreaEffectTemplates();
    StartCoroutine(GrowEffect(thisBall, std::move(callback)));
}

ark::Sequence mainscript::GrowEffect(ark::Handle<Ball> thisBall, Callback callback) {
    ::creatorBall* builder = creatorBall ? creatorBall.get() : ::creatorBall::Instance.get();
    Ball* ball = thisBall.get();
    Square* hit = BallOnLine[0] ? BallOnLine[0]->square.get() : nullptr;
    Square* own = ball ? ball->square.get() : nullptr;
    if (!builder || (!hit && !own)) {
        if (callback) callback();
        co_return;
    }
    const int row = hit ? hit->row : own->row - 1;
    const int col = hit ? hit->col : own->col;
    std::vector<ark::Handle<Square>> cells;
    for (Square* cell :
         builder->GetSquares({static_cast<float>(col), static_cast<float>(row)},
                             {static_cast<float>(col), static_cast<float>(row - kGrowRows)}, true))
        if (cell) cells.emplace_back(cell);
    std::string effect = ball && ark::Engine::Get().HasTemplate(ball->LeafEffect)
                             ? ball->LeafEffect
                             : std::string(kLeafTemplate);
    if (ball && !ball->Destroyed() && !ball->isRemoved()) {
        ball->HideBallAndAttachments();
        ball->destroy();
    }

    // Each leaf with its cell: a leaf may be gone by the end, its ball must still go.
    std::vector<std::pair<ark::Handle<ark::GameObject>, ark::Handle<Square>>> leaves;
    for (const ark::Handle<Square>& entry : cells) {
        Square* cell = entry.get();
        if (!cell) continue;
        ark::GameObject* leaf = ark::Instantiate(effect, cell->transform().position());
        if (leaf) {
            leaf->transform().SetParent(&cell->transform(), true);
            if (Ball* occupant = cell->Busy()) {
                if (!occupant->GetComponent<WaitForDestroyComponent>())
                    occupant->gameObject().AddComponent<WaitForDestroyComponent>();
                const ark::SpriteRenderer* sprite = occupant->GetComponent<ark::SpriteRenderer>();
                const int order = (sprite ? sprite->sortingOrder() : 0) + kWaterOverBall;
                for (ark::ParticleSystem* particles :
                     leaf->GetComponentsInChildren<ark::ParticleSystem>(true))
                    particles->SetSortingOrder(order);
            }
            leaves.emplace_back(leaf, entry);
            BeginLeafAnimation* growth = leaf->GetComponent<BeginLeafAnimation>();
            if (!growth) growth = leaf->AddComponent<BeginLeafAnimation>();
            const ark::Handle<BeginLeafAnimation> watched = growth;
            // The next leaf waits for this one to grow (or to vanish).
            for (int frame = 0; frame < kLeafFrameLimit && watched && !watched->finished(); ++frame)
                co_await ark::NextFrame();
        }
        if (Ball* occupant = entry ? entry->Busy() : nullptr) occupant->HideBallAndAttachments();
        co_await ark::WaitForFixedUpdate();
    }
    SoundBase::Play(&SoundBase::pops);
    for (const auto& [leaf, cell] : leaves) {
        if (Ball* occupant = cell ? cell->Busy() : nullptr;
            occupant && !occupant->Destroyed() && !occupant->isRemoved())
            occupant->destroy();
        if (ark::GameObject* object = leaf.get()) ark::Destroy(object);
        co_await ark::WaitForSeconds(kLeafPause);
    }
    if (callback) callback();
}
