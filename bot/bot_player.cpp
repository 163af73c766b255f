#include "bot/bot_player.h"

#include "ball/ball.h"
#include "ball/shot_landing.h"
#include "bot/field_model.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/line_renderer.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/shot_scene.h"
#include "shooting/draw_line.h"
#include "shooting/lamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ark::bot {
namespace {

/// Frames the pointer is held before a shot is released: the aiming line needs a frame of its
/// own to find the ball the shot will hit.
constexpr int kShotHold = 3;
/// Frames a tap on a button or a lamp is held.
constexpr int kTapHold = 2;
/// Frames to let pass after a release before the bot looks at the round again.
constexpr int kAfterRelease = 2;
Vector2 ToScreen(Vector2 world) {
    const Camera* camera = Camera::main();
    return camera ? Vector2(camera->WorldToScreenPoint(world)) : world;
}

Vector2 ToWorld(Vector2 screen) {
    const Camera* camera = Camera::main();
    return camera ? Vector2(camera->ScreenToWorldPoint(screen)) : screen;
}

Square* CellOf(const Handle<GameObject>& object) {
    GameObject* found = object.get();
    return found ? found->GetComponent<Square>() : nullptr;
}

}  // namespace

Skill Skill::Of(int level) {
    switch (level) {
        case 1:
            return {12, 40, false, false, 40};
        case 2:
            return {60, 8, true, false, 6};
        default:
            return {300, 4, true, true, 0};
    }
}

BotPlayer::BotPlayer(int skill, uint64_t seed)
    : skill_(Skill::Of(skill)),
      noiseState_(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(skill)) {}

double BotPlayer::Noise() {
    // splitmix64: the bot's own numbers, so its noise never shifts the game's random draws.
    uint64_t z = (noiseState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

bool BotPlayer::Finished() const {
    const GameState state = GameEvent::Current();
    return state == GameState::WinMenu || state == GameState::GameOver;
}

void BotPlayer::Log(const std::string& entry) {
    if (!log_.empty()) log_ += ';';
    log_ += entry;
}

void BotPlayer::Press(Vector2 world, int holdFrames, Action action) {
    pressedAt_ = ToScreen(world);
    Input::FeedPointer(pressedAt_, true);
    held_ = 0;
    holdFrames_ = holdFrames;
    pending_ = action;
}

void BotPlayer::AfterFrame() {
    ++frames_;
    const GameState state = GameEvent::Current();
    if (movesKnown_ && (state == GameState::Playing || state == GameState::BlockedGame))
        left_ = LevelData::LimitAmount();
}

void BotPlayer::BeforeFrame() {
    if (held_ >= 0) {
        if (++held_ < holdFrames_) return;
        Input::FeedPointer(pressedAt_, false);
        held_ = -1;
        wait_ = kAfterRelease;
        if (pending_ == Action::Shot) {
            checkShot_ = true;
            swappedThisShot_ = lampThisShot_ = false;
        }
        pending_ = Action::None;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (checkShot_) {
        // Only a release that launched the ball is a shot.
        checkShot_ = false;
        const Ball* shot = shotBall_.get();
        if (!shot || shot->launched || shot->setTarget) ++shots_;
    }
    if (!mainscript::ReadyToShoot()) return;
    if (!movesKnown_) {
        moves_ = left_ = LevelData::LimitAmount();
        movesKnown_ = true;
    }
    Decide();
}

std::optional<Aim> BotPlayer::Predict(DrawLine& line, Vector2 point,
                                      shot_landing::PredictionCache& flights) {
    mainscript* round = mainscript::Instance();
    round->BallOnLine[0].reset();
    round->reverseMesh[0].reset();
    round->touchTheBorder[0] = false;
    // The pointer moves between frames: the line reads it at once, no frame passes.
    Input::MovePointerNow(ToScreen(point));
    line.Draw(DrawLine::waypoints, 0);

    const Ball* hit = round->BallOnLine[0].get();
    const Ball* shot = round->lauchingBall.get();
    if (!hit || !shot)
        return std::nullopt;  // a release without a ball on the line launches nothing
    // The flight's own rules, as the landing marker shows them.
    const shot_landing::Prediction& seen = flights.Predict(*round, *shot, point);
    if (!seen.shoots) return std::nullopt;
    Aim aim;
    aim.point = point;
    // A shot that comes to rest nowhere (it leaves the field) still ends the move.
    if (seen.cell) {
        aim.landings[0] = seen.cell->transform().position();
        aim.count = 1;
    }
    aim.stop = seen.stop;
    aim.hit = hit->transform().position();
    aim.path = seen.path;
    return aim;
}

std::vector<Aim> BotPlayer::PredictAims(const Skill& sweep) {
    std::vector<Aim> out;
    mainscript* round = mainscript::Instance();
    if (!round) return out;
    if (!line_)
        for (DrawLine* candidate : FindObjectsOfType<DrawLine>())
            if (!candidate->secondDraw) line_ = candidate;
    DrawLine* line = line_.get();
    if (!line) return out;

    // The aiming line writes its results into the round controller; what it held before the
    // sweep is put back, so the shot that follows starts from the same state as a player's.
    const auto ballOnLine = round->BallOnLine[0];
    const auto reverse = round->reverseMesh[0];
    const bool border = round->touchTheBorder[0];
    const Vector2 colliding = round->collidingPoints[0];
    const auto waypoints = DrawLine::waypoints;
    const Vector3 lastMouse = line->lastMousePos;
    const bool anim = line->startAnim;
    const float addAngle = line->addAngle;
    LineRenderer* drawn = line->line.get();
    const bool shown = drawn && drawn->enabled();

    // The visible field: aim points stay on the screen, above the lowest launch height.
    const Vector2 low = ToWorld({0, 0});
    const Vector2 high =
        ToWorld({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    const Vector2 w0 = DrawLine::waypoints[0];
    const float left = low.x + 0.1f, right = high.x - 0.1f;
    const float aimHeight = std::min(high.y - 0.5f, scenes::kHighestLaunchHeight - 0.5f);
    const float lowest = round->lowerLineAngle + 0.05f;
    const int count = std::max(sweep.angles, 2);
    shot_landing::PredictionCache flights;
    for (int i = 0; i < count; ++i) {
        const float degrees = sweep.minAngle + (180 - 2 * sweep.minAngle) * static_cast<float>(i) /
                                                   static_cast<float>(count - 1);
        const float rad = degrees * kDeg2Rad;
        const Vector2 dir{std::cos(rad), std::sin(rad)};
        Vector2 point = w0 + dir * ((aimHeight - w0.y) / dir.y);
        if (point.x < left || point.x > right) {
            const float edge = point.x < left ? left : right;
            point = w0 + dir * ((edge - w0.x) / dir.x);
            if (point.y < lowest) continue;
        }
        if (std::optional<Aim> aim = Predict(*line, point, flights)) out.push_back(*aim);
    }

    round->BallOnLine[0] = ballOnLine;
    round->reverseMesh[0] = reverse;
    round->touchTheBorder[0] = border;
    round->collidingPoints[0] = colliding;
    DrawLine::waypoints = waypoints;
    line->lastMousePos = lastMouse;
    line->startAnim = anim;
    line->addAngle = addAngle;
    if (drawn) drawn->SetEnabled(shown);
    return out;
}

float BotPlayer::Judge(const FieldModel& field, const Aim& aim, int colour, bool rainbow,
                       int power) {
    // A black hole on the way swallows the ball, and a ball that rests nowhere is lost too:
    // the move is lost.
    if (aim.count == 0 || field.Swallowed(aim.path))
        return -20.0f + (skill_.noise > 0 ? skill_.noise * static_cast<float>(Noise()) : 0.0f);
    float total = 0;
    for (int i = 0; i < aim.count; ++i)
        total += Judge(field, aim.landings[static_cast<size_t>(i)], colour, rainbow, power);
    if (skill_.noise > 0)
        total += skill_.noise * static_cast<float>(Noise()) * static_cast<float>(aim.count);
    return total / static_cast<float>(aim.count);
}

float BotPlayer::Judge(const FieldModel& field, Vector2 landing, int colour, bool rainbow,
                       int power) {
    // Many aim points end in the same cell: each cell and ball is judged once per shot.
    const std::array<int, 5> key{static_cast<int>(std::lround(landing.x * 100)),
                                 static_cast<int>(std::lround(landing.y * 100)), colour,
                                 rainbow ? 1 : 0, power};
    if (const auto known = judged_.find(key); known != judged_.end()) return known->second;
    const float s = JudgeOutcome(field, landing, colour, rainbow, power);
    judged_.emplace(key, s);
    return s;
}

float BotPlayer::JudgeOutcome(const FieldModel& field, Vector2 landing, int colour, bool rainbow,
                              int power) const {
    const ShotOutcome o = field.Evaluate(landing, static_cast<ItemColor>(colour), rainbow,
                                         static_cast<Powerups>(power));
    const std::optional<TargetType> mode = LevelData::GetTarget();
    const float movesLeft = static_cast<float>(std::max(1, LevelData::LimitAmount()));
    float s = 10.0f * static_cast<float>(o.popped) + 14.0f * static_cast<float>(o.dropped);
    // The target counts more the fewer moves remain.
    const float urgency = 1.0f + 4.0f / movesLeft;
    // Completing the target wins the round: nothing else comes close.
    if (mode == TargetType::RescuePets) {
        s += 60.0f * urgency * static_cast<float>(o.pets);
        if (o.pets > 0 && o.petsLeft == 0) s += 500;
        s += 8.0f * urgency * static_cast<float>(o.petSetups) +
             3.0f * static_cast<float>(o.petsUncovered);
    }
    if (mode == TargetType::Top) {
        s += 20.0f * urgency * static_cast<float>(o.topCleared);
        if (o.topCleared > 0 && o.topLeft == 0) s += 500;
    }
    if (mode == TargetType::Round && o.aroundCentre >= 0) {
        s += 12.0f * urgency * static_cast<float>(o.nearCentre);
        s -= 6.0f * urgency * static_cast<float>(o.aroundCentre);
        if (o.aroundCentre == 0) s += 500;
    }
    s += 4.0f * static_cast<float>(o.shellsOpened);
    if (o.popped == 0) {
        // A ball that pops nothing should at least sit with its own colour, high up.
        s += 3.0f * static_cast<float>(std::min(o.sameNeighbours, 2)) - 6.0f;
        s += 0.5f * (landing.y - field.top());
    }
    // The field creeping down to the launcher loses the round.
    const float danger = -1.5f - o.lowest;
    if (danger > 0) s -= 25.0f * danger;
    return s;
}

void BotPlayer::Decide() {
    mainscript* round = mainscript::Instance();
    Ball* loaded = round->lauchingBall.get();
    const FieldModel field = FieldModel::Snapshot();
    judged_.clear();
    std::vector<Aim> aims = PredictAims(skill_);
    // A player who finds nothing on the line where they usually aim looks everywhere.
    if (aims.empty()) aims = PredictAims(Skill::Of(3));
    if (aims.empty()) {
        // Nothing on the line anywhere: a release straight up, which launches nothing; the
        // round stays as it is until the frame limit.
        ShootAt(DrawLine::waypoints[0] + Vector2{0, 5});
        return;
    }
    const auto best = [&](int colour, bool rainbow, int power, size_t* index) {
        float top = -std::numeric_limits<float>::max();
        for (size_t i = 0; i < aims.size(); ++i) {
            const float s = Judge(field, aims[i], colour, rainbow, power);
            if (s > top) {
                top = s;
                if (index) *index = i;
            }
        }
        return top;
    };
    const int colour = static_cast<int>(loaded->ItemKind->color);
    const int power = static_cast<int>(loaded->PowerUp());
    size_t chosen = 0;
    const float now = best(colour, loaded->colorBoost, power, &chosen);

    // A full lamp turns a plain ball into a power-up ball: worth a tap when that shot is better.
    if (skill_.lamps && !lampThisShot_ && loaded->PowerUp() == Powerups::NONE &&
        !loaded->colorBoost) {
        for (Lamp* lamp : FindObjectsOfType<Lamp>()) {
            if (!lamp->IsFull() || !lamp->OfferedByLevel()) continue;
            if (best(colour, false, static_cast<int>(lamp->powerup), nullptr) > now + 10) {
                lampThisShot_ = true;
                ++lamps_;
                Log("lamp:" + std::to_string(static_cast<int>(lamp->powerup)));
                Press(lamp->transform().position(), kTapHold, Action::Lamp);
                return;
            }
        }
    }
    // The swap button brings the spare ball into the launcher.
    if (skill_.swap && !swappedThisShot_ && loaded->PowerUp() == Powerups::NONE) {
        const Square* spareCell = CellOf(round->boxSecond);
        const Ball* spare = spareCell ? spareCell->Busy() : nullptr;
        if (spare && spare->ItemKind &&
            best(static_cast<int>(spare->ItemKind->color), spare->colorBoost,
                 static_cast<int>(spare->PowerUp()), nullptr) > now + 5) {
            swappedThisShot_ = true;
            ++swaps_;
            Log("swap");
            Press(scenes::kChangeButtonPosition, 1, Action::Swap);
            return;
        }
    }
    ShootAt(aims[chosen].point);
}

void BotPlayer::ShootAt(Vector2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f,%.3f", point.x, point.y);
    Log(text);
    if (const mainscript* round = mainscript::Instance()) shotBall_ = round->lauchingBall;
    Press(point, kShotHold, Action::Shot);
}

}  // namespace ark::bot
