// The services in the game binary: a won level asks for the review by the level and the wall
// clock of --now, and the two switches hold across runs.
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "services/app_review_manager.h"
#include "services/notification_service.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ark::test {
namespace {

namespace fs = std::filesystem;

// Each test runs the real game headless in its own temporary data directory and, once a run has
// ended, inspects the files it left: preferences, reminder schedule and analytics. Later runs on
// the same directory show what carries over, so their order matters. WinLevel plays one fixed
// round with a given seed, level file and shot; the level number and --now are what vary.
std::string WinLevel(const std::string& data, int level, const char* now) {
    // Found from this source file's own path, as tests/data/round_win.txt, so the working
    // directory doesn't matter.
    const std::string file =
        (fs::path(__FILE__).parent_path().parent_path() / "data" / "round_win.txt").string();
    const GameRun run = RunGame("--headless --auto-start --seed 3 --data-dir '" + data +
                                "' --level " + std::to_string(level) + " --level-file '" + file +
                                "' --shots '-2.175,3' --now '" + now + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A round that is not won fails here, rather than later as a puzzling missing stamp.
    EXPECT_EQ(SummaryText(HeadlessSummary(run), "state"), "WinMenu");
    return run.output;
}

/// Reads one preference of a finished run's store.
template <class F>
auto ReadStore(const std::string& data, F read) {
    // Opening switches the store for this whole process. The value is taken before switching back
    // to memory, which lets go of the file before the next game run; read should therefore return
    // a value of its own.
    PlayerPrefs::Open(fs::path(data) / "prefs.sqlite");
    auto value = read();
    PlayerPrefs::OpenInMemory();
    return value;
}

int CountLines(const fs::path& file, const std::string& part) {
    std::ifstream in(file);
    int n = 0;
    // Counts matching lines, not matches: two on one line count once. A file that can't be opened
    // gives 0, the same as one without a match.
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

TEST(ServicesBinary, AWonLevelAsksForTheReviewOnTheClockOfNow) {
    const std::string data = MakeTempDir("review");
    WinLevel(data, 3, "2026-03-05 09:00:00");
    const std::string stamp = ReadStore(data, [] {
        return PlayerPrefs::GetString(AppReviewManager::KEY_RateUSPopupShownTimeStamp, "");
    });
    // Whole UTC seconds of that local moment: within a day's time zones of the same digits.
    const int64_t local = DateTime::Parse("2026-03-05 09:00:00")->ToSeconds();
    // The parsed digits carry no time zone while the stamp is true UTC, so the two differ by the
    // machine's offset, at most 14 hours or 50400 seconds.
    EXPECT_NEAR(static_cast<double>(std::stoll(stamp)), static_cast<double>(local), 14 * 3600.0);

    WinLevel(data, 10, "2026-03-16 09:00:00");
    EXPECT_EQ(ReadStore(data,
                        [] {
                            return PlayerPrefs::GetInt(
                                AppReviewManager::KEY_LAST_CUSTOM_POPUP_SHOWN_LEVEL_NO);
                        }),
              10);
    // An unchanged stamp shows that the second win, 11 days later, did not ask the store again.
    EXPECT_EQ(ReadStore(data,
                        [] {
                            return PlayerPrefs::GetString(
                                AppReviewManager::KEY_RateUSPopupShownTimeStamp, "");
                        }),
              stamp);
    fs::remove_all(data);
}

TEST(ServicesBinary, RemindersAndAnalyticsSwitchOffAndStayOff) {
    const std::string data = MakeTempDir("switches");
    const fs::path schedule = fs::path(data) / "notifications.json";
    const fs::path analytics = fs::path(data) / "analytics.jsonl";
    const std::string run = "--headless --scene demo --frames 3 --data-dir '" + data + "'";
    ASSERT_EQ(RunGame(run + " --now '2026-03-05 09:00:00'").exitCode, 0);
    EXPECT_EQ(CountLines(schedule, "\"fireTime\": \"2026-03-06 10:00:00\""), 1);
    EXPECT_EQ(CountLines(analytics, R"("kind":"connect","name":"start")"), 1);

    // The switches are given once and the next run gets none, so the zero reminders and the
    // unchanged analytics count show that the setting was stored. Switching off also clears the
    // reminder already scheduled, but leaves the old analytics line in place.
    ASSERT_EQ(RunGame(run + " --reminders off --analytics off").exitCode, 0);
    ASSERT_EQ(RunGame(run).exitCode, 0);
    EXPECT_EQ(CountLines(schedule, "fireTime"), 0);
    EXPECT_EQ(CountLines(analytics, "connect"), 1);

    ASSERT_EQ(RunGame(run + " --reminders on --analytics on").exitCode, 0);
    // This run has no --now, so only the presence of a fire time is checked, not its date.
    EXPECT_EQ(CountLines(schedule, "fireTime"), 1);
    EXPECT_EQ(CountLines(analytics, "connect"), 2);

    // An unknown word, a missing value and the wrong case: each must be refused rather than read
    // as on or off.
    for (const char* bad : {"--reminders maybe", "--analytics", "--analytics OFF"}) {
        const GameRun refused = RunGame(run + " " + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.output.find("needs on or off"), std::string::npos) << refused.output;
    }
    fs::remove_all(data);
}

TEST(ServicesBinary, TheTimersRunLeavesDueRemindersToARunningGame) {
    const std::string data = MakeTempDir("timer-run");
    const fs::path schedule = fs::path(data) / LocalNotifications::kFile;
    ASSERT_EQ(RunGame("--headless --scene demo --frames 2 --data-dir '" + data +
                      "' --now '2026-03-05 09:00:00'")
                  .exitCode,
              0);
    // Five seconds after the reminder left by the first run falls due.
    const std::string due =
        "--show-due-reminders --data-dir '" + data + "' --now '2026-03-06 10:00:05'";
    {
        // As a running game holds it.
        const RunningGameLock running(fs::path(data) / RunningGameLock::kFile);
        ASSERT_TRUE(running.held());
        EXPECT_EQ(RunGame(due).exitCode, 0);
        EXPECT_EQ(CountLines(schedule, "\"fireTime\": \"2026-03-06 10:00:00\""), 1);
    }
    // With the game closed the run shows it and the reminder moves on to the next morning.
    EXPECT_EQ(RunGame(due).exitCode, 0);
    EXPECT_EQ(CountLines(schedule, "\"fireTime\": \"2026-03-07 10:00:00\""), 1);
    fs::remove_all(data);
}

}  // namespace
}  // namespace ark::test
