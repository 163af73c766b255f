// One reset of the game's class-wide state: a round played in this process after another one
// is the round a fresh process plays.
#include "round/class_wide_state.h"

#include "app/level_choice.h"
#include "app/options.h"
#include "app/scripted_round.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "progress/boost_variables.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

std::string DataFile(const std::string& name) {
    return (fs::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}

/// Plays a scripted round here as the game binary plays it headless (for at most `frames`
/// frames, after `setUp`), and returns its summary.
std::string PlayHere(const std::string& level, uint64_t seed, const std::string& shotList,
                     int frames = 6000, const std::function<void()>& setUp = {}) {
    Engine::Get().Reset();
    ResetClassWideState();
    if (setUp) setUp();
    Random::InitState(seed);
    PlayerPrefs::OpenInMemory();
    Screen::SetSize(540, 960);
    scenes::RegisterAll();
    app::Options options;
    options.levelFile = level;
    std::string error;
    EXPECT_TRUE(app::PrepareChosenLevel(options, error)) << error;
    RoundPanels::autoStart = true;
    std::vector<Vector2> shots;
    EXPECT_TRUE(app::ScriptedRound::ParseShots(shotList, shots, error)) << error;
    EXPECT_TRUE(Engine::Get().LoadSceneImmediately("game"));
    app::ScriptedRound script(std::move(shots));
    for (int frame = 0; frame < frames; ++frame) {
        if (frame > 0 && script.Finished()) break;
        script.BeforeFrame();
        Engine::Get().Step(1.0f / 60.0f);
        script.AfterFrame();
    }
    std::string summary = script.Summary();
    Engine::Get().Reset();
    ResetClassWideState();
    PlayerPrefs::Close();
    return summary;
}

TEST(ClassWideState, ARoundPlayedAfterOthersIsTheRoundPlayedAlone) {
    struct Case {
        const char* level;
        const char* shots;
        uint64_t seed;
    };
    const Case cases[] = {
        {"round_out_of_moves.txt", "-3.5,3;3.2,3", 7},
        {"round_win.txt", "-2.175,3", 3},
        {"round_centre.txt", "0.17,1", 11},
    };
    const std::string data = MakeTempDir("alone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const GameRun alone =
            RunGame("--headless --auto-start --seed " + std::to_string(c.seed) + " --data-dir '" +
                    data + "' --level-file '" + DataFile(c.level) + "' --shots '" + c.shots + "'");
        ASSERT_EQ(alone.exitCode, 0) << alone.output;
        // Others first, with other seeds: a won round, a lost one, and one left before its end
        // with a booster on (only the end of a round clears the boosters by itself).
        PlayHere(DataFile("round_win.txt"), c.seed + 1, "-2.175,3");
        PlayHere(DataFile("round_out_of_moves.txt"), c.seed + 2, "-3.5,3;3.2,3");
        PlayHere(DataFile("round_out_of_moves.txt"), c.seed + 3, "-3.5,3", 40,
                 [] { BoostVariables::ExtraSwitchBallsBoost = true; });
        const std::string after = PlayHere(DataFile(c.level), c.seed, c.shots);
        EXPECT_EQ(after + "\n", alone.output.substr(alone.output.rfind('{')));
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
