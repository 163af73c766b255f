// The game binary's run (app/entry.cpp calls it): reads the command line, prepares the data
// folders and the preference store, opens the window (or runs headless) and drives the frame loop.
#include "app/daily_start.h"
#include "app/frame_stats.h"
#include "app/game_main.h"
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
#include "scenes/asset_cache.h"
#include "scenes/house_ad_card.h"
#include "scenes/save_notice.h"
#include "scenes/scene_registry.h"
#include "scenes/service_objects.h"
#include "screens/animation_manager.h"
#include "screens/round_panels.h"
#include "screens/startup.h"
#include "screens/tutorial.h"
#include "services/ad_manager.h"
#include "services/ad_setup.h"
#include "services/notification_service.h"
#include "services/service_settings.h"
#include "services/store_review.h"
#include "utils/crash_helper.h"
#include "utils/logs_manager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the frame loop reads between frames: kept in one place so that the browser, which
// calls back once a frame, can hold it after main() has returned.
struct Loop {
    const ark::app::Options* options = nullptr;
    bool windowed = false;
    ark::app::ScriptedRound* script = nullptr;
    ark::app::ScriptRunner* runner = nullptr;
    bool endsWithRunner = false;
    int frame = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    ark::app::FrameStats* stats = nullptr;  // --frame-stats in a window
};

// One frame: false when the run is over.
bool StepFrame(Loop& loop) {
    ark::Engine& engine = ark::Engine::Get();
    const ark::app::Options& options = *loop.options;
    ark::app::ScriptedRound* script = loop.script;
    ark::app::ScriptRunner* runner = loop.runner;
    const bool windowed = loop.windowed;
    const int frame = loop.frame;
    if (engine.quitRequested()) return false;
    if (options.frames && frame >= *options.frames) return false;
    // A headless round ends the run once it is over; a window stays open for the player.
    if (script && !windowed && frame > 0 && script->Finished()) return false;
    // A headless round that could not be built has nothing to play: the caller is told.
    if (script && !windowed && !UnbuildableRound::reason().empty()) return false;
    if (runner && runner->failure()) return false;
    if (runner && loop.endsWithRunner && !windowed && frame > 0 && runner->Done()) return false;
    if (script) script->BeforeFrame();
    if (runner) runner->BeforeFrame();
    if (!ark::Display::PumpEvents()) {
        engine.SendApplicationQuit();
        return false;
    }
    float dt = 1.0f / 60.0f;  // headless: the fixed clock
    if (windowed) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - loop.last).count();
        loop.last = now;
    }
    engine.Step(dt);
    if (script) script->AfterFrame();
    if (runner) runner->AfterFrame();
    const bool shown = windowed && ark::Display::Present();
    if (loop.stats && loop.stats->Frame(std::chrono::steady_clock::now(), shown)) {
        std::printf(
            "first frame shown %.1f ms after the start (wall clock %.6f s)\n",
            loop.stats->firstShownMs(),
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        std::fflush(stdout);
    }
    ++loop.frame;
    return true;
}

#ifdef __EMSCRIPTEN__
Loop* browserLoop = nullptr;

void BrowserFrame(void* arg) {
    if (!StepFrame(*static_cast<Loop*>(arg))) {
        emscripten_cancel_main_loop();
        ark::PlayerPrefs::Save();
    }
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page (and its check) may ask the running game: the summary a headless run prints,
// and where a tap on a named object lands, as fractions of the view from its top left.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* ark_web_state() {
    static std::string text;
    text.clear();
    if (browserLoop && browserLoop->runner) text = browserLoop->runner->Summary();
    if (browserLoop && browserLoop->script) text = browserLoop->script->Summary();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* ark_web_locate(const char* name) {
    static std::string text;
    text.clear();
    const std::optional<ark::Vector2> at = ark::app::ScriptRunner::Locate(name ? name : "");
    if (at) {
        const float w = float(ark::Screen::width()), h = float(ark::Screen::height());
        text = std::to_string(at->x / w) + "," + std::to_string(1.0f - at->y / h);
    }
    return text.c_str();
}
}
#endif

namespace {

int RunLoop(Loop& loop) {
#ifdef __EMSCRIPTEN__
    browserLoop = &loop;
    // The browser paces a window by its animation callback and must get control back after
    // every frame; this call does not return.
    if (loop.windowed) emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, 1);
#endif
    const auto frameBudget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / 60.0));
    auto next = std::chrono::steady_clock::now();
    while (StepFrame(loop)) {
        if (loop.windowed) {
            // Without vsync, keep to the target rate instead of spinning. Frames are due at
            // fixed times, so a wake-up that came late (a busy machine) makes the next sleep
            // shorter instead of slowing the rate; a frame far behind starts the count afresh.
            next += frameBudget;
            const auto now = std::chrono::steady_clock::now();
            if (next + frameBudget < now)
                next = now;
            else
                std::this_thread::sleep_until(next);
        }
    }
    return loop.frame;
}

/// The command the reminder timer runs while the game is closed: this binary, on this data
/// folder and these assets.
std::vector<std::string> ReminderCommand() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return {self.string(),
            "--data-dir",
            ark::paths::DataDir().string(),
            "--assets",
            ark::paths::AssetsDir().string(),
            "--show-due-reminders"};
}

/// Points the outside services at the desktop. Headless runs (tests, the bot, benchmarks)
/// keep the schedule in the data folder but show nothing, arm no timer and open no page.
void InstallServices(bool desktop) {
    LocalNotifications::Setup setup;
    if (desktop) {
        setup.deliver = LocalNotifications::DesktopDeliver(ServiceSettings::Get().productName);
        setup.run = LocalNotifications::RunProcess;
        setup.runInBackground = true;
        setup.reminderCommand = ReminderCommand();
    }
    NotificationService::Use(std::make_unique<LocalNotifications>(std::move(setup)));
    if (desktop) {
        StoreReview::Use(std::make_unique<DesktopStoreReview>());
    } else {
        StoreReview::Use(std::make_unique<DesktopStoreReview>([](std::string_view, std::string& e) {
            e = "a headless run opens no pages";
            return false;
        }));
    }
}

}  // namespace

int ark::app::RunGame(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    // Static, like the round and the script below: the browser's frame loop outlives main().
    static const auto options =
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
    // A window's pictures and sounds are read from their cache while the preference store
    // opens and SDL opens the window; they are registered once the scenes are.
    std::future<scenes::WindowCacheRead> windowCache;
    if (!options->headless && !options->showDueReminders)
        windowCache = scenes::StartReadingCacheForWindow(options->width);
    const uint64_t seed = options->seed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    ark::Random::InitState(seed);
    if (options->now) ark::WallClock::Pin(*options->now);
    ark::WallClock::SetOffset(options->clockOffset);
    ark::PlayerPrefs::OpenDefault();
    // Before anything is stored: the proof closes the store while it plays. A player's start
    // proves today's level once a day; headless runs prove only the day they play.
    if (!options->headless && !options->showDueReminders)
        ark::app::PrepareDailyLevel(daily::Day::Of(ark::WallClock::Now()), seed);
    std::string dailyError;
    const bool dailyReady =
        options->showDueReminders || ark::app::PrepareChosenDay(*options, seed, dailyError);
    if (options->reminders) ServiceSettings::SetRemindersOn(*options->reminders);
    if (options->analytics) ServiceSettings::SetAnalyticsOn(*options->analytics);
    const std::filesystem::path lockFile = ark::paths::DataDir() / RunningGameLock::kFile;
    if (options->showDueReminders) {
        // Started by the reminder timer: show what is due, arm the next one, and go; a game
        // that is running shows its reminders itself.
        if (RunningGameLock::Taken(lockFile)) {
            ark::log::Info("the game is running; it shows the reminders that are due");
            ark::PlayerPrefs::Close();
            return 0;
        }
        InstallServices(!options->headless);
        if (ServiceSettings::RemindersOn())
            NotificationService::Current().ShowDue(ark::WallClock::Now());
        else
            NotificationService::Current().CancelAll();
        NotificationService::Use(nullptr);
        ark::PlayerPrefs::Close();
        return 0;
    }
    const RunningGameLock running(lockFile);
    // The crash reports live in the data folder, so check them once it is known.
    Vennic::Utils::CrashHelper::StartCrashReports();
    ark::Screen::SetSize(options->width, options->height);

    ark::DisplayOptions display;
    display.headless = options->headless;
    display.width = options->width;
    display.height = options->height;
    display.audio = !options->headless;
    // A renderer asked for on the command line is kept for later starts.
    if (!options->renderer.empty()) ark::PlayerPrefs::SetString("Renderer", options->renderer);
    if (!ark::Display::ParseRendererChoice(ark::PlayerPrefs::GetString("Renderer", "auto"),
                                           display.renderer))
        ark::log::Warning(
            "the preference Renderer is not auto, software or accelerated; using auto");
    // What an automatic choice found is remembered; asking for auto again looks anew.
    display.openGlOnCpu =
        options->renderer != "auto" && ark::PlayerPrefs::GetInt("OpenGlOnCpu", 0) == 1;
    bool windowed = ark::Display::Open(display) && !options->headless;
    if (!windowed && !options->headless) {
        windowCache = {};  // what was read for the window is not needed
        ark::log::Warning("no window could be opened; running headless");
        display.headless = true;
        ark::Display::Open(display);
    }
    if (bool onCpu = false; ark::Display::ProbedOpenGl(onCpu)) {
        ark::PlayerPrefs::SetInt("OpenGlOnCpu", onCpu ? 1 : 0);
        ark::PlayerPrefs::Save();
    }
    bool screenshots = !options->screenshot.empty();
    for (const auto& step : steps)
        screenshots |= step.kind == ark::app::ScriptRunner::Step::Kind::Screenshot;
    if (screenshots) ark::Display::SetDrawHeadless(true);
    InstallServices(windowed);

    ark::Engine& engine = ark::Engine::Get();
    engine.inputHook = [] {};
    engine.renderHook = [] { ark::Display::Render(); };
    scenes::RegisterAll();
    // A window shows and plays nearly everything: make it all at once, or load what an earlier
    // start made. Headless runs make only what they use.
    if (windowed) scenes::PrepareArtAndSoundForWindow(windowCache.get());
    std::string levelError = dailyError;
    if (!dailyReady || !ark::app::PrepareChosenLevel(*options, levelError)) {
        std::fprintf(stderr, "bubble-ark: %s\n", levelError.c_str());
        engine.Reset();
        ark::PlayerPrefs::Close();
        ark::Display::Close();
        return 2;
    }
    ark::ads::StartAdvertisements(options->ads);
    if (AdManager* ads = AdManager::Instance()) scenes::BuildHouseAdCard(&ads->gameObject());
    scenes::HouseAdCard::autoWatch = options->headless;
    Startup::isRewardedVideoReady = &AdManager::RewardedReady;
    AnimationManager::showInterstitial = &AdManager::ShowInterstitial;
    AnimationManager::rewardedReady = &AdManager::RewardedReady;
    const std::string first = options->scene.empty() ? scenes::kFirstScene : options->scene;
    RoundPanels::autoStart = options->autoStart;
    // Nobody reads a tutorial page in a headless run: it stays as long as the start banner.
    if (options->headless) Tutorial::autoPlayAfter = RoundPanels::kBannerTime;
    GameEvent::developmentKeys = options->dev;
    service_objects::Create(options->dev);
    // Checked here so that the refusal is said once, by the binary, not by the engine too.
    if (!engine.HasScene(first) || !engine.LoadSceneImmediately(first)) {
        std::fprintf(stderr, "bubble-ark: no scene named '%s'\n",
                     ark::log::Printable(first).c_str());
        // The service objects exist by now; they go before the engine's statics do.
        engine.Reset();
        ark::PlayerPrefs::Close();
        ark::Display::Close();
        return 2;
    }
    scenes::ShowSaveNoticeIfNeeded();
    static std::optional<ark::app::ScriptedRound> script;
    static std::optional<ark::app::ScriptRunner> runner;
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
    static Loop loop;
    loop.options = &*options;
    loop.windowed = windowed;
    loop.script = script ? &*script : nullptr;
    loop.runner = runner ? &*runner : nullptr;
    loop.endsWithRunner = endsWithRunner;
    loop.last = std::chrono::steady_clock::now();
    static std::optional<ark::app::FrameStats> stats;
    if (options->frameStats && windowed) loop.stats = &stats.emplace(started);
    RunLoop(loop);
    if (loop.stats) std::printf("%s\n", loop.stats->Summary().c_str());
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
    NotificationService::Use(nullptr);
    StoreReview::Use(nullptr);
    ark::PlayerPrefs::Close();
    ark::Display::Close();
    // Gone in the order they went when they lived on main's stack.
    runner.reset();
    script.reset();
    return status;
}
