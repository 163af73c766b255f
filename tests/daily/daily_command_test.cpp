// The daily level in the game binary: --daily plays a day's level (proven first, then kept), a
// damaged kept entry is refused and the day proven again, and the map's "Daily" button is there
// only once the day is proven and opens the play menu for that level.
#include "platform/player_prefs.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Three steps up from this source file: tests/daily, then tests, then the root that holds the
// assets folder.
const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();

class DailyCommand : public BinaryTest {
  protected:
    DailyCommand() : BinaryTest("daily") {}
    // Each run in a test uses the same data folder, so what one run stores the next one finds. The
    // fixed seed keeps the runs comparable.
    GameRun Run(const std::string& args) const {
        return RunGame("--headless --seed 3 --data-dir '" + dir + "/data' " + args);
    }
    // Reads the store directly after a run has ended and closes it again before the next process
    // opens it. A missing key gives "(none)".
    std::string Kept(const char* key) const {
        PlayerPrefs::Open(dir + "/data/prefs.sqlite");
        const std::string value = PlayerPrefs::GetString(key, "(none)");
        PlayerPrefs::Close();
        return value;
    }
};

// Three runs with the same arguments: the first proves and stores, the second must not prove
// again, the third meets an altered entry. The mode shown in the summary must agree across all
// three.
TEST_F(DailyCommand, PlaysTheDaysLevelAndKeepsItsProofUntilItIsDamaged) {
    const char* key = "Daily.2027-01-01.Level";
    const std::string args = "--daily 2027-01-01 --auto-start --frames 30 --verbose";
    const GameRun first = Run(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const json::Value summary = HeadlessSummary(first);
    EXPECT_EQ(SummaryText(summary, "daily"), "2027-01-01") << first.output;
    ASSERT_NE(summary.Find("level"), nullptr);
    EXPECT_TRUE(summary.Find("level")->isNull()) << "a daily level is no level of the map";
    EXPECT_FALSE(SummaryText(summary, "mode").empty()) << first.output;
    EXPECT_NE(first.output.find("proving the daily level of 2027-01-01"), std::string::npos);
    const std::string proven = Kept(key);
    ASSERT_EQ(proven.size(), 18u) << proven;  // "<candidate> <16 hex digits>"

    const GameRun again = Run(args);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("proving"), std::string::npos) << "kept: " << again.output;
    EXPECT_EQ(SummaryText(HeadlessSummary(again), "mode"), SummaryText(summary, "mode"));

    PlayerPrefs::Open(dir + "/data/prefs.sqlite");
    // Keeps the candidate, the space and the first eight digits, then adds eight others: 10 + 8 =
    // 18 characters, as before. The entry still has the right form, so only comparing the digest
    // with the day's level can reveal the damage.
    PlayerPrefs::SetString(key, proven.substr(0, 10) + "0000000a");
    // Saved and closed before the run, because the game is a separate process and reads the store
    // from disk.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    const GameRun damaged = Run(args);
    ASSERT_EQ(damaged.exitCode, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("does not match its day"), std::string::npos) << damaged.output;
    EXPECT_NE(damaged.output.find("proving the daily level"), std::string::npos);
    // The level depends on the day alone, so proving it again must arrive at the same candidate
    // and digest.
    EXPECT_EQ(Kept(key), proven) << "made again, the same level";
    EXPECT_EQ(SummaryText(HeadlessSummary(damaged), "mode"), SummaryText(summary, "mode"));
}

TEST_F(DailyCommand, ADayThatIsNoDayIsRefused) {
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"--daily 2027-02-29", "--daily needs a day like 2027-01-01 that exists"},
        {"--daily tomorrow", "not 'tomorrow'"},
        {"--daily", "--daily needs a day like"},
        {"--daily 2027-01-01 --level 3", "give no --level or --level-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = Run(c.args);
        // Code 2 marks refused arguments, as distinct from the 1 that a failed script step gives
        // in the map test.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

TEST_F(DailyCommand, TheMapOffersTheDayOnlyOnceItIsProvenAndPlaysIt) {
    const fs::path assets = fs::path(dir) / "assets";
    // The popups are changed in a copy, so the source assets stay as they are for other tests.
    fs::copy(kSource / "assets", assets, fs::copy_options::recursive);
    QuietenPopups(assets.string());
    // The clock is set to the day proven further down. The text ends inside an open quote: the
    // script's path and the closing quote are added at each run.
    const std::string map =
        "--assets '" + assets.string() + "' --scene map --now '2027-05-04 09:00:00' --script '";
    const std::string tap = Write("tap.txt", "wait 2\ntap Daily\nwait 1.5\ntap Play\nwait 3\n");

    // A headless start proves nothing: the day is not proven, so there is no button.
    const GameRun hidden = Run(map + tap + "'");
    // The run fails at the script's tap on Daily, which is how the missing button shows itself.
    EXPECT_EQ(hidden.exitCode, 1) << hidden.output;
    EXPECT_NE(hidden.output.find("no active object named 'Daily'"), std::string::npos)
        << hidden.output;

    // One frame is enough: the run is needed only for the proof it leaves in the shared data
    // folder.
    ASSERT_EQ(Run("--assets '" + assets.string() + "' --daily 2027-05-04 --frames 1").exitCode, 0);
    // The same command as the hidden run, so the stored proof is the only thing that can have made
    // the button appear.
    const GameRun played = Run(map + tap + "'");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const json::Value summary = HeadlessSummary(played);
    EXPECT_EQ(SummaryText(summary, "scene"), "game") << played.output;
    EXPECT_EQ(SummaryText(summary, "daily"), "2027-05-04") << played.output;
}

}  // namespace
}  // namespace ark::test
