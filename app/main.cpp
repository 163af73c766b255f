// bubble-ark: the game binary. Reads the command line, prepares the data folders and the
// preference store, opens the window (or runs headless) and drives the frame loop.
#include "app/level_choice.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/scripted_round.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/wall_clock.h"
#include "round/game_event.h"
#include "round/unbuildable_round.h"
#include "scenes/save_notice.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"
#include "screens/tutorial.h"
#include "utils/crash_helper.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int RunLoop(const ark::app::Options& options, bool windowed, ark::app::ScriptedRound* script,
            ark::app::ScriptRunner* runner, bool endsWithRunner) {
    ark::Engine& engine = ark::Engine::Get();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    const auto frameBudget = std::chrono::duration<double>(1.0 / 60.0);
    while (!engine.quitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        // A headless round ends the run once it is over; a window stays open for the player.
        if (script && !windowed && frame > 0 && script->Finished()) break;
        // A headless round that could not be built has nothing to play: the caller is told.
        if (script && !windowed && !UnbuildableRound::reason().empty()) break;
        if (runner && runner->failure()) break;
        if (runner && endsWithRunner && !windowed && frame > 0 && runner->Done()) break;
        if (script) script->BeforeFrame();
        if (runner) runner->BeforeFrame();
        if (!ark::Display::PumpEvents()) {
            engine.SendApplicationQuit();
            break;
        }
        float dt = 1.0f / 60.0f;  // headless: the fixed clock
        if (windowed) {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Step(dt);
        if (script) script->AfterFrame();
        if (runner) runner->AfterFrame();
        if (windowed) {
            ark::Display::Present();
            // Without vsync, keep to the target rate instead of spinning.
            const auto spent = Clock::now() - last;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
        ++frame;
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        ark::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "bubble-ark: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ark::app::HelpText().c_str(), stdout);
        return 0;
    }
    std::vector<ark::Vector2> shots;
    if (!ark::app::ScriptedRound::ParseShots(options->shots, shots, error)) {
        std::fprintf(stderr, "bubble-ark: %s\n", error.c_str());
        return 2;
    }
    std::vector<ark::app::ScriptRunner::Step> steps;
    if (!options->script.empty()) {
        std::ifstream file(options->script, std::ios::binary);
        std::ostringstream text;
        if (file) text << file.rdbuf();
        if (!file) {
            std::fprintf(stderr, "bubble-ark: cannot read the script %s\n",
                         options->script.c_str());
            return 2;
        }
        if (!ark::app::ScriptRunner::Parse(text.str(), options->script, steps, error)) {
            std::fprintf(stderr, "bubble-ark: %s\n", error.c_str());
            return 2;
        }
    }
    ark::log::SetVerbose(options->verbose);
    ark::log::SetDebug(options->debug);
    if (!options->dataDir.empty()) {
        // A folder named on the command line is the caller's wish: refuse it rather than run
        // with progress that goes nowhere.
        const std::string problem = ark::paths::WritableFolderProblem(options->dataDir);
        if (!problem.empty()) {
            std::fprintf(stderr, "bubble-ark: --data-dir %s %s\n", options->dataDir.c_str(),
                         problem.c_str());
            return 2;
        }
        ark::paths::SetDataDir(options->dataDir);
    }
    if (!options->assetsDir.empty()) ark::paths::SetAssetsDir(options->assetsDir);
    ark::Random::InitState(options->seed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    if (options->now) ark::WallClock::Pin(*options->now);
    ark::WallClock::SetOffset(options->clockOffset);
    ark::PlayerPrefs::OpenDefault();
    // The crash reports live in the data folder, so check them once it is known.
    Vennic::Utils::CrashHelper::StartCrashReports();
    ark::Screen::SetSize(options->width, options->height);

    ark::DisplayOptions display;
    display.headless = options->headless;
    display.width = options->width;
    display.height = options->height;
    display.audio = !options->headless;
    bool windowed = ark::Display::Open(display) && !options->headless;
    if (!windowed && !options->headless) {
        ark::log::Warning("no window could be opened; running headless");
        display.headless = true;
        ark::Display::Open(display);
    }
    bool screenshots = !options->screenshot.empty();
    for (const auto& step : steps)
        screenshots |= step.kind == ark::app::ScriptRunner::Step::Kind::Screenshot;
    if (screenshots) ark::Display::SetDrawHeadless(true);

    ark::Engine& engine = ark::Engine::Get();
    engine.inputHook = [] {};
    engine.renderHook = [] { ark::Display::Render(); };
    scenes::RegisterAll();
    if (std::string levelError; !ark::app::PrepareChosenLevel(*options, levelError)) {
        std::fprintf(stderr, "bubble-ark: %s\n", levelError.c_str());
        engine.Reset();
        ark::PlayerPrefs::Close();
        ark::Display::Close();
        return 2;
    }
    const std::string first = options->scene.empty() ? scenes::kFirstScene : options->scene;
    RoundPanels::autoStart = options->autoStart;
    // Nobody reads a tutorial page in a headless run: it stays as long as the start banner.
    if (options->headless) Tutorial::autoPlayAfter = RoundPanels::kBannerTime;
    GameEvent::developmentKeys = options->dev;
    // Checked here so that the refusal is said once, by the binary, not by the engine too.
    if (!engine.HasScene(first) || !engine.LoadSceneImmediately(first)) {
        std::fprintf(stderr, "bubble-ark: no scene named '%s'\n",
                     ark::log::Printable(first).c_str());
        engine.Reset();
        ark::PlayerPrefs::Close();
        ark::Display::Close();
        return 2;
    }
    scenes::ShowSaveNoticeIfNeeded();
    std::optional<ark::app::ScriptedRound> script;
    std::optional<ark::app::ScriptRunner> runner;
    // A script drives the whole run; without one, a run that starts in a round is the round.
    if (!options->script.empty() || first != "game")
        runner.emplace(std::move(steps), options->script);
    else
        script.emplace(std::move(shots));
    const bool listsScenes =
        first == "map" || first == scenes::kFirstScene || first == "preload" || first == "game";
    // The scenes of the chain never end by themselves: headless, a run without a script or a
    // frame limit shows one frame.
    const bool endsWithRunner = !options->script.empty() || (listsScenes && !options->frames);
    RunLoop(*options, windowed, script ? &*script : nullptr, runner ? &*runner : nullptr,
            endsWithRunner);
    const bool unplayable = script && !windowed && !UnbuildableRound::reason().empty();
    if (unplayable) {
        std::fprintf(stderr, "bubble-ark: the round cannot be played: %s\n",
                     UnbuildableRound::reason().c_str());
    } else if (script && options->headless) {
        std::printf("%s\n", script->Summary().c_str());
    }
    if (runner && options->headless && !runner->failure() && listsScenes)
        std::printf("%s\n", runner->Summary().c_str());

    int status = unplayable ? 2 : 0;
    if (runner && runner->failure()) {
        std::fprintf(stderr, "bubble-ark: %s\n", runner->failure()->c_str());
        status = 1;
    }
    std::string shotError;
    if (!options->screenshot.empty() &&
        !ark::Display::SaveScreenshot(options->screenshot, &shotError)) {
        std::fprintf(stderr, "bubble-ark: could not write the screenshot %s: %s\n",
                     ark::log::Printable(options->screenshot).c_str(), shotError.c_str());
        status = 1;
    }
    engine.Reset();
    ark::PlayerPrefs::Close();
    ark::Display::Close();
    return status;
}
