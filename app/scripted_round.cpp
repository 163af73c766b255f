/*
 * Fires a list of shots at world points by pressing, holding and releasing the pointer, and
 * reports how the round went as one JSON line. ParseShots builds the list, BeforeFrame works
 * through it one shot at a time, and Finished tells when there is nothing left to wait for. held_
 * carries the state between frames: negative means no press is under way, otherwise it counts the
 * frames since the press.
 */
#include "app/scripted_round.h"

#include "ball/ball.h"
#include "daily/daily_round.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/layers.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace ark::app {
namespace {

// Spaces around a number are trimmed first because from_chars accepts none, so "0.5, 2" is a valid
// point.
bool ParseFloat(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

/// Grid balls still on the field: resting on the grid layer and not going.
int GridBalls() {
    int n = 0;
    for (GameObject* object : GameObject::FindGameObjectsWithTag("Ball"))
        if (object->layer() == GameLayers::Ball)
            if (const Ball* ball = object->GetComponent<Ball>(); ball && !ball->Destroyed()) ++n;
    return n;
}

}  // namespace

// Replaces the contents of `out`. Empty text is valid and gives no shots; after an error `out`
// holds the points before the bad one.
bool ScriptedRound::ParseShots(const std::string& text, std::vector<Vector2>& out,
                               std::string& error) {
    out.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        const std::string_view shot = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        // Skips blank entries, so a trailing or doubled semicolon does no harm.
        if (shot.find_first_not_of(' ') == std::string_view::npos) continue;
        const size_t comma = shot.find(',');
        Vector2 point;
        if (comma == std::string_view::npos || !ParseFloat(shot.substr(0, comma), point.x) ||
            !ParseFloat(shot.substr(comma + 1), point.y)) {
            error = "--shots needs world points like 0.5,2;-1,3, not '" + std::string(shot) + "'";
            return false;
        }
        out.push_back(point);
    }
    return true;
}

bool ScriptedRound::Settled() {
    const mainscript* round = mainscript::Instance();
    // With no move left, or the target complete, the round is about to end by itself.
    return round && GameEvent::Current() == GameState::Playing && !round->newBall &&
           !round->block && LevelData::LimitAmount() > 0 && !LevelData::CheckTargetComplete();
}

void ScriptedRound::BeforeFrame() {
    // Without a camera nothing advances, not even the hold count of a press under way.
    const Camera* camera = Camera::main();
    if (!camera) return;
    if (held_ >= 0) {
        // The press sets held_ to 0, so the release comes kHoldFrames calls later. fired_ goes up
        // at the release, so a shot still held is not counted.
        if (++held_ < kHoldFrames) return;
        Input::FeedPointer(pressedAt_, false);
        held_ = -1;
        ++fired_;
        return;
    }
    if (next_ >= shots_.size() || !mainscript::ReadyToShoot()) return;
    // The world point is projected when the press happens, not when the list is read, and the
    // pixel is kept so that the release lands on the same spot.
    pressedAt_ = Vector2(camera->WorldToScreenPoint(shots_[next_++]));
    Input::FeedPointer(pressedAt_, true);
    held_ = 0;
}

bool ScriptedRound::Finished() const {
    const GameState state = GameEvent::Current();
    // An ended round counts as finished even with shots left over, since they could no longer be
    // fired.
    if (state == GameState::WinMenu || state == GameState::GameOver) return true;
    return held_ < 0 && next_ >= shots_.size() && Settled();
}

// Can be called without a round: level and stars then read 0. The target pair is the current count
// followed by the total.
std::string ScriptedRound::Summary() const {
    const mainscript* round = mainscript::Instance();
    std::ostringstream json;
    // A level file that stands for no level of the map has no level number to give.
    json << "{\"level\":"
         << (!GameEvent::keepProgress ? std::string("null")
                                      : std::to_string(round ? round->currentLevel : 0));
    // A daily level names its day instead.
    if (const auto& day = daily::DailyRound::Playing())
        json << ",\"daily\":\"" << day->ToText() << "\"";
    json << ",\"mode\":\"" << ModeName(LevelData::GetTarget()) << "\",\"state\":\""
         << NameOf(GameEvent::Current()) << "\",\"score\":" << mainscript::Score()
         << ",\"stars\":" << (round ? round->stars : 0)
         << ",\"moves_left\":" << LevelData::LimitAmount() << ",\"target\":["
         << LevelData::GetTargetCount() << "," << LevelData::GetTotalTargetCount()
         << "],\"balls\":" << GridBalls() << ",\"shots\":" << fired_ << ",\"frames\":" << frames_
         << "}";
    return json.str();
}

}  // namespace ark::app
