// The proof plays the real game with the strong bot: a level it cannot win in most seeds is
// passed over for the next candidate, and a text the level reader refuses proves nothing.
#include "daily/daily_proof.h"

#include "platform/player_prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadData(const char* name) {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "bot" / name;
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One move for a full field of pets: no player frees them all.
const char* kHopeless = R"(MODE 2
SIZE 11/70
LIMIT 0/1
COLOR LIMIT 3
STARS 300/800/1500
POWERUPS 0/0/0/0
1 9 3 10 5 11 1 9 3 10 5
5 1 3 9 5 5 1 11 3 3 0
3 5 5 1 1 3 3 5 5 1 1
)";

TEST(DailyProof, TheBotsLossesPassALevelOverAndItsWinsProveTheNext) {
    const std::string winnable = ReadData("three_colours.txt");
    ASSERT_FALSE(winnable.empty());
    const auto generate = [&](const daily::Day&, int candidate) {
        return candidate < 2 ? std::string(kHopeless) : winnable;
    };
    for (bool everySeed : {false, true}) {
        SCOPED_TRACE(everySeed ? "every seed, for the win rate" : "as the game proves");
        daily::ProofRules rules;
        rules.everySeed = everySeed;
        const daily::Found found =
            daily::FindLevel(daily::Day{}, generate,
                             [&](const std::string& t) { return daily::ProveLevel(t, rules); });
        ASSERT_EQ(found.tries.size(), 3u);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const daily::Proof& lost = found.tries[size_t(k)];
            EXPECT_FALSE(lost.proven);
            EXPECT_EQ(lost.wins, 0);
            // Two losses of four leave three wins out of reach: the rest is not played.
            EXPECT_EQ(lost.games, 2);
            EXPECT_EQ(lost.sureAfter, 2);
        }
        EXPECT_EQ(found.candidate, 2);
        EXPECT_EQ(found.text, winnable);
        const daily::Proof& won = found.tries.back();
        EXPECT_TRUE(won.proven);
        // The easy level is won every time: sure after three games.
        EXPECT_EQ(won.wins, everySeed ? rules.seeds : rules.winsNeeded);
        EXPECT_EQ(won.games, won.wins);
        EXPECT_EQ(won.sureAfter, rules.winsNeeded);
        EXPECT_EQ(won.cpuSeconds.size(), size_t(won.games));
        EXPECT_GT(won.frames, 0);
    }
}

TEST(DailyProof, ATextTheReaderRefusesProvesNothing) {
    const daily::Proof proof = daily::ProveLevel("MODE 9\nSIZE 11/70\nSTARS 1/2/3\n");
    EXPECT_FALSE(proof.proven);
    EXPECT_EQ(proof.games, 0);
    EXPECT_NE(proof.error.find("MODE"), std::string::npos) << proof.error;
}

}  // namespace
