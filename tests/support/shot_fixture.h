#pragma once
// The round scene "game" with a level of the test's own, brought to the moment a player can
// shoot: the level built and in view, the state Playing and the launcher loaded. Helpers aim
// and shoot through the scripted pointer, exactly as a player's finger would.
#include "ball/ball.h"
#include "grid/creator_ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "progress/boost_variables.h"
#include "round/class_wide_state.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/game_scene.h"
#include "scenes/scene_registry.h"
#include "shooting/draw_line.h"
#include "support/engine_fixture.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ark::test {

class ShotFixture : public EngineFixture {
  protected:
    // Codes of the packaged catalogue.
    static constexpr int kBlue = 1, kGreen = 2, kRed = 3;

    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        Reset();
        scenes::RegisterAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Reset();
        PlayerPrefs::Close();
    }

    /// A level text of kind RescuePets without pets, so nothing but the test's shots decides
    /// the round: the map rows, `moves` moves and star thresholds no test reaches.
    static std::string LevelText(const std::vector<std::string>& rows, int moves) {
        std::ostringstream text;
        text << "MODE 2\nSIZE 11/70\nLIMIT 0/" << moves
             << "\nCOLOR LIMIT 3\nSTARS 100000/200000/300000\nPOWERUPS 1/1/1/1\n";
        for (const std::string& row : rows) text << row << "\n";
        return text.str();
    }

    /// Loads "game" with the level, waits for it to settle in view, sets Playing and waits
    /// until the launcher holds a loaded ball.
    void StartRound(const std::vector<std::string>& rows, int moves = 20) {
        const std::string text = LevelText(rows, moves);
        creatorBall::levelLoader = [text](const std::function<void(int, int)>& done) {
            LevelLoadResult result = LevelData::ProcessGameDataFromString(text, "test level");
            if (result && done) done(LevelData::maxRows, LevelData::maxCols);
            return result;
        };
        ASSERT_TRUE(Load(scenes::kGameScene));
        ASSERT_TRUE(RunUntil(
            [] {
                const creatorBall* creator = creatorBall::Instance.get();
                return GameEvent::Current() == GameState::PrePlayBanner && creator &&
                       !creator->levelMoving;
            },
            600));
        // The start banner hands the round over by itself after a moment.
        if (!RunUntil([] { return GameEvent::Current() == GameState::Playing; }, 240))
            GameEvent::SetCurrent(GameState::Playing);
        ASSERT_TRUE(RunUntil([this] { return Loaded() != nullptr; }, 120));
    }

    /// Runs frames until `done` holds (checked after each frame); false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static mainscript& Round() { return *mainscript::Instance(); }
    static Square* Cell(const char* name) { return Find(name)->GetComponent<Square>(); }
    /// The ball in the launcher once it is ready to be shot, else nullptr.
    static Ball* Loaded() {
        const Square* launcher =
            Find(Square::kCatapultName) ? Cell(Square::kCatapultName) : nullptr;
        Ball* ball = launcher ? launcher->Busy() : nullptr;
        return ball && ball->newBall ? ball : nullptr;
    }
    static Ball* BallAt(int row, int col) {
        const Square* cell = creatorBall::Instance->GetSquare(row, col);
        return cell ? cell->Busy() : nullptr;
    }
    static Vector2 CellPosition(int row, int col) {
        return creatorBall::Instance->GetSquare(row, col)->transform().position();
    }
    static Vector2 Launcher() { return DrawLine::waypoints[0]; }

    /// Presses at a world point and keeps the pointer down for `frames` frames.
    void Hold(Vector2 world, int frames = 2) {
        Input::FeedPointer(ToScreen(world), true);
        Frames(frames);
    }
    void Release(Vector2 world) {
        Input::FeedPointer(ToScreen(world), false);
        Frames(1);
    }

    /// The line through the launcher and `through`, at height y.
    static Vector2 OnLineAt(Vector2 through, float y) {
        const Vector2 w0 = Launcher();
        return {w0.x + (through.x - w0.x) * (y - w0.y) / (through.y - w0.y), y};
    }

  private:
    static void Reset() { ResetClassWideState(); }
};

}  // namespace ark::test
