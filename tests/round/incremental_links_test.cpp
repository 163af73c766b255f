// The neighbour lists and cell links the round keeps up to date move by move equal what a full
// rebuild from physics queries makes, after every move of random rounds on packaged levels of
// every target kind.
#include "app/level_choice.h"
#include "app/options.h"
#include "app/scripted_round.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/scene_registry.h"
#include "screens/round_panels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ark::test {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

/// Plays `level` with random aims for at most `frames` frames; after every move (the round
/// back to Playing) compares the kept lists and links with a full rebuild. Returns the number
/// of moves compared.
int PlayAndCompare(int level, uint64_t seed, int frames) {
    Engine::Get().Reset();
    ResetClassWideState();
    Random::InitState(seed);
    PlayerPrefs::OpenInMemory();
    Screen::SetSize(540, 960);
    scenes::RegisterAll();
    app::Options options;
    options.level = level;
    std::string error;
    EXPECT_TRUE(app::PrepareChosenLevel(options, error)) << error;
    RoundPanels::autoStart = true;
    EXPECT_TRUE(Engine::Get().LoadSceneImmediately("game"));
    app::ScriptedRound script({});
    std::mt19937 aims(static_cast<uint32_t>(seed));
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-0.5f, 4.0f);
    int compared = 0;
    GameState last = GameEvent::Current();
    for (int frame = 0; frame < frames; ++frame) {
        if (script.Idle() && mainscript::ReadyToShoot()) script.AddShot({x(aims), y(aims)});
        script.BeforeFrame();
        Engine::Get().Step(1.0f / 60.0f);
        script.AfterFrame();
        const GameState now = GameEvent::Current();
        mainscript* round = mainscript::Instance();
        if (round && last == GameState::BlockedGame && now == GameState::Playing) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed) +
                         ", move " + std::to_string(compared + 1));
            // What changed since the move's last refresh (the balls that fell) is brought in
            // as the next move would.
            round->RefreshNeighbourLists();
            EXPECT_EQ(Joined(round->NeighbourListsAgainstRebuild()), "");
            EXPECT_EQ(Joined(round->CellLinksAgainstRebuild()), "");
            ++compared;
        }
        last = now;
        if (now == GameState::WinMenu || now == GameState::GameOver) break;
    }
    Engine::Get().Reset();
    ResetClassWideState();
    PlayerPrefs::Close();
    return compared;
}

TEST(IncrementalLinks, KeptListsAndLinksEqualAFullRebuildAfterEveryMove) {
    struct Case {
        int level;  // a rescue level, a top level, a rounded level, one with power-ups
        uint64_t seed;
    };
    const Case cases[] = {{1, 5}, {3, 9}, {12, 2}, {27, 4}, {50, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_GT(PlayAndCompare(c.level, c.seed, 3000), 0);
    }
}

}  // namespace
}  // namespace ark::test
