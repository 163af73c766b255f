/*
 * Reads a script into steps and plays them through the same pointer and key input that a player
 * uses. BeforeFrame starts the step at next_ and advances it by one frame, and AfterFrame adds the
 * frame's time and asks for a further step when the list has run out. Both must be called around
 * each frame, since presses, releases and waits are spread over successive calls. Shots are handed
 * to the ScriptedRound in round_, and a step that cannot be done goes through Fail, which ends the
 * list.
 */
#include "app/script_runner.h"

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui_rect_transform.h"
#include "progress/init_script.h"
#include "progress/levels_map.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/scene_chain.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace ark::app {
namespace {

// Accepts the text only if the whole of it is one finite number. from_chars would also read "inf"
// and "nan", which make no usable time or position.
bool ParseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Splits at the first comma, so "0.5,3" gives x = 0.5 and y = 3, while a second comma ends up in
// the y part and is refused. On failure x may already be set.
bool ParsePoint(std::string_view text, Vector2& out) {
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && ParseFloat(text.substr(0, comma), out.x) &&
           ParseFloat(text.substr(comma + 1), out.y);
}

/// The first active object of that name, in creation order.
GameObject* FindActive(const std::string& name) {
    for (GameObject* object : Engine::Get().objects())
        if (object->name() == name && object->activeInHierarchy() && !object->IsDestroying())
            return object;
    return nullptr;
}

// An interface element gives the middle of its screen rectangle; anything else is projected
// through the main camera. Without a main camera only interface elements can be located.
std::optional<Vector2> ScreenCentre(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->screenRect();
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    }
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(object.transform().position());
    return Vector2{screen.x, screen.y};
}

// Uses the screen size at the moment of the call: on a 540 by 960 screen, (0.5, 0.25) becomes
// (270, 240).
Vector2 FromFraction(Vector2 f) {
    return {f.x * static_cast<float>(Screen::width()), f.y * static_cast<float>(Screen::height())};
}

}  // namespace

std::optional<Vector2> ScriptRunner::Locate(const std::string& name) {
    GameObject* object = FindActive(name);
    return object ? ScreenCentre(*object) : std::nullopt;
}

// Appends to `out` without clearing it. When a line is refused, the steps read before it are still
// in `out`, so the caller must go by the return value.
bool ScriptRunner::Parse(const std::string& text, const std::string& file, std::vector<Step>& out,
                         std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would otherwise show
        // up in the quoted error line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        std::vector<std::string> args;
        // Words split at white space, and the branches below test the exact count. An object or
        // file name with a space in it therefore cannot be written in a script, and a '#' after a
        // step counts as another argument.
        for (std::string word; words >> word;) args.push_back(word);
        Step step{};
        step.line = number;
        const auto bad = [&](const char* example) {
            error = file + " line " + std::to_string(number) + ": '" + line +
                    "' should read like '" + example + "'";
            return false;
        };
        if (verb == "wait") {
            step.kind = Step::Kind::Wait;
            if (args.size() != 1 || !ParseFloat(args[0], step.seconds) || step.seconds < 0)
                return bad("wait 1.5");
        } else if (verb == "tap") {
            step.kind = Step::Kind::Tap;
            if (args.size() != 1) return bad("tap Level7");
            step.text = args[0];
        } else if (verb == "drag") {
            step.kind = Step::Kind::Drag;
            if (args.size() != 3 || !ParsePoint(args[0], step.a) || !ParsePoint(args[1], step.b) ||
                !ParseFloat(args[2], step.seconds) || step.seconds < 0)
                return bad("drag 0.5,0.3 0.5,0.7 0.4");
        } else if (verb == "shoot") {
            step.kind = Step::Kind::Shoot;
            if (args.size() != 1 || !ParsePoint(args[0], step.a)) return bad("shoot 0.5,3");
        } else if (verb == "key") {
            step.kind = Step::Kind::Key;
            // Both spellings are kept in the step's text for Format, but Start sends the Escape
            // key for either.
            if (args.size() != 1 || (args[0] != "escape" && args[0] != "back"))
                return bad("key escape");
            step.text = args[0];
        } else if (verb == "screenshot") {
            step.kind = Step::Kind::Screenshot;
            if (args.size() != 1) return bad("screenshot map.png");
            step.text = args[0];
        } else {
            error = file + " line " + std::to_string(number) + ": unknown step '" + verb +
                    "' (wait, tap, drag, shoot, key, screenshot)";
            return false;
        }
        out.push_back(step);
    }
    return true;
}

std::string ScriptRunner::Format(const Step& step) {
    // The shortest text that reads back to the same float.
    const auto number = [](float value) {
        // to_chars writes no terminating zero, so the string is built from the returned end
        // pointer. The shortest form of a float is far below 32 characters.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    };
    const auto point = [&](Vector2 p) { return number(p.x) + "," + number(p.y); };
    switch (step.kind) {
        case Step::Kind::Wait:
            return "wait " + number(step.seconds);
        case Step::Kind::Tap:
            return "tap " + step.text;
        case Step::Kind::Drag:
            return "drag " + point(step.a) + " " + point(step.b) + " " + number(step.seconds);
        case Step::Kind::Shoot:
            return "shoot " + point(step.a);
        case Step::Kind::Key:
            return "key " + step.text;
        case Step::Kind::Screenshot:
            return "screenshot " + step.text;
    }
    return {};
}

// Moving next_ to the end keeps the remaining steps from running, and failure_ stops PullStep from
// asking for more. Callers must return right after it, because steps_[next_] is no longer valid.
void ScriptRunner::Fail(const Step& step, const std::string& why) {
    failure_ = file_ + " line " + std::to_string(step.line) + ": " + why;
    next_ = steps_.size();
    busy_ = false;
}

void ScriptRunner::Start(const Step& step) {
    // Set before the switch, because Fail clears it again and BeforeFrame uses that to see that
    // the step did not start.
    busy_ = true;
    phase_ = 0;
    started_ = elapsed_;
    switch (step.kind) {
        case Step::Kind::Tap: {
            // The target is looked up once, at the press. The release goes to the same point even
            // if the object has moved or vanished by then.
            GameObject* object = FindActive(step.text);
            const std::optional<Vector2> at = object ? ScreenCentre(*object) : std::nullopt;
            if (!at) return Fail(step, "no active object named '" + step.text + "' to tap");
            from_ = to_ = *at;
            Input::FeedPointerMove(from_);
            Input::FeedPointer(from_, true);
            break;
        }
        case Step::Kind::Drag:
            from_ = FromFraction(step.a);
            to_ = FromFraction(step.b);
            Input::FeedPointerMove(from_);
            Input::FeedPointer(from_, true);
            break;
        case Step::Kind::Shoot: {
            // A round that is about to start (the screen covering) is waited for.
            const GameState state = GameEvent::Current();
            // Only a finished round fails at once. With no round yet, or one that is not ready,
            // the shot is queued and the timeout in BeforeFrame decides.
            if (mainscript::Instance() &&
                (state == GameState::WinMenu || state == GameState::GameOver))
                return Fail(step, "nothing to shoot: the round is over");
            round_.AddShot(step.a);
            break;
        }
        case Step::Kind::Key:
            Input::FeedKey(KeyCode::Escape, true);
            break;
        case Step::Kind::Screenshot:
        case Step::Kind::Wait:
            break;
    }
}

void ScriptRunner::BeforeFrame() {
    if (!busy_) {
        PullStep();
        if (next_ >= steps_.size()) return;
        Start(steps_[next_]);
        // After a failed start next_ equals the number of steps, so going on would index past the
        // end.
        if (!busy_) return;
    }
    const Step& step = steps_[next_];
    const float since = elapsed_ - started_;
    bool finished = false;
    switch (step.kind) {
        case Step::Kind::Wait:
            // elapsed_ is a sum of float frame times and can land just under the wanted value. The
            // small tolerance keeps a wait of 1 second at 1/60 s a frame from taking an extra
            // frame.
            finished = since + 1e-4f >= step.seconds;
            break;
        case Step::Kind::Tap:
            // Pressed in the first frame, released in the next one.
            if (phase_++ == 1) {
                Input::FeedPointer(to_, false);
                finished = true;
            }
            break;
        case Step::Kind::Drag: {
            // A drag of 0 seconds jumps straight to the end point, which also avoids dividing by
            // zero.
            const float t = step.seconds > 0 ? std::min(since / step.seconds, 1.0f) : 1.0f;
            Input::FeedPointerMove(Vector2::Lerp(from_, to_, t));
            // phase_ is left alone while t is below 1, because && skips the increment. The first
            // frame at the end point only counts, and the next one releases, so the game sees the
            // pointer resting there before it is let go.
            if (t >= 1 && phase_++ > 0) {
                Input::FeedPointer(to_, false);
                finished = true;
            }
            break;
        }
        case Step::Kind::Shoot:
            // round_ has to act before Idle is asked, as it is the one that presses and releases.
            // The timeout is measured in game time and applies only while the round is not ready
            // for a shot.
            round_.BeforeFrame();
            if (round_.Idle()) {
                finished = true;
            } else if (since > kShootTimeout && !mainscript::ReadyToShoot()) {
                return Fail(step, mainscript::Instance()
                                      ? "nothing to shoot: the round did not let the player shoot"
                                      : "nothing to shoot: no round is being played");
            }
            break;
        case Step::Kind::Key:
            if (phase_++ == 1) {
                Input::FeedKey(KeyCode::Escape, false);
                finished = true;
            }
            break;
        case Step::Kind::Screenshot:
            // Taken after the next frame is drawn.
            if (phase_++ == 1) {
                if (!Display::SaveScreenshot(step.text))
                    return Fail(step, "could not write the screenshot " + step.text);
                finished = true;
            }
            break;
    }
    // At most one step finishes per call and its successor starts in the next one, so even "wait
    // 0" takes up a frame.
    if (finished) {
        busy_ = false;
        ++next_;
    }
}

void ScriptRunner::AfterFrame() {
    elapsed_ += Time::deltaTime();
    round_.AfterFrame();
    // Asked here, after the frame, so that a run told "no more" ends before another frame, as
    // a script read from a file does.
    PullStep();
}

void ScriptRunner::PullStep() {
    // Both frame hooks call this, and the test on next_ stops a second request while a pulled step
    // is still pending. Once moreSteps returns nothing, noMore_ stays set and it is not asked
    // again.
    if (busy_ || next_ < steps_.size() || !moreSteps || noMore_ || failure_) return;
    std::optional<Step> step = moreSteps();
    if (step)
        steps_.push_back(std::move(*step));
    else
        noMore_ = true;
}

std::string ScriptRunner::Summary() const {
    const std::string& scene = Engine::Get().activeSceneName();
    if (scene == "game" && mainscript::Instance()) {
        std::string line = round_.Summary();
        // Drops the opening brace of the round's own line so that the scene can go in front:
        // {"level":7,... becomes {"scene":"game","level":7,...
        return "{\"scene\":\"game\"," + line.substr(1);
    }
    const InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    const int levels = scenes::ShippedLevelCount();
    // Ends as the highest unlocked level, even if a lower one is locked, and stays 1 when none is
    // unlocked.
    int open = 1;
    for (int n = 1; n <= levels; ++n)
        if (!LevelsMap::IsLevelLocked(n)) open = n;
    std::ostringstream json;
    json << "{\"scene\":\"" << scene << "\",\"state\":\"" << NameOf(GameEvent::Current())
         << "\",\"lives\":" << (player ? player->Lifes : PlayerPrefs::GetInt("Lifes"))
         << ",\"gems\":" << (player ? player->Gems : PlayerPrefs::GetInt("Gems"))
         << ",\"coins\":" << PlayerPrefs::GetInt("Coins") << ",\"open_level\":" << open
         << ",\"stars\":{";
    bool first = true;
    for (int n = 1; n <= levels; ++n) {
        const int stars = LevelsMap::_mapProgressManager->LoadLevelStarsCount(n);
        // Levels without stars are left out, so the comma depends on `first` and not on n. Stars
        // on levels 1 and 3 alone give {"1":3,"3":2}, for example.
        if (stars <= 0) continue;
        json << (first ? "" : ",") << "\"" << n << "\":" << stars;
        first = false;
    }
    json << "},\"frames\":" << round_.frames() << "}";
    return json.str();
}

}  // namespace ark::app
