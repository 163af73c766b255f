// The aim check: sweeps aim points over levels as a player would try them (the level loaded
// afresh before every shot, the pointer pressed, held three frames and released) and compares
// where each launched shot comes to rest with the cell the landing marker showed. Prints, per
// level, for straight and bank shots, the share of shots resting elsewhere and the share of aim
// points whose line ends on no ball; writes screenshots of the aim and the rest of the worst
// mismatches. Exits 1 when any shot rested elsewhere, 2 on a bad argument or a refused level.
#include "app/level_choice.h"
#include "app/options.h"
#include "ball/ball.h"
#include "ball/shot_landing.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "progress/boost_variables.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"
#include "shooting/draw_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

/// Frames the pointer is held before the release, as a quick finger does.
constexpr int kHoldFrames = 3;
/// Frames a shot may take from the release to its rest.
constexpr int kRestLimit = 600;
/// The sweep keeps this many degrees off the horizontal.
constexpr float kMinAngle = 4;
/// Mismatches per level shown with screenshots.
constexpr int kShown = 3;

/// A picture of the aim at a point of the first level, taken while the pointer is held.
struct Picture {
    ark::Vector2 point;
    std::string file;
};

struct Options {
    std::vector<int> levels{1, 5, 12, 20, 33, 47};
    int aims = 300;
    std::filesystem::path out = "build/aimcheck";
    std::string assetsDir;
    std::vector<Picture> pictures;
};

const char* kUsage =
    "usage: bubble-ark-aimcheck [--levels 1,5,12-14] [--aims N] [--out DIR] [--assets DIR]\n"
    "       bubble-ark-aimcheck --levels N --picture X,Y,FILE [--picture ...]";

bool ParsePicture(const std::string& text, Picture& out) {
    char* end = nullptr;
    out.point.x = std::strtof(text.c_str(), &end);
    if (*end != ',') return false;
    const char* y = end + 1;
    out.point.y = std::strtof(y, &end);
    if (end == y || *end != ',' || !end[1]) return false;
    out.file = end + 1;
    return true;
}

bool ParseLevels(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const size_t dash = part.find('-');
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str()) return false;
        long last = first;
        if (dash != std::string::npos) {
            const std::string tail = part.substr(dash + 1);
            last = std::strtol(tail.c_str(), &end, 10);
            if (end == tail.c_str() || *end) return false;
        } else if (*end) {
            return false;
        }
        if (first < 1 || last < first || last > 100000) return false;
        for (long l = first; l <= last; ++l) out.push_back(static_cast<int>(l));
        start = comma + 1;
    }
    return !out.empty();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--levels") {
            if (!ParseLevels(value, o.levels)) return false;
        } else if (arg == "--aims") {
            o.aims = std::atoi(value.c_str());
            if (o.aims < 1 || o.aims > 100000) return false;
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--assets") {
            o.assetsDir = value;
        } else if (arg == "--picture") {
            Picture picture;
            if (!ParsePicture(value, picture)) return false;
            o.pictures.push_back(picture);
        } else {
            return false;
        }
    }
    return true;
}

/// Every class-wide value as a fresh process has it, so that each aim is judged on the level as
/// it first appears.
void ResetRoundState() {
    ark::Engine::Get().Reset();
    ResetClassWideState();
}

void Frame() {
    ark::Display::PumpEvents();
    ark::Engine::Get().Step(1.0f / 60.0f);
}

/// Loads the level afresh and plays frames until a player could shoot.
bool LoadLevel(int level, std::string& error) {
    ResetRoundState();
    ark::Random::InitState(1);
    ark::PlayerPrefs::OpenInMemory();
    ark::Screen::SetSize(540, 960);
    ark::Engine& engine = ark::Engine::Get();
    engine.inputHook = [] {};
    engine.renderHook = [] { ark::Display::Render(); };
    scenes::RegisterAll();
    ark::app::Options choice;
    choice.level = level;
    if (!ark::app::PrepareChosenLevel(choice, error)) return false;
    RoundPanels::autoStart = true;
    if (!engine.LoadSceneImmediately(scenes::kGameScene)) {
        error = "no scene named 'game'";
        return false;
    }
    for (int i = 0; i < 1200; ++i) {
        if (mainscript::ReadyToShoot()) return true;
        Frame();
    }
    error = "level " + std::to_string(level) + " never let the player shoot";
    return false;
}

ark::Vector2 ToScreen(ark::Vector2 world) {
    const ark::Camera* camera = ark::Camera::main();
    return camera ? ark::Vector2(camera->WorldToScreenPoint(world)) : world;
}

ark::Vector2 ToWorld(ark::Vector2 screen) {
    const ark::Camera* camera = ark::Camera::main();
    return camera ? ark::Vector2(camera->ScreenToWorldPoint(screen)) : screen;
}

/// Aim point i of n: a fan of directions from the launcher over the upper half-plane, each
/// taken to the top of the launch band or to the edge of the screen.
ark::Vector2 AimPoint(int i, int n) {
    const ark::Vector2 w0 = DrawLine::waypoints[0];
    const ark::Vector2 low = ToWorld({0, 0});
    const ark::Vector2 high = ToWorld(
        {static_cast<float>(ark::Screen::width()), static_cast<float>(ark::Screen::height())});
    const float left = std::min(low.x, high.x) + 0.1f, right = std::max(low.x, high.x) - 0.1f;
    const float top = std::min(std::max(low.y, high.y) - 0.5f, scenes::kHighestLaunchHeight - 0.5f);
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
    const float rad = (kMinAngle + (180 - 2 * kMinAngle) * t) * ark::kDeg2Rad;
    const ark::Vector2 dir{std::cos(rad), std::sin(rad)};
    ark::Vector2 point = w0 + dir * ((top - w0.y) / dir.y);
    if (point.x < left || point.x > right) {
        const float edge = point.x < left ? left : right;
        point = w0 + dir * ((edge - w0.x) / dir.x);
    }
    return point;
}

struct Shot {
    int aim = 0;
    ark::Vector2 point;
    bool onBall = false;  // the line ended on a ball
    bool launched = false;
    bool bank = false;
    bool rested = false;
    int predictedRow = -1, predictedCol = -1;
    int restRow = -1, restCol = -1;
    float miss = 0;                    // distance between the two cells
    ark::Vector2 predictedStop, stop;  // the ball's centre at its first touch, and where it stopped
    bool Mismatch() const {
        return launched && (!rested || predictedRow != restRow || predictedCol != restCol);
    }
};

/// Plays one aim on a freshly loaded level; with `shots` set, writes the aim and the rest as
/// pictures with that stem.
Shot PlayAim(int aim, int aims, const std::filesystem::path& shots) {
    Shot s;
    s.aim = aim;
    s.point = AimPoint(aim, aims);
    mainscript* round = mainscript::Instance();
    const ark::Handle<Ball> ball = round->lauchingBall;
    const ark::Vector2 screen = ToScreen(s.point);
    ark::Input::FeedPointer(screen, true);
    for (int i = 0; i < kHoldFrames; ++i) Frame();
    const shot_landing::Prediction seen = shot_landing::Predict(*round, *ball, s.point);
    s.onBall = seen.shoots;
    s.predictedStop = seen.stop;
    s.bank = round->touchTheBorder[0];
    if (seen.cell) {
        s.predictedRow = seen.cell->row;
        s.predictedCol = seen.cell->col;
    }
    const ark::Vector2 predictedAt =
        seen.cell ? ark::Vector2(seen.cell->transform().position()) : ark::Vector2{};
    if (!shots.empty()) ark::Display::SaveScreenshot(shots.string() + "_aim.png");
    ark::Input::FeedPointer(screen, false);
    Frame();
    s.launched = ball && ball->setTarget;
    if (!s.launched) return s;
    for (int i = 0; i < kRestLimit && ball; ++i) {
        if (const Square* cell = ball->square.get(); cell && !ball->findMesh) {
            s.rested = true;
            s.stop = mainscript::lastBall;
            s.restRow = cell->row;
            s.restCol = cell->col;
            s.miss = ark::Vector2::Distance(predictedAt, cell->transform().position());
            break;
        }
        Frame();
    }
    if (!shots.empty()) {
        Frame();
        ark::Display::SaveScreenshot(shots.string() + "_rest.png");
    }
    return s;
}

double Share(int part, int whole) {
    return whole ? 100.0 * part / whole : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "bubble-ark-aimcheck: bad arguments\n%s\n", kUsage);
        return 2;
    }
    if (!options.assetsDir.empty()) ark::paths::SetAssetsDir(options.assetsDir);
    ark::log::SetVerbose(false);
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);

    ark::DisplayOptions display;
    display.headless = true;
    display.audio = false;
    ark::Display::Open(display);

    if (!options.pictures.empty()) {
        // Pictures of aims: the line and the marker as a player sees them while holding.
        ark::Display::SetDrawHeadless(true);
        for (const Picture& picture : options.pictures) {
            std::string error;
            if (!LoadLevel(options.levels.front(), error)) {
                std::fprintf(stderr, "bubble-ark-aimcheck: %s\n", error.c_str());
                return 2;
            }
            ark::Input::FeedPointer(ToScreen(picture.point), true);
            for (int i = 0; i < kHoldFrames; ++i) Frame();
            if (!ark::Display::SaveScreenshot(picture.file)) {
                std::fprintf(stderr, "bubble-ark-aimcheck: cannot write %s\n",
                             picture.file.c_str());
                return 2;
            }
        }
        ResetRoundState();
        ark::PlayerPrefs::Close();
        ark::Display::Close();
        return 0;
    }

    std::printf("level  aims  no-ball%%  straight: shots  mismatch%%  bank: shots  mismatch%%\n");
    int mismatches = 0, status = 0;
    for (const int level : options.levels) {
        std::vector<Shot> shots;
        std::string error;
        for (int aim = 0; aim < options.aims; ++aim) {
            if (!LoadLevel(level, error)) break;
            shots.push_back(PlayAim(aim, options.aims, {}));
        }
        if (!error.empty()) {
            std::fprintf(stderr, "bubble-ark-aimcheck: %s\n", error.c_str());
            status = 2;
            break;
        }
        int noBall = 0, straight = 0, bank = 0, straightMiss = 0, bankMiss = 0;
        std::vector<Shot> missed;
        for (const Shot& s : shots) {
            if (!s.onBall) ++noBall;
            if (!s.launched) continue;
            (s.bank ? bank : straight)++;
            if (!s.Mismatch()) continue;
            (s.bank ? bankMiss : straightMiss)++;
            missed.push_back(s);
        }
        mismatches += straightMiss + bankMiss;
        std::printf("%5d  %4d  %7.1f  %15d  %9.1f  %11d  %9.1f\n", level,
                    static_cast<int>(shots.size()), Share(noBall, static_cast<int>(shots.size())),
                    straight, Share(straightMiss, straight), bank, Share(bankMiss, bank));
        std::stable_sort(missed.begin(), missed.end(), [](const Shot& a, const Shot& b) {
            return (a.rested ? a.miss : 1e9f) > (b.rested ? b.miss : 1e9f);
        });
        ark::Display::SetDrawHeadless(true);
        for (size_t k = 0; k < missed.size() && k < static_cast<size_t>(kShown); ++k) {
            const Shot& m = missed[k];
            const std::filesystem::path stem =
                options.out / ("level" + std::to_string(level) + "_aim" + std::to_string(m.aim));
            if (LoadLevel(level, error)) PlayAim(m.aim, options.aims, stem);
            std::printf(
                "       worst: aim %d at (%.2f, %.2f), %s, marker cell %d,%d, rested %s "
                "%d,%d; stop (%.3f, %.3f), marker's (%.3f, %.3f); pictures %s_aim.png, "
                "%s_rest.png\n",
                m.aim, m.point.x, m.point.y, m.bank ? "bank" : "straight", m.predictedRow,
                m.predictedCol, m.rested ? "in" : "nowhere,", m.restRow, m.restCol, m.stop.x,
                m.stop.y, m.predictedStop.x, m.predictedStop.y, stem.string().c_str(),
                stem.string().c_str());
        }
        ark::Display::SetDrawHeadless(false);
        std::fflush(stdout);
    }
    ResetRoundState();
    ark::PlayerPrefs::Close();
    ark::Display::Close();
    if (status) return status;
    std::printf("aimcheck: %d mismatch%s over %d level%s x %d aims\n", mismatches,
                mismatches == 1 ? "" : "es", static_cast<int>(options.levels.size()),
                options.levels.size() == 1 ? "" : "s", options.aims);
    return mismatches ? 1 : 0;
}
