/*
 * Feeds the crash report service keys, log lines and non-fatal records, then reads them back from
 * memory and from the files it writes into a scratch folder. The service is reached through static
 * calls and its state outlasts a test, so the fixture resets it before and after each one. The
 * point at which a test calls SetOutputDir matters: first for plain file output, late for records
 * held until a folder is known, not at all for the memory view alone.
 */
#include "platform/crash_reports.h"

#include "platform/log.h"
#include "tests/platform/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ark::CrashReports;

// A file that cannot be opened reads as an empty string, so a missing one fails the comparison
// instead of throwing. Binary mode keeps line endings as written.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CrashReportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CrashReports::Reset();
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            // Errors count here too: everything but Info is kept.
            if (level != ark::log::Level::Info) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it has to go first; a later log line would otherwise
        // write into a destroyed vector.
        ark::log::SetSink({});
        CrashReports::Reset();
    }
    ark_test::ScratchDir dir{"crash-reports"};
    std::vector<std::string> warnings;
};

TEST_F(CrashReportsTest, KeysFileHoldsOneEscapedLinePerKey) {
    CrashReports::SetOutputDir(dir.path());
    CrashReports::SetCustomKey("Current Scene", "Game");
    CrashReports::SetCustomKey("Note", "two\nlines \\ here");
    CrashReports::SetCustomKey("Current Scene", "Menu");
    EXPECT_EQ(CrashReports::GetKey("Current Scene"), "Menu");
    EXPECT_EQ(CrashReports::GetKey("Note"), "two\nlines \\ here");
    EXPECT_EQ(CrashReports::GetKey("Missing"), std::nullopt);
    // In the file a line feed becomes a backslash and an n, and one backslash becomes two, so a
    // value cannot break the one-line-per-key layout; GetKey still returns the raw text.
    EXPECT_EQ(ReadFile(dir.path() / "crash-keys.txt"),
              "Current Scene=Menu\nNote=two\\nlines \\\\ here\n");
    EXPECT_FALSE(fs::exists(dir.path() / "crash-keys.txt.tmp"));
}

TEST_F(CrashReportsTest, RecordsMadeBeforeTheFolderIsChosenAreWrittenOnceItIs) {
    CrashReports::SetCustomKey("Using Ads", "True");
    CrashReports::Log("early line");
    CrashReports::RecordNonFatal("std::logic_error", "early failure");
    EXPECT_FALSE(CrashReports::writingFiles());
    EXPECT_FALSE(fs::exists(dir.path() / "crash-log.txt"));

    CrashReports::SetOutputDir(dir.path());
    CrashReports::Log("late line");
    EXPECT_TRUE(CrashReports::writingFiles());
    EXPECT_EQ(ReadFile(dir.path() / "crash-keys.txt"), "Using Ads=True\n");
    EXPECT_EQ(ReadFile(dir.path() / "crash-log.txt"), "early line\nlate line\n");
    const std::string reports = ReadFile(dir.path() / "nonfatal.txt");
    EXPECT_NE(reports.find("message: early failure\n"), std::string::npos) << reports;
    EXPECT_NE(reports.find("key Using Ads=True\n"), std::string::npos) << reports;
}

TEST_F(CrashReportsTest, NonFatalReportsCarryTheExceptionTypeAndCount) {
    CrashReports::SetOutputDir(dir.path());
    CrashReports::RecordNonFatal(std::out_of_range("cell 99"));
    CrashReports::RecordNonFatal(std::runtime_error("second"));
    EXPECT_EQ(CrashReports::NonFatalCount(), 2u);
    const std::string reports = ReadFile(dir.path() / "nonfatal.txt");
    EXPECT_NE(reports.find("type: std::out_of_range\nmessage: cell 99\n"), std::string::npos)
        << reports;
    EXPECT_NE(reports.find("message: second\n"), std::string::npos) << reports;
}

TEST_F(CrashReportsTest, StartResolvesTheDefaultFolderAndReportsWhatIsMissing) {
    const fs::path blocked = dir.path() / "not-a-folder";
    // A plain file at that path makes creating the folder fail whatever rights the test runs with.
    std::ofstream(blocked) << "x";
    CrashReports::SetOutputDir(blocked);
    EXPECT_EQ(CrashReports::Start(), CrashReports::DependencyStatus::FolderUnavailable);
    EXPECT_STREQ(CrashReports::ToString(CrashReports::DependencyStatus::FolderUnavailable),
                 "FolderUnavailable");

    CrashReports::SetOutputDir(dir.path() / "reports");
    EXPECT_EQ(CrashReports::Start(), CrashReports::DependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(dir.path() / "reports"));
}

TEST_F(CrashReportsTest, AnUnwritableFolderWarnsOnceAndKeepsTheMemoryView) {
    const fs::path blocked = dir.path() / "not-a-folder";
    std::ofstream(blocked) << "x";
    CrashReports::SetOutputDir(blocked);
    for (int i = 0; i < 3; ++i) {
        CrashReports::SetCustomKey("GameStatus", std::to_string(i));
        CrashReports::Log("line " + std::to_string(i));
    }
    EXPECT_EQ(CrashReports::GetKey("GameStatus"), "2");
    EXPECT_EQ(CrashReports::LogLines().size(), 3u);
    // One warning for the keys file and one for the log, however many writes failed.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(CrashReportsTest, TheMemoryViewKeepsOnlyTheLatestLines) {
    // Numbers 0 to kMaxMemoryLines + 4 go in, five more than fit, so 0 to 4 fall out and 5 becomes
    // the oldest.
    for (size_t i = 0; i < CrashReports::kMaxMemoryLines + 5; ++i)
        CrashReports::Log(std::to_string(i));
    const auto lines = CrashReports::LogLines();
    ASSERT_EQ(lines.size(), CrashReports::kMaxMemoryLines);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(CrashReports::kMaxMemoryLines + 4));
}

// Many short runs append to the same files; they must stay within a bound and keep the
// latest records.
TEST_F(CrashReportsTest, AppendedFilesAreRotatedAndKeepTheLatestRecords) {
    CrashReports::SetOutputDir(dir.path());
    const std::string filler(100, 'x');
    // The filler alone comes to about three times the limit, more than a current and an old file
    // may hold together, so the old log must itself be replaced on the way.
    const size_t lines = 3 * CrashReports::kMaxFileBytes / filler.size();
    for (size_t i = 0; i < lines; ++i) {
        CrashReports::Log(std::to_string(i) + " " + filler);
        // Every fourth round adds a 200-byte message, about one and a half limits in total, enough
        // to rotate this file as well.
        if (i % 4 == 0) CrashReports::RecordNonFatal("std::runtime_error", filler + filler);
    }
    for (const char* name : {"crash-log.txt", "nonfatal.txt"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir.path() / name;
        const fs::path old = dir.path() / (std::string(name) + ".old");
        // file_size throws when the file is absent, so these lines also prove that both files
        // exist.
        EXPECT_LE(fs::file_size(file), CrashReports::kMaxFileBytes);
        EXPECT_LE(fs::file_size(old), CrashReports::kMaxFileBytes);
        EXPECT_GT(fs::file_size(file) + fs::file_size(old), CrashReports::kMaxFileBytes / 2);
    }
    const std::string log = ReadFile(dir.path() / "crash-log.txt");
    EXPECT_TRUE(log.ends_with(std::to_string(lines - 1) + " " + filler + "\n"));
    // The old file ends with the line just before the new one starts.
    const std::string old = ReadFile(dir.path() / "crash-log.txt.old");
    const size_t first = std::stoul(log.substr(0, log.find(' ')));
    EXPECT_TRUE(old.ends_with(std::to_string(first - 1) + " " + filler + "\n"));
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
