/*
 * Checks how the logs manager turns messages into text and where that text goes. A call puts the
 * clock reading in front, joins its arguments in its own way and sends the result to the log sink,
 * and the crash log receives the same line. The fixture captures the sink's lines and moves the
 * clock to 12.5, so its tests can compare whole lines, prefix included.
 */
#include "utils/logs_manager.h"

#include "platform/crash_reports.h"
#include "tests/utils/utils_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ark::log::Level;
using Vennic::Utils::Logs::LogsManager;
using Vennic::Utils::Logs::MessageText;

struct WithToString {
    std::string ToString() const { return "score 7"; }
};
struct Streamed {
    int x;
};
// Sits in the namespace of Streamed, so argument-dependent lookup finds it from inside
// MessageText.
std::ostream& operator<<(std::ostream& os, const Streamed& s) {
    return os << "<" << s.x << ">";
}

// A message whose text cannot be made, as a broken ToString would do.
struct Throwing {
    std::string ToString() const { throw std::runtime_error("no text"); }
};

class LogsManagerTest : public vennic_test::UtilsFixture {
  protected:
    void SetUp() override {
        UtilsFixture::SetUp();
        // 12.5 is exact in binary and a multiple of the quarter-second frame, so the prefix reads
        // exactly 12.5.
        AdvanceClockTo(12.5f);
        // Drops whatever was logged while the clock ran, so that lines[0] is the test's own first
        // line.
        lines.clear();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
};

TEST_F(LogsManagerTest, LogInLineJoinsMessagesWithTheDividerAfterTheTimePrefix) {
    LogsManager::LogInLine("a", 5, 2.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "  12.5  a  ||  5  ||  2.5");
    EXPECT_EQ(lines[0].level, Level::Info);
}

TEST_F(LogsManagerTest, LogAndLogErrorEndEveryMessageWithANewLine) {
    LogsManager::Log("first", 3);
    LogsManager::LogError("broken");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "  12.5  first\n3\n");
    EXPECT_EQ(lines[0].level, Level::Info);
    EXPECT_EQ(lines[1].text, "  12.5  broken\n");
    EXPECT_EQ(lines[1].level, Level::Error);
}

TEST_F(LogsManagerTest, EveryLineAlsoReachesTheCrashLog) {
    LogsManager::LogInLine("x", 1);
    LogsManager::LogError("y");
    // The crash log takes the text of both levels unchanged, with the prefix and with the new line
    // that LogError adds.
    EXPECT_EQ(ark::CrashReports::LogLines(),
              (std::vector<std::string>{"  12.5  x  ||  1", "  12.5  y\n"}));
}

TEST(LogsManagerTimePrefix, ShowsTheClockInShortForm) {
    struct Case {
        float seconds;
        const char* text;
    };
    // At most seven significant digits are kept: 1/60 gives 0.01666667, and the float nearest to
    // 123456789 is 123456792, which rounds to 1.234568E+08.
    const Case cases[] = {
        {0.f, "0"},
        {3.f, "3"},
        {12.5f, "12.5"},
        {1.f / 60.f, "0.01666667"},
        {0.1f, "0.1"},
        {1234.567f, "1234.567"},
        {123456789.f, "1.234568E+08"},
    };
    for (const Case& c : cases) EXPECT_EQ(Vennic::Utils::Logs::FloatText(c.seconds), c.text);
}

TEST(LogsManagerMessageText, EachKindOfMessageHasItsDefaultText) {
    const char* nullText = nullptr;
    const std::string* nullString = nullptr;
    const std::string owned = "owned";
    EXPECT_EQ(MessageText(42), "42");
    EXPECT_EQ(MessageText(-7), "-7");
    // The two 64-bit limits would lose digits if integers went through double, and the second
    // would turn negative as a signed number.
    EXPECT_EQ(MessageText(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(MessageText(uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(MessageText(2.5f), "2.5");
    EXPECT_EQ(MessageText(2.5), "2.5");
    EXPECT_EQ(MessageText(0.1), "0.1");
    EXPECT_EQ(MessageText(1e20), "1E+20");
    EXPECT_EQ(MessageText(true), "True");
    EXPECT_EQ(MessageText("literal"), "literal");
    EXPECT_EQ(MessageText(owned), "owned");
    EXPECT_EQ(MessageText(&owned), "owned");
    EXPECT_EQ(MessageText(std::string_view("view")), "view");
    EXPECT_EQ(MessageText(WithToString{}), "score 7");
    EXPECT_EQ(MessageText(Streamed{4}), "<4>");
    EXPECT_EQ(MessageText(nullptr), "");
    EXPECT_EQ(MessageText(nullText), "");
    EXPECT_EQ(MessageText(nullString), "");
}

TEST_F(LogsManagerTest, LogExceptionWritesClassMessageAndTraceAsAnError) {
    LogsManager::LogException("InitScript", "loading levels", std::runtime_error("file missing"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Level::Error);
    EXPECT_EQ(lines[0].text,
              "  12.5  InitScript  ||  loading levels\n"
              "Message: file missing\n"
              "StackTrace: \n"
              "In side Try Block: \n\n");
}

TEST_F(LogsManagerTest, LogExceptionKeepsWhatWasBuiltWhenATextFails) {
    // The first call fails on its second message, so the class name and divider already built stay
    // in the line; the next one fails at once and leaves only the prefix. In both, the text "file
    // missing" is never reached.
    LogsManager::LogException("InitScript", Throwing{}, std::runtime_error("file missing"));
    LogsManager::LogException(Throwing{}, "loading", std::runtime_error("file missing"));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"  12.5  InitScript  ||  In side catch Block: \n\n",
                                        "  12.5  In side catch Block: \n\n"}));
    EXPECT_EQ(lines[0].level, Level::Error);
}

TEST_F(LogsManagerTest, LogDictionaryListsEveryPairInKeyOrder) {
    const std::map<std::string, int> stars{{"b", 2}, {"a", 1}};
    LogsManager::LogDictionary("stars", stars);
    LogsManager::LogDictionary("stars", &stars);
    const std::string expected = "  12.5  stars  == \nKey: a || Value:1Key: b || Value:2\n";
    EXPECT_EQ(Texts(), (std::vector<std::string>{expected, expected}));
}

TEST_F(LogsManagerTest, MissingDictionaryAndListSaySo) {
    // A typed null pointer and a bare nullptr have different types, so each is passed to make sure
    // both compile and give the same line.
    const std::map<std::string, int>* noMap = nullptr;
    const std::vector<int>* noList = nullptr;
    LogsManager::LogDictionary("stars", noMap);
    LogsManager::LogDictionary("stars", nullptr);
    LogsManager::LogList("items", noList);
    LogsManager::LogList("items", nullptr);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "  12.5  stars  LogDictionary dictionary is null\n",
                           "  12.5  stars  LogDictionary dictionary is null\n",
                           "  12.5  items LogDictionary dictionary is null\n",
                           "  12.5  items LogDictionary dictionary is null\n",
                       }));
}

TEST_F(LogsManagerTest, LogListWritesEachItemInLineThenAllTogether) {
    const std::vector<int> boosters{3, 1};
    LogsManager::LogList("boosters", boosters);
    // Two items make three lines; in the last one a comma goes before each item, the first
    // included.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "  12.5  boosters  item:3",
                           "  12.5  boosters  item:1",
                           "  12.5  boosters == \n, 3, 1\n",
                       }));
}

TEST_F(LogsManagerTest, LogMethodNameNamesTheCallerFirst) {
    // TestBody is the method GoogleTest generates around the body of a TEST_F, so it is the caller
    // here. The {0} is literal text.
    LogsManager::LogMethodName("here: ", false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "  12.5  here: Method: {0}  - TestBody\n");

    lines.clear();
    LogsManager::LogMethodName();
    // Without arguments three names are logged; only the first is fixed here, the others are
    // checked just for their form.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "  12.5  Method: {0}  - TestBody\n");
    for (const auto& l : lines)
        EXPECT_TRUE(l.text.starts_with("  12.5  Method: {0}  - ")) << l.text;
}

}  // namespace
