#include "tools/monkey/monkey.h"

#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_events.h"
#include "platform/ui_rect_transform.h"
#include "progress/init_script.h"
#include "progress/levels_map.h"
#include "progress/map_level.h"
#include "round/game_event.h"
#include "round/mainscript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ark::monkey {
namespace {

using Step = app::ScriptRunner::Step;

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
           p.y < static_cast<float>(Screen::height());
}

/// A press at `at` reaches `object`: the interface element there is the object or lies inside it.
bool Reaches(Vector2 at, const GameObject& object) {
    for (const Transform* t = UiEvents::Raycast(at) ? &UiEvents::Raycast(at)->transform() : nullptr;
         t; t = t->parent())
        if (&t->gameObject() == &object) return true;
    return false;
}

/// The panel a button belongs to: the name of its ancestor that lies straight on a canvas.
std::string PanelOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t && t->parent(); t = t->parent())
        if (t->parent()->gameObject().GetComponent<Canvas>()) return t->gameObject().name();
    return {};
}

/// Rounded to `digits` decimals, so the script reads easily; the rounded value is the one played.
float Round(float value, int digits) {
    const double scale = std::pow(10.0, digits);
    return static_cast<float>(std::round(static_cast<double>(value) * scale) / scale);
}

}  // namespace

Monkey::Monkey(uint64_t seed, float seconds, const std::string& scriptPath)
    : random_(seed), seconds_(seconds), script_(scriptPath, std::ios::app) {}

float Monkey::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

View Monkey::Look(std::vector<Target>& targets) {
    Engine& engine = Engine::Get();
    View view;
    view.time = time_;
    view.scene = engine.activeSceneName();
    view.sceneKnown = engine.HasScene(view.scene);
    view.state = std::string(NameOf(GameEvent::Current()));
    view.inRound = view.scene == "game" && mainscript::Instance();
    view.readyToShoot = mainscript::ReadyToShoot();
    const InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    view.lives = player ? player->Lifes : PlayerPrefs::GetInt("Lifes");
    view.gems = player ? player->Gems : PlayerPrefs::GetInt("Gems");
    view.coins = PlayerPrefs::GetInt("Coins");

    std::set<std::string> open;
    const Camera* camera = Camera::main();
    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy() || object->IsDestroying()) continue;
        std::optional<Vector2> at;
        std::string panel;
        float weight = 1;
        if (const Button* button = object->GetComponent<Button>();
            button && button->isActiveAndEnabled() && button->IsInteractable()) {
            if (const auto* rect = object->GetComponent<RectTransform>()) {
                const Rect r = rect->screenRect();
                const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
                if (OnScreen(centre) && Reaches(centre, *object)) at = centre;
                panel = PanelOf(*object);
                // A button straight on a canvas opens a panel (the shop, the settings, the
                // pause menu): chosen less often, so that rounds are played out.
                if (panel == object->name()) weight = 0.25f;
            }
        } else if (const MapLevel* level = object->GetComponent<MapLevel>();
                   level && level->isActiveAndEnabled() && camera &&
                   LevelsMap::GetIsClickEnabled()) {
            const Vector3 s = camera->WorldToScreenPoint(object->transform().position());
            const Vector2 centre{s.x, s.y};
            if (OnScreen(centre) && !UiEvents::Raycast(centre)) at = centre;
            // A locked level does nothing: the open ones are where the rounds start.
            weight = level->IsLocked ? 0.3f : 8.0f;
        }
        if (!at) continue;
        if (!panel.empty()) open.insert(panel);
        // The tap step taps the first active object of a name: by name only when that is this one.
        const std::optional<Vector2> named = app::ScriptRunner::Locate(object->name());
        const bool byName = !object->name().empty() && named && (*named - *at).magnitude() < 0.5f &&
                            object->name().find_first_of(" \t#") == std::string::npos;
        targets.push_back({object->name(), *at, byName, weight});
    }
    for (const std::string& name : open)
        if (!open_.count(name)) ++panels_[view.scene + "/" + name];
    open_ = open;

    std::ostringstream progress;
    progress << view.state;
    if (view.inRound)
        progress << " moves " << LevelData::LimitAmount() << " score " << mainscript::Score();
    for (const std::string& name : open) progress << " [" << name << "]";
    std::vector<std::string> names;
    for (const Target& t : targets) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) progress << " " << name;
    view.progress = progress.str();
    view.targets = static_cast<int>(targets.size());
    return view;
}

Step Monkey::Choose(const View& view, const std::vector<Target>& targets) {
    Step step{};
    step.line = steps_ + 1;
    // Mostly shots while the round lets the player shoot, so rounds are played to their end.
    if (view.readyToShoot && Uniform(0, 1) < 0.8f) {
        // Anywhere over the field, as the soak's random rounds aim.
        step.kind = Step::Kind::Shoot;
        step.a = {Round(Uniform(-3.3f, 3.3f), 2), Round(Uniform(0.5f, 5.5f), 2)};
        return step;
    }
    const bool map = view.scene == "map";
    // In a round, waits let its shots and banners run out between the taps.
    const float tapTarget = targets.empty() ? 0 : 55, tapAnywhere = 10, drag = map ? 25 : 10,
                back = view.inRound ? 2 : 5, wait = view.inRound ? 40 : 20;
    float pick = Uniform(0, tapTarget + tapAnywhere + drag + back + wait);
    if ((pick -= tapTarget) < 0) {
        std::vector<float> weights;
        for (const Target& t : targets) weights.push_back(t.weight);
        const Target& target =
            targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_)];
        if (target.byName) {
            step.kind = Step::Kind::Tap;
            step.text = target.name;
        } else {
            // A press and release on the spot: a drag that goes nowhere.
            step.kind = Step::Kind::Drag;
            const float w = static_cast<float>(Screen::width()),
                        h = static_cast<float>(Screen::height());
            step.a = step.b = {Round(target.at.x / w, 4), Round(target.at.y / h, 4)};
        }
    } else if ((pick -= tapAnywhere) < 0) {
        step.kind = Step::Kind::Drag;
        step.a = step.b = {Round(Uniform(0, 1), 3), Round(Uniform(0, 1), 3)};
    } else if ((pick -= drag) < 0) {
        step.kind = Step::Kind::Drag;
        step.a = {Round(Uniform(0.1f, 0.9f), 3), Round(Uniform(0.1f, 0.9f), 3)};
        // On the map mostly up and down, the way its levels scroll.
        const float dx = map ? Uniform(-0.1f, 1) : Uniform(-0.5f, 0.5f);
        const float dy = Uniform(-0.6f, 0.6f);
        step.b = {Round(std::clamp(step.a.x + dx, 0.0f, 1.0f), 3),
                  Round(std::clamp(step.a.y + dy, 0.0f, 1.0f), 3)};
        step.seconds = Round(Uniform(0.05f, 0.8f), 2);
    } else if ((pick -= back) < 0) {
        step.kind = Step::Kind::Key;
        step.text = "escape";
    } else {
        step.kind = Step::Kind::Wait;
        step.seconds = Round(Uniform(0.1f, 3.0f), 1);
    }
    return step;
}

std::optional<Step> Monkey::Next() {
    if (!subscribed_) {
        subscribed_ = true;
        Engine::Get().sceneLoaded.Subscribe([this](const std::string& scene) {
            if (scene == "game") ++rounds_;
        });
    }
    // Headless frames are a fixed 1/60 s, whatever the round does with its time scale.
    time_ = static_cast<float>(Time::frameCount()) / 60.0f;
    std::vector<Target> targets;
    const View view = Look(targets);
    scenes_.insert(view.scene);
    if (view.state != lastState_) {
        if (view.state == "WinMenu") ++won_;
        if (view.state == "GameOver") ++lost_;
        lastState_ = view.state;
    }
    std::optional<std::string> problem = ViewProblem(view);
    if (!problem) problem = watch_.Observe(view);
    if (problem) {
        failure_ = "after step " + std::to_string(steps_) + " (" + std::to_string(time_) +
                   " s): " + *problem;
        script_ << "# monkey failure " << *failure_ << "\n";
        script_.flush();
        return std::nullopt;
    }
    if (time_ >= seconds_) return std::nullopt;
    Step step = Choose(view, targets);
    ++steps_;
    const std::string line = app::ScriptRunner::Format(step);
    ++kinds_[line.substr(0, line.find(' '))];
    script_ << line << "\n";
    script_.flush();
    return step;
}

std::string Monkey::Report() const {
    std::ostringstream out;
    out << steps_ << " steps (";
    bool first = true;
    for (const auto& [kind, n] : kinds_) {
        out << (first ? "" : ", ") << kind << " " << n;
        first = false;
    }
    out << ") in " << static_cast<int>(time_) << " s of game time; scenes";
    for (const std::string& scene : scenes_) out << " " << scene;
    out << "; panels";
    for (const auto& [panel, n] : panels_) {
        std::string name = panel;  // one word each, so the line splits on spaces
        std::replace(name.begin(), name.end(), ' ', '_');
        out << " " << name << "x" << n;
    }
    out << "; rounds " << rounds_ << " (won " << won_ << ", lost " << lost_ << ")";
    return out.str();
}

}  // namespace ark::monkey
