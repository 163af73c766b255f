#include "bot/field_model.h"

#include "ball/ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "round/mainscript.h"
#include "scenes/layers.h"

#include <algorithm>
#include <cmath>

namespace ark::bot {
namespace {

/// The reaches of the game's own searches, between ball centres: a direct neighbour of the
/// landed ball, one flood step of a colour group, one step of the hanging check.
constexpr float kDirect = 0.9f, kFlood = 1.0f, kHang = 0.8f;
/// Balls this close below the top wall hang from the top.
constexpr float kTopReach = 0.5f;
/// A flying ball (radius 0.3) touches a black hole's box (half width 0.33) this close.
constexpr float kSwallowReach = 0.6f;
/// Neighbouring cells are about this far apart.
constexpr float kCellStep = 0.67f;

float Dist(Vector2 a, Vector2 b) {
    return Vector2::Distance(a, b);
}

}  // namespace

FieldModel FieldModel::Snapshot() {
    FieldModel model;
    model.mode_ = LevelData::GetTarget();
    const mainscript* round = mainscript::Instance();
    if (round)
        if (const GameObject* top = round->TopBorder.get())
            model.top_ = top->transform().position().y;
    for (Ball* ball : FindObjectsOfType<Ball>(true)) {
        // Grid balls rest on the ball layer with their component switched off; shot balls,
        // falling balls and balls being destroyed are not part of the field.
        const GameObject& object = ball->gameObject();
        if (ball->enabled() || ball->Destroyed() || ball->falling || ball->destroyStarted) continue;
        if (object.layer() != GameLayers::Ball || !object.activeInHierarchy()) continue;
        const ::ItemKind* kind = ball->ItemKind;
        if (!kind) continue;
        if (kind->itemType == ItemTypes::BlackHole) {
            model.blackHoles_.push_back(object.transform().position());
            continue;
        }
        ModelBall m;
        m.pos = object.transform().position();
        m.color = kind->color;
        m.colorBall = IsColorBallType(kind->itemType);
        m.pet = ball->isTarget;
        m.centre = kind->itemType == ItemTypes::centerball;
        m.anchor = m.centre || object.CompareTag("centerball");
        m.shell =
            kind->itemType == ItemTypes::Breakable || kind->itemType == ItemTypes::ColorBreakable;
        m.power = kind->itemType == ItemTypes::Extra ? kind->powerUp : ball->PowerUp();
        model.balls_.push_back(m);
    }
    // A fixed order, so the model never depends on the order objects were made in.
    std::sort(model.balls_.begin(), model.balls_.end(), [](const ModelBall& a, const ModelBall& b) {
        return a.pos.y != b.pos.y ? a.pos.y > b.pos.y : a.pos.x < b.pos.x;
    });
    const size_t n = model.balls_.size();
    model.near_.assign(n, {});
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Dist(model.balls_[i].pos, model.balls_[j].pos) <= kFlood) {
                model.near_[i].push_back(static_cast<uint32_t>(j));
                model.near_[j].push_back(static_cast<uint32_t>(i));
            }
    return model;
}

bool FieldModel::Swallowed(const std::vector<Vector2>& path) const {
    for (const Vector2 hole : blackHoles_)
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Vector2 a = path[i], b = path[i + 1];
            const Vector2 ab = b - a;
            const float length = Vector2::Dot(ab, ab);
            const float t =
                length > 0 ? std::clamp(Vector2::Dot(hole - a, ab) / length, 0.0f, 1.0f) : 0;
            if (Dist(a + ab * t, hole) < kSwallowReach) return true;
        }
    return false;
}

std::vector<ItemColor> FieldModel::Colors() const {
    std::vector<ItemColor> out;
    for (const ModelBall& b : balls_)
        if (b.colorBall && IsBallColor(b.color) &&
            std::find(out.begin(), out.end(), b.color) == out.end())
            out.push_back(b.color);
    return out;
}

ShotOutcome FieldModel::Evaluate(Vector2 landing, ItemColor color, bool rainbow,
                                 Powerups power) const {
    ShotOutcome out;
    const size_t n = balls_.size();
    std::vector<char> removed(n, 0);

    // The colour group: the direct neighbours of the landed ball that match, then a flood from
    // each of them by its own colour.
    std::vector<size_t> group;
    std::vector<char> inGroup(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const ModelBall& b = balls_[i];
        const float d = Dist(b.pos, landing);
        if (d > kDirect) continue;
        if (b.colorBall && b.color == color) ++out.sameNeighbours;
        if (!b.colorBall || (!rainbow && b.color != color) || inGroup[i]) continue;
        inGroup[i] = 1;
        group.push_back(i);
        for (size_t k = group.size() - 1; k < group.size(); ++k) {
            const ModelBall& from = balls_[group[k]];
            for (const uint32_t j : near_[group[k]]) {
                if (inGroup[j] || !balls_[j].colorBall || balls_[j].color != from.color) continue;
                inGroup[j] = 1;
                group.push_back(j);
            }
        }
    }
    const int threshold = rainbow ? 2 : 3;
    const bool pops = static_cast<int>(group.size()) + 1 >= threshold && power == Powerups::NONE;
    if (pops) {
        out.popped = static_cast<int>(group.size()) + 1;
        for (size_t i : group) removed[i] = 1;
        for (size_t i = 0; i < n; ++i) {
            if (!balls_[i].shell || removed[i]) continue;
            for (size_t g : group)
                if (Dist(balls_[i].pos, balls_[g].pos) <= kDirect) {
                    ++out.shellsOpened;
                    break;
                }
        }
    }

    // Power-up areas: the shot's own, and those of power-up balls the landing sets off.
    const auto burn = [&](Vector2 at, Powerups kind) {
        for (size_t i = 0; i < n; ++i) {
            const ModelBall& b = balls_[i];
            if (removed[i] || b.centre || b.color == ItemColor::Unbreakable) continue;
            bool hit = false;
            switch (kind) {
                case Powerups::FIRE:
                case Powerups::ROCKET:
                    hit = Dist(b.pos, at) <= (kind == Powerups::FIRE ? 2 : 3) * kCellStep + 0.1f;
                    break;
                case Powerups::TRIPLE:
                case Powerups::AcidBall:
                    hit = Dist(b.pos, at) <= kCellStep + 0.1f;
                    break;
                case Powerups::WATER:
                    hit = std::fabs(b.pos.y - at.y) < 0.2f;
                    break;
                case Powerups::GROW:
                    hit = std::fabs(b.pos.x - at.x) < 0.4f && b.pos.y > at.y - 0.2f &&
                          b.pos.y < at.y + 6.5f * 0.58f;
                    break;
                default:
                    break;
            }
            if (hit) {
                removed[i] = 1;
                ++out.popped;
            }
        }
    };
    if (power != Powerups::NONE) {
        burn(landing, power);
    } else {
        for (size_t i = 0; i < n; ++i)
            if (balls_[i].power != Powerups::NONE && !removed[i] &&
                Dist(balls_[i].pos, landing) <= kDirect)
                burn(balls_[i].pos, balls_[i].power);
    }

    // What still hangs: a walk from the top row and the centre ball over touching balls. The
    // landed ball joins the field (as the last node) unless it went with its group.
    const bool landedStays = !pops && power == Powerups::NONE;
    const size_t nodes = n + (landedStays ? 1 : 0);
    const auto at = [&](size_t i) { return i < n ? balls_[i].pos : landing; };
    const auto gone = [&](size_t i) { return i < n && removed[i]; };
    // The balls near the landed ball, found once; every other ball has its list already.
    std::vector<uint32_t> landedNear;
    if (landedStays)
        for (size_t i = 0; i < n; ++i)
            if (Dist(balls_[i].pos, landing) <= kFlood)
                landedNear.push_back(static_cast<uint32_t>(i));
    const auto forNear = [&](size_t i, auto&& visit) {
        if (i == n) {
            for (const uint32_t j : landedNear) visit(j);
            return;
        }
        for (const uint32_t j : near_[i]) visit(j);
        if (landedStays && Dist(balls_[i].pos, landing) <= kFlood) visit(n);
    };
    std::vector<char> held(nodes, 0);
    std::vector<size_t> walk;
    for (size_t i = 0; i < nodes; ++i)
        if (!gone(i) && ((i < n && balls_[i].anchor) || top_ - at(i).y <= kTopReach)) {
            held[i] = 1;
            walk.push_back(i);
        }
    for (size_t k = 0; k < walk.size(); ++k) {
        const Vector2 from = at(walk[k]);
        forNear(walk[k], [&](size_t j) {
            if (!held[j] && !gone(j) && Dist(at(j), from) <= kHang) {
                held[j] = 1;
                walk.push_back(j);
            }
        });
    }
    out.lowest = landedStays ? landing.y : top_;
    for (size_t i = 0; i < n; ++i) {
        const ModelBall& b = balls_[i];
        const bool goes = removed[i] || !held[i];
        if (!goes) {
            out.lowest = std::min(out.lowest, b.pos.y);
            if (b.pet) ++out.petsLeft;
            if (top_ - b.pos.y <= kTopReach) ++out.topLeft;
            continue;
        }
        if (!removed[i]) ++out.dropped;
        if (b.pet) ++out.pets;
        if (top_ - b.pos.y <= kTopReach) ++out.topCleared;
    }
    if (landedStays && top_ - landing.y <= kTopReach) ++out.topLeft;
    for (size_t i = 0; i < n; ++i) {
        if (!balls_[i].pet || gone(i) || !held[i]) continue;
        if (landedStays && balls_[i].color == color && Dist(balls_[i].pos, landing) <= kDirect)
            ++out.petSetups;
        for (const uint32_t j : near_[i])
            if ((gone(j) || !held[j]) && Dist(balls_[i].pos, balls_[j].pos) <= kDirect)
                ++out.petsUncovered;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!balls_[i].centre) continue;
        out.aroundCentre = std::max(out.aroundCentre, 0);
        forNear(i, [&](size_t j) {
            if (Dist(balls_[i].pos, at(j)) > kHang) return;
            if (gone(j) || !held[j])
                ++out.nearCentre;
            else
                ++out.aroundCentre;
        });
    }
    return out;
}

}  // namespace ark::bot
