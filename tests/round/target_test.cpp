// Level targets: which target each kind of level gets, how it counts, and how the level data
// answer for it.
#include "platform/log.h"
#include "platform/ui_image.h"
#include "round/target_icon.h"
#include "support/playfield_fixture.h"

#include <string>
#include <vector>

namespace ark::test {
namespace {

// Tests run on the playfield fixture's field and catalogue, with error log lines collected in
// `errors`, so a test can end by proving that nothing it loaded or built was complained about.
class TargetTest : public PlayfieldFixture {
  protected:
    void SetUp() override {
        PlayfieldFixture::SetUp();
        // The sink is shared by the whole process and captures this fixture. Only lines of level
        // Error are kept, so warnings and notes do not fail a test.
        log::SetSink([this](log::Level level, std::string_view text) {
            if (level == log::Level::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink goes first: left in place, it would write into `errors` of a fixture that no
        // longer exists once the next test logs something.
        log::SetSink(nullptr);
        PlayfieldFixture::TearDown();
    }
    /// Loads a level of `mode` whose map rows are `rows`, against the test catalogue.
    void LoadLevel(int mode, const std::vector<std::string>& rows, int sizeRows = 70) {
        // The header is the same for each level but for mode and row count. Map rows may be
        // shorter than the 11 columns.
        std::string text = "MODE " + std::to_string(mode) + "\nSIZE 11/" +
                           std::to_string(sizeRows) +
                           "\nLIMIT 0/25\nCOLOR LIMIT 3\nSTARS 100/200/300\nPOWERUPS 1/1/1/1\n";
        for (const std::string& row : rows) text += row + "\n";
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and report too.
        ASSERT_TRUE(LevelData::ProcessGameDataFromString(text, "test level", settings->items));
    }
    std::vector<std::string> errors;
};

TEST_F(TargetTest, EveryKindOfLevelGetsATargetThatCounts) {
    struct Case {
        TargetType type;
        int total;  // -1: the total the manager starts with
        int adds;
        int expectedTotal;
        bool complete;
    };
    // Completion means count >= total: 6 pets of 4 is complete and keeps both numbers, and 0 of 0
    // is complete before anything is added. The Round rows leave the total alone and so pin its
    // starting value, 1.
    const Case cases[] = {
        {TargetType::RescuePets, 4, 3, 4, false}, {TargetType::RescuePets, 4, 4, 4, true},
        {TargetType::RescuePets, 4, 6, 4, true},  {TargetType::RescuePets, 0, 0, 0, true},
        {TargetType::Top, 11, 10, 11, false},     {TargetType::Top, 11, 11, 11, true},
        {TargetType::Round, -1, 0, 1, false},     {TargetType::Round, -1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " total "
                                        << c.total << " adds " << c.adds);
        TargetManager manager(c.type);
        ASSERT_NE(manager.target, nullptr);
        EXPECT_EQ(manager.GetTarget(), c.type);
        if (c.total >= 0) manager.SetTotalTargetCount(c.total);
        for (int i = 0; i < c.adds; ++i) manager.AddTargetCount(1);
        EXPECT_EQ(manager.GetTargetCount(), c.adds) << "the count has no upper bound";
        EXPECT_EQ(manager.GetTotalTargetCount(), c.expectedTotal);
        EXPECT_EQ(manager.CheckTargetComplete(), c.complete);
    }
    // The temporary manager lives to the end of the full expression, long enough for the cast to
    // look at the target it owns.
    EXPECT_NE(dynamic_cast<CubTarget*>(TargetManager(TargetType::RescuePets).target.get()),
              nullptr);
    EXPECT_NE(dynamic_cast<BallTarget*>(TargetManager(TargetType::Top).target.get()), nullptr);
    // The message is built only when the check fails, that is when `errors` has an entry, so
    // front() is not reached on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TargetTest, TopRowTotalCountsTheCellsWithACatalogueCode) {
    struct Case {
        std::vector<int32_t> map;
        int expected;
    };
    // Zero is a catalogue code too, so an empty cell counts. In the third map -1, 13, 99 and -5
    // are no codes, which leaves 11 - 4 = 7. A map shorter than one row counts only the cells it
    // has.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 11},
        {{1, 2, 3, 0, 0, 4, 12, 0, 0, 0, 0}, 11},
        {{1, -1, 3, 13, 99, 4, -5, 0, 0, 0, 0}, 7},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5}, 11},  // row 1 does not count
        {{1, 2}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(BallTarget::TopRowTotal(c.map, kCodes), c.expected);
}

TEST_F(TargetTest, LevelDataAnswersForTheLoadedTarget) {
    EXPECT_FALSE(LevelData::IsTargetCubs()) << "nothing loaded yet";
    int stars = 0;
    // The hook reads the local by reference, so assigning `stars` below changes the answer without
    // installing the hook again.
    LevelData::roundStars = [&] { return stars; };

    struct Case {
        int mode;
        std::vector<std::string> rows;
        int total;
        bool cubs;
    };
    // Mode 2 counts the pets of all rows: two 4s in the first and one in the second make 3. Mode 0
    // counts the top row only, and its five written codes still give 11 because the missing cells
    // are filled as empty ones. Mode 1 needs just its centre ball.
    const Case cases[] = {
        {2, {"1 4 4 2 0 0 0 0 0 0 0", "4 1 1 1"}, 3, true},
        {0, {"1 2 3 1 2", "1 1 1 1 1 1 1 1 1 1 1"}, 11, false},
        {1, {"0 0 0 0 0 12 0 0 0 0 0", "1 1 1 1"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LoadLevel(c.mode, c.rows);
        EXPECT_EQ(LevelData::GetTarget(), static_cast<TargetType>(c.mode));
        EXPECT_EQ(LevelData::GetTotalTargetCount(), c.total);
        EXPECT_EQ(LevelData::IsTargetCubs(), c.cubs);
        if (c.mode == 0) {
            EXPECT_EQ(BallTarget::TopRowTotal(LevelData::map, kCodes), c.total)
                << "the reader and the top-row rule agree";
        }

        stars = 0;
        LevelData::AddTargetCount(c.total);
        // A full count is not enough: the level also needs at least one star, which is why the
        // same count passes two lines further down.
        EXPECT_FALSE(LevelData::CheckTargetComplete()) << "no star yet";
        stars = 1;
        EXPECT_TRUE(LevelData::CheckTargetComplete());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TargetTest, RoundedLevelIsCompleteWhenItsCentreBallIsGone) {
    LevelData::roundStars = [] { return 1; };
    // RescuePets runs through the same steps as a counterexample: losing the centre ball must
    // complete a rounded level and no other kind.
    for (TargetType type : {TargetType::Round, TargetType::RescuePets}) {
        SCOPED_TRACE(static_cast<int>(type));
        LevelData::SetTarget(type);
        // With a total of 0 the pets target would be complete from the start, so one pet is asked
        // for and never counted.
        if (type == TargetType::RescuePets) LevelData::SetTotalTargetCount(1);
        Ball* centre = MakeGridBall(kCentre);
        Ball* plain = MakeGridBall(kBlue, {1, 0, 0});
        // An ordinary ball goes first, to show that the rule looks for the centre ball and not for
        // any ball that disappears.
        Destroy(&plain->gameObject());
        Frames(1);
        EXPECT_FALSE(LevelData::CheckTargetComplete());
        Destroy(&centre->gameObject());
        Frames(1);
        EXPECT_EQ(LevelData::CheckTargetComplete(), type == TargetType::Round);
    }
}

TEST_F(TargetTest, IconShowsThePictureOfTheTargetOnceItIsKnown) {
    GameObject* icon = GameObject::Create("Target_Icon");
    auto* image = icon->AddComponent<UiImage>();
    auto* target = icon->AddComponent<TargetIcon>();
    // The pictures are indexed by the target's number: 0 Top, 1 Round, 2 RescuePets.
    target->targets = {"target_top", "target_round", "target_pets"};
    Frames(3);
    EXPECT_EQ(image->sprite, "");
    LevelData::SetTarget(TargetType::RescuePets);
    Frames(2);
    EXPECT_EQ(image->sprite, "target_pets") << "no pet on the field: the kind's picture";
    target->SetIcon(1);
    EXPECT_EQ(image->sprite, "target_round");
    // Index 3 is one past the last of the three pictures; it is ignored and the picture set before
    // stays.
    target->SetIcon(3);
    EXPECT_EQ(image->sprite, "target_round");
}

}  // namespace
}  // namespace ark::test
