/*
 * Checks how level text becomes the static LevelData state: keyword values, the map of cells, the
 * colours in play and the target counts. Level builds a valid text and swaps single lines, Load
 * passes it to ProcessGameDataFromString, and the tests then read LevelData directly. Since that
 * state is shared, the fixture resets it before and after each test. Several tests load twice to
 * show what carries over from one level to the next, and the last ones check refusals, down to the
 * full message and the state left behind.
 */
#include "level/level_data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "tests/level/level_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using level_test::TestCatalogue;

constexpr const char* kKeywords[] = {"MODE", "SIZE", "LIMIT", "COLOR LIMIT", "STARS", "POWERUPS"};
// Needs an entry for each keyword above, since at() throws when one is absent.
const std::map<std::string, std::string> kDefaultLines = {{"MODE", "MODE 2"},
                                                          {"SIZE", "SIZE 11/70"},
                                                          {"LIMIT", "LIMIT 0/25"},
                                                          {"COLOR LIMIT", "COLOR LIMIT 4"},
                                                          {"STARS", "STARS 1000/2500/4000"},
                                                          {"POWERUPS", "POWERUPS 1/0/1/0"}};

// A level file: the six keyword lines in order (a change replaces one, an empty change drops
// it), then the map rows.
std::string Level(const std::map<std::string, std::string>& changes = {},
                  const std::string& map = "1 2 1\n") {
    // A change whose key is not a known keyword is ignored without a word. Dropping a line, or
    // giving a change that holds several lines, moves the lines after it, which matters where a
    // message quotes a line number.
    std::string text;
    for (const char* keyword : kKeywords) {
        const auto changed = changes.find(keyword);
        const std::string& line =
            changed != changes.end() ? changed->second : kDefaultLines.at(keyword);
        if (!line.empty()) text += line + "\n";
    }
    return text + map;
}

class LevelFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelData::ResetState();
        // Map loading can draw random colours, so a fixed seed keeps the tests repeatable.
        ark::Random::InitState(7);
        // Everything that is not a warning lands in infos_, errors included.
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            (level == ark::log::Level::Warning ? warnings_ : infos_).emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this fixture and must not stay installed after it.
        ark::log::SetSink({});
        LevelData::ResetState();
    }

    LevelLoadResult Load(const std::string& text) {
        // The name passed here is the prefix that the expected messages start with.
        return LevelData::ProcessGameDataFromString(text, "Levels/9", catalogue_);
    }
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    void MustLoad(const std::string& text) {
        const LevelLoadResult result = Load(text);
        ASSERT_TRUE(result) << result.error;
    }
    // Cells lie row after row, 11 to a row, so row 1, column 3 is 3 + 11 = 14.
    static int Cell(int row, int col) {
        return LevelData::map[static_cast<size_t>(col + 11 * row)];
    }

    std::vector<ItemKind> catalogue_ = TestCatalogue();
    std::vector<std::string> warnings_;
    std::vector<std::string> infos_;
};

TEST_F(LevelFileTest, ReadsEveryKeywordAndTheMap) {
    // The first row gives only four codes, yet the second still starts at index 11: a short row is
    // filled up with empty cells.
    MustLoad(Level({{"MODE", "MODE 0"}}, "1 2 0 7\n0 0 0 3 9 1 2 1 2 1 2\n"));
    EXPECT_EQ(LevelData::GetTarget(), TargetType::Top);
    EXPECT_EQ(LevelData::maxCols, 11);
    EXPECT_EQ(LevelData::maxRows, 70);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 25.0f);
    EXPECT_EQ(LevelData::colors, 4);
    EXPECT_EQ(LevelData::star1, 1000);
    EXPECT_EQ(LevelData::star2, 2500);
    EXPECT_EQ(LevelData::star3, 4000);
    EXPECT_EQ(LevelData::powerups, (std::array<int32_t, 4>{1, 0, 1, 0}));
    EXPECT_EQ(Cell(0, 0), 1);
    EXPECT_EQ(Cell(0, 3), 7);
    EXPECT_EQ(Cell(1, 3), 3);   // index 14
    EXPECT_EQ(Cell(1, 10), 2);  // index 21
    // No third row was given, so its cells must be empty.
    EXPECT_EQ(Cell(2, 0), 0);
    const auto logged = [&](const std::string& line) {
        return std::find(infos_.begin(), infos_.end(), line) != infos_.end();
    };
    EXPECT_TRUE(logged("Mode : 0"));
    // The three colours are those of the balls 1, 2 and 7. The green pet 3 adds none of its own,
    // and neither does 9.
    EXPECT_TRUE(logged("Key: 3"));
}

TEST_F(LevelFileTest, MapColoursComeInOrderOfDiscoveryFromColourBallsOnly) {
    // random (4), stone (5), power-up (6), random pet (8) and centre ball (9) give no colour;
    // the green pet (3) gives green, which the green ball (7) then does not repeat.
    MustLoad(Level({}, "4 5 6 8 9 2\n3 2 7 1\n"));
    // RED comes first although BLUE has the lower code, because numbering follows the reading
    // order of the map.
    const std::map<int32_t, ItemColor> expected{
        {0, ItemColor::RED}, {1, ItemColor::GREEN}, {2, ItemColor::BLUE}};
    EXPECT_EQ(LevelData::colorsDict, expected);
    EXPECT_EQ(LevelData::key, 3);
}

TEST_F(LevelFileTest, LimitTakesTheAmountWhateverItsTypeAndNeverBelowZero) {
    // The part before the slash is not even read as a number, as the x shows. A negative amount is
    // raised to zero, and blanks round the numbers do no harm.
    const std::pair<const char*, float> cases[] = {{"LIMIT 0/25", 25},
                                                   {"LIMIT 3/25", 25},
                                                   {"LIMIT x/12", 12},
                                                   {"LIMIT 0/-3", 0},
                                                   {"LIMIT 0 / 30 ", 30}};
    for (const auto& [line, moves] : cases) {
        MustLoad(Level({{"LIMIT", line}}));
        EXPECT_FLOAT_EQ(LevelData::LimitAmount(), moves) << line;
    }
}

TEST_F(LevelFileTest, StarThresholdsTakeAnyRisingWholeNumbersOf32Bits) {
    // The third value is the largest a signed 32-bit number can hold; the refused line below goes
    // one higher.
    MustLoad(Level({{"STARS", "STARS 10000001/2000000000/2147483647"}}));
    EXPECT_EQ(LevelData::star1, 10000001);
    EXPECT_EQ(LevelData::star3, 2147483647);
    EXPECT_FALSE(Load(Level({{"STARS", "STARS 1/2/2147483648"}})));
}

TEST_F(LevelFileTest, TheLastOfRepeatedKeywordsWins) {
    // The replaced line holds three lines, so the text has MODE 2 at the top, then STARS, MODE 1
    // and STARS again. Both keywords must end with their later value.
    MustLoad(Level({{"STARS", "STARS 10/20/30\nMODE 1\nSTARS 100/200/300"}}, "0\n"));
    EXPECT_EQ(LevelData::star1, 100);
    EXPECT_EQ(LevelData::star2, 200);
    EXPECT_EQ(LevelData::star3, 300);
    EXPECT_EQ(LevelData::GetTarget(), TargetType::Round);
}

TEST_F(LevelFileTest, WindowsLineEndsReadLikeLineFeeds) {
    // The blank line in the map takes up no row, so the codes 3 and 7 belong to row 1. The blank
    // after the 7 is also harmless.
    const std::string unix = Level({}, "1 2 1\n\n3 7 \n");
    std::string windows;
    for (char c : unix) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);

    MustLoad(unix);
    // Copies are needed because the next load overwrites the static map and colours.
    const auto map = LevelData::map;
    const auto colours = LevelData::colorsDict;
    MustLoad(windows);
    EXPECT_EQ(LevelData::map, map);
    EXPECT_EQ(LevelData::colorsDict, colours);
    // These numbers stand last on their lines, where a carriage return left in the text would
    // stick to them.
    EXPECT_EQ(LevelData::star3, 4000);
    EXPECT_EQ(LevelData::powerups[3], 0);
    EXPECT_EQ(Cell(1, 1), 7);
}

TEST_F(LevelFileTest, KeywordsAFileLeavesOutKeepThePreviousLevelsValues) {
    // Thirty rows and three colours differ from the usual lines, so values kept by the second load
    // cannot be mistaken for those.
    MustLoad(Level({{"SIZE", "SIZE 11/30"}, {"COLOR LIMIT", "COLOR LIMIT 3"}},
                   "1 1 1 1 1 1 1 1 1 1 1\n2 2 2\n"));
    MustLoad(Level({{"SIZE", ""},
                    {"STARS", ""},
                    {"POWERUPS", ""},
                    {"COLOR LIMIT", ""},
                    {"LIMIT", "LIMIT 0/12"}},
                   "7 7 7\n"));
    EXPECT_EQ(LevelData::maxRows, 30);
    EXPECT_EQ(LevelData::colors, 3);
    EXPECT_EQ(LevelData::star2, 2500);
    EXPECT_EQ(LevelData::powerups, (std::array<int32_t, 4>{1, 0, 1, 0}));
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 12.0f);
    // The map is not kept: cells the second file does not give are empty.
    EXPECT_EQ(Cell(0, 2), 7);
    EXPECT_EQ(Cell(0, 3), 0);
    EXPECT_EQ(Cell(1, 0), 0);
    EXPECT_EQ(LevelData::colorsDict, (std::map<int32_t, ItemColor>{{0, ItemColor::GREEN}}));
}

// The colour count is COLOR LIMIT held between 2 and 5. A 0 is raised to 2 quietly, while 9 is cut
// to 5 with a warning. YELLOW and RED are fixed as the first two colours, and the others are drawn
// from BLUE, GREEN and VIOLET without repeats.
TEST_F(LevelFileTest, AMapWithoutFixedColoursPlaysInTheDefaultColours) {
    struct Case {
        const char* colorLimit;
        const char* map;  // no ball of a fixed colour
        size_t colours;
        bool warned;
    };
    const Case cases[] = {
        {"COLOR LIMIT 4", "4 4 4\n", 4, false}, {"COLOR LIMIT 3", "5 6 8\n", 3, false},
        {"COLOR LIMIT 5", "0 0\n", 5, false},   {"COLOR LIMIT 2", "4\n", 2, false},
        {"COLOR LIMIT 0", "4\n", 2, false},     {"COLOR LIMIT 9", "4\n", 5, true},
    };
    // The extra colours are random, so twenty seeds give a wrong draw or a repeat more chances to
    // appear.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            // Seeding anew for each case makes its result depend on the seed and the case alone,
            // not on the cases before it.
            ark::Random::InitState(seed);
            warnings_.clear();
            MustLoad(Level({{"COLOR LIMIT", c.colorLimit}}, c.map));
            const auto& dict = LevelData::colorsDict;
            // Must hold before the entries are read, since at() throws for a missing colour.
            ASSERT_EQ(dict.size(), c.colours) << c.colorLimit;
            EXPECT_EQ(dict.at(0), ItemColor::YELLOW);
            EXPECT_EQ(dict.at(1), ItemColor::RED);
            std::vector<ItemColor> extra;
            for (size_t k = 2; k < c.colours; ++k) extra.push_back(dict.at(static_cast<int>(k)));
            for (ItemColor color : extra) {
                EXPECT_TRUE(color == ItemColor::BLUE || color == ItemColor::GREEN ||
                            color == ItemColor::VIOLET);
                EXPECT_EQ(std::count(extra.begin(), extra.end(), color), 1);
            }
            EXPECT_EQ(warnings_.size(), c.warned ? 1u : 0u) << c.colorLimit;
        }
    }
    // The list was cleared before each load, so it now holds what the last case left. This works
    // only while the case that warns stays last in the table.
    ASSERT_FALSE(warnings_.empty());
    EXPECT_NE(warnings_[0].find("Levels/9: COLOR LIMIT 9"), std::string::npos) << warnings_[0];
}

TEST_F(LevelFileTest, TheTargetTotalCountsEveryPetCell) {
    // The holder has to be in place before the load; without one, IsTargetCubs answers false and
    // added counts are lost.
    level_test::InstallFakeTargets();
    // Three green pets (one colour, each counted) and a random pet.
    MustLoad(Level({}, "3 3 1 8\n2 3\n"));
    EXPECT_TRUE(LevelData::IsTargetCubs());
    EXPECT_EQ(LevelData::GetTotalTargetCount(), 4);

    // The map here has three pet cells, but these two modes have totals of their own that do not
    // depend on them.
    const std::pair<const char*, int> others[] = {{"MODE 0", 11}, {"MODE 1", 1}};
    for (const auto& [mode, total] : others) {
        MustLoad(Level({{"MODE", mode}}, "3 3 1 8\n"));
        EXPECT_FALSE(LevelData::IsTargetCubs()) << mode;
        EXPECT_EQ(LevelData::GetTotalTargetCount(), total) << mode;
    }
}

TEST_F(LevelFileTest, EveryLoadStartsAFreshTargetCount) {
    level_test::InstallFakeTargets();
    MustLoad(Level({}, "3 3\n"));
    LevelData::AddTargetCount(2);
    EXPECT_EQ(LevelData::GetTargetCount(), 2);
    // The count of 2 from the first level must not leak into this one.
    MustLoad(Level({{"MODE", ""}}, "3 3\n"));  // no MODE: the kind is kept, the count is not
    EXPECT_EQ(LevelData::GetTarget(), TargetType::RescuePets);
    EXPECT_EQ(LevelData::GetTargetCount(), 0);
}

TEST_F(LevelFileTest, TargetQuestionsAreSafeWithoutATargetHolder) {
    // Nothing has been loaded yet, so the mode itself is unset as well.
    EXPECT_FALSE(LevelData::IsTargetCubs());
    EXPECT_FALSE(LevelData::GetTarget().has_value());
    MustLoad(Level({}, "3\n"));
    EXPECT_EQ(LevelData::GetTarget(), TargetType::RescuePets);
    // The mode is now known, but this answer comes from the holder and so stays false.
    EXPECT_FALSE(LevelData::IsTargetCubs());
    LevelData::AddTargetCount(1);
    EXPECT_EQ(LevelData::GetTargetCount(), 0);
    EXPECT_FALSE(LevelData::CheckTargetComplete());
}

TEST_F(LevelFileTest, ACompleteTargetNeedsAStar) {
    level_test::InstallFakeTargets();
    int stars = 0;
    // Captures the local by reference, so changing stars later changes the answer. The function
    // must not be called once the test body has ended.
    LevelData::roundStars = [&] { return stars; };
    MustLoad(Level({}, "3 1\n"));
    // The map has one pet, so this reaches the total and leaves the star as the only missing
    // condition.
    LevelData::AddTargetCount(1);
    EXPECT_FALSE(LevelData::CheckTargetComplete());
    stars = 1;
    EXPECT_TRUE(LevelData::CheckTargetComplete());
}

// Runs without the fixture, so it resets the state itself; 40 is the amount a reset gives.
TEST(LevelDataLimit, NeverStoresLessThanZero) {
    LevelData::LimitAmount(3);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 3.0f);
    LevelData::LimitAmount(-1);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 0.0f);
    LevelData::ResetState();
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 40.0f);
}

// No load in this test succeeds, so there are never earlier values to fall back on. That is why a
// text without MODE, SIZE or STARS is refused here, while after a good level the same gap keeps
// the old value.
TEST_F(LevelFileTest, RefusesFilesWhoseLevelCannotBeBuiltAndSaysWhere) {
    const std::string row12 = "1 1 1 1 1 1 1 1 1 1 1 1\n";
    std::string rows71;
    for (int i = 0; i < 71; ++i) rows71 += "1\n";
    struct Case {
        std::string text;
        std::string message;  // the whole message after "Levels/9"
    };
    const Case cases[] = {
        {Level({{"SIZE", "SIZE 11"}}),
         ", line 2: SIZE needs 2 numbers separated by '/', as in \"SIZE 11/70\""},
        {Level({{"LIMIT", "LIMIT 25"}}),
         ", line 3: LIMIT needs 2 numbers separated by '/', as in \"LIMIT 0/25\""},
        {Level({{"STARS", "STARS 1000/2500"}}),
         ", line 5: STARS needs 3 numbers separated by '/', as in \"STARS 1000/2500/4000\""},
        {Level({{"POWERUPS", "POWERUPS 1/1/1"}}),
         ", line 6: POWERUPS needs 4 numbers separated by '/', as in \"POWERUPS 1/1/1/1\""},
        {Level({{"MODE", "MODE "}}), ", line 1: MODE needs a number, as in \"MODE 2\""},
        {Level({{"MODE", "MODE 5"}}),
         ", line 1: MODE 5 is not a level mode (0 Top, 1 Round, 2 RescuePets)"},
        {Level({{"MODE", "MODE two"}}), ", line 1: \"two\" in MODE is not a whole number"},
        {Level({{"MODE", "MODE2"}}),
         ", line 1: \"MODE\" must be followed by a space and its value, as in \"MODE 2\""},
        {Level({{"COLOR LIMIT", "COLOR LIMIT 99999999999"}}),
         ", line 4: \"99999999999\" in COLOR LIMIT is not a whole number"},
        {Level({{"STARS", "STARS 1000/x/4000"}}), ", line 5: \"x\" in STARS is not a whole number"},
        {Level({{"STARS", "STARS 4000/2500/1000"}}),
         ", line 5: STARS 4000/2500/1000: the thresholds must rise (or stay) from at least 1"},
        {Level({{"STARS", "STARS 0/0/0"}}),
         ", line 5: STARS 0/0/0: the thresholds must rise (or stay) from at least 1"},
        {Level({{"STARS", "STARS 1/2/3/4"}}),
         ", line 5: STARS takes 3 numbers separated by '/', as in \"STARS 1000/2500/4000\"; "
         "this line gives more"},
        {Level({{"POWERUPS", "POWERUPS 1/1/1/1/" + std::string(100000, '/') + "1"}}),
         ", line 6: POWERUPS takes 4 numbers separated by '/', as in \"POWERUPS 1/1/1/1\"; "
         "this line gives more"},
        {Level({{"MODE", " MODE 2"}}),
         ", line 1: \"MODE\" must begin its line, with no blank before it, as in \"MODE 2\""},
        {Level({{"STARS", "\tSTARS 1/2/3"}}),
         ", line 5: \"STARS\" must begin its line, with no blank before it, as in "
         "\"STARS 1000/2500/4000\""},
        // Raw bytes of the file are shown escaped, and a long piece is cut short.
        {Level({}, "1 \x01\x1B[31m 1\n"),
         ", line 7: \"\\x01\\x1B[31m\" (the 2nd on the line) is not a cell code"},
        {Level({}, "1 " + std::string(100, '7') + "x\n"),
         ", line 7: \"" + std::string(40, '7') + "...\" (the 2nd on the line) is not a cell code"},
        {Level({{"SIZE", "SIZE 10/70"}}),
         ", line 2: SIZE gives 10 columns; a level is 11 columns wide"},
        {Level({{"SIZE", "SIZE 11/71"}}), ", line 2: SIZE gives 71 rows; a level has 1 to 70 rows"},
        {Level({{"SIZE", "SIZE 11/0"}}), ", line 2: SIZE gives 0 rows; a level has 1 to 70 rows"},
        {Level({}, "1 2 x 1\n"), ", line 7: \"x\" (the 3rd on the line) is not a cell code"},
        {Level({}, "1 2 1 10\n"),
         ", line 7: code 10 (the 4th on the line) is not in the item catalogue (codes 0 to 9)"},
        {Level({}, "-1\n"),
         ", line 7: code -1 (the 1st on the line) is not in the item catalogue (codes 0 to 9)"},
        {Level({}, "1\n" + row12),
         ", line 8: the map row has more than 11 codes; a row holds at most 11"},
        {Level({}, rows71), ", line 77: the map has more than 70 rows; a level has at most 70"},
        {Level({{"SIZE", "SIZE 11/2"}}, "1\n0\n1 1\n"),
         ", line 9: this map row (the 3rd) needs at least 3 rows, but SIZE on line 2 gives 2"},
        {Level({{"MODE", "MODE 1"}, {"SIZE", "SIZE 11/8"}}, "0\n0\n9\n0\n"),
         ", line 9: a rounded level is placed 6 rows lower, so this map row (the 3rd) needs at "
         "least 9 rows, but SIZE on line 2 gives 8"},
        {Level({{"MODE", ""}}), ": the level gives no MODE (for example \"MODE 2\")"},
        {Level({{"SIZE", ""}}), ": the level gives no SIZE (for example \"SIZE 11/70\")"},
        {Level({{"STARS", ""}}),
         ": the level gives no STARS (for example \"STARS 1000/2500/4000\")"},
    };
    for (const Case& c : cases) {
        const LevelLoadResult result = Load(c.text);
        EXPECT_FALSE(result) << c.text;
        // Compares the whole message, so any change of wording in the loader has to be repeated in
        // the table.
        EXPECT_EQ(result.error, "Levels/9" + c.message) << c.text;
    }
    // The text itself is valid here; only the empty catalogue causes the refusal.
    EXPECT_EQ(LevelData::ProcessGameDataFromString(Level(), "Levels/9", {}).error,
              "Levels/9: no item catalogue is loaded");
}

TEST_F(LevelFileTest, ARefusedFileLeavesThePreviousLevelUntouched) {
    level_test::InstallFakeTargets();
    MustLoad(Level({}, "1 2 3\n"));
    LevelData::AddTargetCount(1);
    // Copies of the map and colours are kept, but only the address of the holder, to show that it
    // was not replaced.
    const auto map = LevelData::map;
    const auto colours = LevelData::colorsDict;
    const ITargetManager* holder = LevelData::targetManager.get();

    // The keyword lines and the first map row are valid, and the fault is the very last code. By
    // then the loader has read new values for mode, stars, limit and cells, and none of them may
    // reach LevelData.
    EXPECT_FALSE(Load(Level({{"MODE", "MODE 0"}, {"STARS", "STARS 5/6/7"}, {"LIMIT", "LIMIT 0/3"}},
                            "7 7 7\n1 2 x\n")));
    EXPECT_EQ(LevelData::map, map);
    EXPECT_EQ(LevelData::colorsDict, colours);
    EXPECT_EQ(LevelData::star1, 1000);
    EXPECT_FLOAT_EQ(LevelData::LimitAmount(), 25.0f);
    EXPECT_EQ(LevelData::GetTarget(), TargetType::RescuePets);
    EXPECT_EQ(LevelData::targetManager.get(), holder);
    // The progress made in the running level survives too, unlike after a successful load, which
    // starts the count again.
    EXPECT_EQ(LevelData::GetTargetCount(), 1);
}

}  // namespace
