// Rounds played headless by the game binary in which one plain shot sets off a power-up ball of
// the level: each removes exactly the balls of its shape and scores what the rules give. The
// levels hold one plain colour (a blue ball kept far from the action, so every launcher ball is
// blue) and are filled with whole-breaking shells (code 25), which give no colour, join no
// group and score 10 like any ball. The top row keeps shells, so no round is won.
#include "platform/json.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

std::string LevelFile(const std::string& name) {
    return (fs::path(__FILE__).parent_path().parent_path() / "data" / "powerups" / name).string();
}

TEST(PowerUpRound, AShotNextToAPowerUpBallRemovesItsShapeAndScoresIt) {
    struct Case {
        const char* name;
        const char* level;
        const char* shots;
        int score, balls, target;
    };
    // A burst hands its balls to the group destruction, so its k-th ball scores 10 x (k + 1);
    // the water wave and the grow leaves destroy their balls one by one at 10 each.
    const Case cases[] = {
        // Four full rows, the fire ball in the middle of the lowest; the shot lands below it.
        // Radius 2 holds 5 balls of its own row, 4 and 3 of the two rows above, and the shot:
        // 13 balls, 10 x (2 + 3 + ... + 14) = 1040. 44 balls less the 12 of the level.
        {"fire", "fire.txt", "0,3", 1040, 32, 0},
        // Five full rows, the rocket in the lowest. Radius 3 holds 7, 6, 5 and 4 balls of its
        // row and the three above, and the shot: 23 balls, 10 x (2 + ... + 24) = 2990.
        // 55 balls less the 22 of the level.
        {"rocket", "rocket.txt", "0,3", 2990, 33, 0},
        // The shot fills the gap beside the water ball. Set off in the grid, the wave starts on
        // the water ball's own cell and takes its whole row: 9 shells, the water ball and the
        // shot, 11 x 10 = 110. The two rows above stay.
        {"water", "water.txt", "-0.7,3", 110, 22, 0},
        // The shot is aimed at the grow ball, so the leaves take the grow ball's column from
        // its row up to the top: the grow ball and the 4 shells above it, 5 x 10 = 50. The top
        // cell of the column is cleared for the target. 55 balls less 5, and the shot stays.
        {"grow", "grow.txt", "0,3", 50, 51, 1},
        // The rainbow ball of the grid has no area: set off, it only runs the shot's group
        // search once more. The shot and the two blue balls above it go once, 20 + 30 + 40 =
        // 90, and the rainbow ball stays. The blue top cell counts for the target.
        {"rainbow", "rainbow.txt", "-0.165,3", 90, 20, 1},
        // Power-up balls of every kind under a row of shells: nothing goes off as they appear.
        {"no shot", "start.txt", "", 0, 22, 0},
    };
    const std::string data = MakeTempDir("powerup_rounds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run =
            RunGame("--headless --auto-start --seed 3 --data-dir '" + data + "' --level-file '" +
                    LevelFile(c.level) + "' --shots '" + c.shots + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const json::Value summary = HeadlessSummary(run);
        const json::Value* state = summary.Find("state");
        ASSERT_TRUE(state && state->AsString()) << run.output;
        EXPECT_EQ(*state->AsString(), "Playing") << "the round goes on after the move";
        EXPECT_EQ(SummaryInt(summary, "score"), c.score);
        EXPECT_EQ(SummaryInt(summary, "balls"), c.balls);
        const json::Value* target = summary.Find("target");
        ASSERT_TRUE(target && target->AsArray() && !target->AsArray()->empty());
        EXPECT_EQ((*target->AsArray())[0].AsInteger().value_or(-1), c.target);
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
