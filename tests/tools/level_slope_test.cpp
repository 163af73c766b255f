// tools/level_slope, the per-chapter figures of a bot report: the rank correlation between a
// level's place in its chapter and the medium bot's win rate, the breather's rise and the strong
// bot's lowest win rates, and what --check refuses.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

const fs::path kTool =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "level_slope";

struct Rates {
    double medium, strong;
};

class LevelSlope : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = MakeTempDir("level_slope"); }
    void TearDown() override { fs::remove_all(dir_); }

    /// A levels.csv of tools/play_levels for levels first..last, the rates from `rates(level)`.
    std::string Csv(int first, int last, const std::function<Rates(int)>& rates) const {
        const fs::path path = dir_ / "levels.csv";
        std::ofstream out(path);
        out << "level,skill,mode,moves,games,wins,win_pct,moves_used_median,score_p10,score_p50,"
               "score_p90,stars0_pct,stars1_pct,stars2_pct,stars3_pct\n";
        for (int level = first; level <= last; ++level) {
            const Rates r = rates(level);
            for (const auto& [skill, pct] : {std::pair{2, r.medium}, std::pair{3, r.strong}})
                out << level << "," << skill << ",RescuePets,20,30,0," << pct
                    << ",10,100,200,300,0,0,0,0\n";
        }
        return path.string();
    }

    static GameRun Run(const std::string& args) {
        return RunCommand("'" + kTool.string() + "' " + args);
    }

    fs::path dir_;
};

/// A chapter that falls in pairs of equal rates (ties share a rank), a hard level the strong
/// bot wins in 40% and breathers well above the hard level before them.
Rates Falling(int level) {
    const int pos = (level - 1) % 20 + 1;
    return {95.0 - 10 * ((pos - 1) / 2), pos == 20 ? 40.0 : 90.0};
}

TEST_F(LevelSlope, AFallingChapterPassesAndEachFaultIsNamed) {
    // Two falling chapters with the levels from..to of the second changed to `rates`.
    struct Case {
        const char* name;
        int from, to;
        Rates rates;
        int exitCode;
        const char* shows;
    };
    const Case cases[] = {
        {"falling", 0, -1, {}, 0, "21-40    -1.00       +90           90%         40% ok"},
        {"a weak ordinary level", 27, 27, {60, 55}, 1, "FAILS: strong-ordinary"},
        {"a hard level below 30%", 40, 40, {5, 25}, 1, "FAILS: strong-hard"},
        {"a flat chapter", 21, 40, {50, 90}, 1, "FAILS: slope"},
        {"a breather no easier than the hard level", 21, 21, {0, 90}, 1, "FAILS: breather"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run =
            Run("--check '" +
                Csv(1, 40,
                    [&c](int level) {
                        return level >= c.from && level <= c.to ? c.rates : Falling(level);
                    }) +
                "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output;
        // The first chapter is sound in every case.
        EXPECT_NE(run.output.find("1-20    -1.00         -           90%         40% ok"),
                  std::string::npos)
            << run.output;
    }
}

TEST_F(LevelSlope, APartOfAChapterIsReportedButNotCheckedAndOnlyCheckFails) {
    const std::string flat = Csv(1, 30, [](int l) { return l > 20 ? Rates{50, 10} : Falling(l); });
    const GameRun checked = Run("--check '" + flat + "'");
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_NE(checked.output.find("(part of the chapter)"), std::string::npos) << checked.output;

    const std::string weak = Csv(1, 20, [](int l) { return l == 5 ? Rates{90, 10} : Falling(l); });
    EXPECT_EQ(Run("'" + weak + "'").exitCode, 0);
    EXPECT_EQ(Run("--check '" + weak + "'").exitCode, 1);
}

TEST_F(LevelSlope, AFileThatIsNoBotReportIsRefused) {
    const fs::path other = dir_ / "other.csv";
    std::ofstream(other) << "a,b\n1,2\n";
    const std::string refused[] = {"'" + other.string() + "'", "'/no/such.csv'", ""};
    for (const std::string& args : refused) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args).exitCode, 2);
    }
}

}  // namespace
}  // namespace ark::test
