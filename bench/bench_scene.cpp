/*
 * Sets up a repeatable round for benchmarks and gives them the tools to measure it. Level text
 * from FullField or RocketField goes into PlayScene, which loads and settles the round; the ball
 * queries then read the live scene, so they need that call first.
 */
#include "bench/bench_scene.h"

#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/wait_for_destroy_component.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

#include <algorithm>
#include <ctime>
#include <sstream>

namespace bench {

// The reset and fixed seed come first, so each run starts from the same state. The loader must be
// in place before the scene loads, and it holds its own copy of the text because it outlives this
// call.
mainscript* PlayScene(const std::string& level) {
    ark::Engine::Get().Reset();
    ark::Random::InitState(7);
    ResetClassWideState();
    RoundPanels::autoStart = true;
    creatorBall::levelLoader = [level](const std::function<void(int, int)>& done) {
        LevelLoadResult loaded = LevelData::ProcessGameDataFromString(level, "bench level");
        if (loaded && done) done(LevelData::maxRows, LevelData::maxCols);
        return loaded;
    };
    scenes::RegisterAll();
    ark::Engine::Get().LoadSceneImmediately(scenes::kGameScene);
    // Stops at Playing or after 600 steps, whichever comes first.
    for (int i = 0; i < 600 && GameEvent::Current() != GameState::Playing; ++i)
        ark::Engine::Get().Step();
    for (int i = 0; i < 120; ++i) ark::Engine::Get().Step();  // let everything settle
    return mainscript::Instance();
}

// Even rows hold 11 cells and odd rows 10. Row 3, column 4 gives 37, a multiple of 37, so code 9;
// row 1, column 0 gives 1 + 1 % 3 = 2. A negative result from `special` keeps that default, while
// 0 replaces it.
std::string FullField(const std::function<int(int, int)>& special) {
    std::ostringstream text;
    text << "MODE 2\nSIZE 11/70\nLIMIT 0/40\nCOLOR LIMIT 3\nSTARS 100000/200000/300000\n"
            "POWERUPS 1/1/1/1\n";
    for (int r = 0; r < kFullFieldRows; ++r) {
        const int cols = r % 2 == 0 ? 11 : 10;
        for (int c = 0; c < cols; ++c) {
            int code = (r * 11 + c) % 37 == 0 ? 9 : 1 + (c + r) % 3;
            if (const int other = special ? special(r, c) : -1; other >= 0) code = other;
            text << (c ? " " : "") << code;
        }
        text << "\n";
    }
    return text.str();
}

std::string RocketField() {
    constexpr int kRocketCode = 20;
    return FullField(
        [](int r, int c) { return r == kFullFieldRows - 6 && c == 5 ? kRocketCode : -1; });
}

// With several rockets the last one listed wins; with none the result is null.
Ball* FindRocket() {
    Ball* rocket = nullptr;
    for (const ark::Handle<Ball>& ball : GridBalls())
        if (ball->PowerUp() == Powerups::ROCKET) rocket = ball.get();
    return rocket;
}

bool BurstSettled() {
    return GameEvent::Current() == GameState::Playing && WaitForDestroyComponent::Count() == 0 &&
           ark::GameObject::FindGameObjectsWithTag("Destroy").empty();
}

// CPU time of the calling thread, so time spent asleep or waiting is left out.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Works on its own copy because nth_element reorders it. The list must not be empty; an even count
// gives the upper middle value, so {4, 1, 3, 2} yields 3.
double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// A ball counts as in the grid while its Ball component is disabled.
std::vector<ark::Handle<Ball>> GridBalls() {
    std::vector<ark::Handle<Ball>> out;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball"))
        if (Ball* ball = object->GetComponent<Ball>(); ball && !ball->enabled())
            out.emplace_back(ball);
    return out;
}

}  // namespace bench
