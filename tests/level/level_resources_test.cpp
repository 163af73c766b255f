/*
 * Checks how LevelData turns numbered level text files into its shared static state, and what
 * remains of that state after a failed or partial read. Most tests write small files into a
 * scratch folder and put a ten-entry catalogue in the engine, while the last one reads the 120
 * shipped levels with the real catalogue. Since LevelData, PlayerPrefs, the log sink and the
 * assets path are global, the fixture sets or clears them around each test. Errors are compared as
 * whole strings, so changing the wording of a message breaks these tests.
 */
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"
#include "tests/level/level_test_support.h"
#include "tests/platform/scratch_dir.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Levels read from a packaged assets folder, against a settings object in the engine.
class LevelResourcesTest : public ark::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LevelData::ResetState();
        ark::PlayerPrefs::OpenInMemory();
        // The sink captures this, so TearDown has to replace it before the fixture and errors_ are
        // destroyed. The text arrives as a view and is copied into a string to be kept.
        ark::log::SetSink([this](ark::log::Level level, std::string_view text) {
            if (level == ark::log::Level::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        ark::log::SetSink({});
        ark::paths::SetAssetsDir({});
        ark::PlayerPrefs::Close();
        LevelData::ResetState();
        EngineFixture::TearDown();
    }

    // A test that skips this call has no catalogue, which WithoutSettingsNoLevelLoads relies on.
    void UseTestCatalogue() {
        auto* settings = ark::GameObject::Create("settings")->AddComponent<LevelEditorBase>();
        settings->items = level_test::TestCatalogue();
    }
    void WriteLevel(int n, const std::string& text) {
        std::filesystem::create_directories(dir_.path() / "Levels");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load can open it. Writing the same number again replaces the file.
        std::ofstream(dir_.path() / "Levels" / (std::to_string(n) + ".txt")) << text;
        ark::paths::SetAssetsDir(dir_.path());
    }

    ark_test::ScratchDir dir_{"levels"};
    std::vector<std::string> errors_;
};

const char* const kLevelOne =
    "MODE 2\nSIZE 11/40\nLIMIT 0/20\nCOLOR LIMIT 3\nSTARS 10/20/30\nPOWERUPS 1/1/1/1\n1 3 2\n";
const char* const kLevelTwo =
    "MODE 0\nSIZE 11/50\nLIMIT 0/30\nCOLOR LIMIT 3\nSTARS 10/20/30\nPOWERUPS 1/1/1/1\n7\n";

TEST_F(LevelResourcesTest, TheRoundLoadReadsTheOpenLevelAndReportsItsSize) {
    UseTestCatalogue();
    WriteLevel(1, kLevelOne);
    WriteLevel(2, kLevelTwo);
    std::vector<std::pair<int, int>> calls;
    const auto callback = [&](int rows, int cols) { calls.emplace_back(rows, cols); };

    // No "OpenLevel" yet (or 0): level 1.
    ASSERT_TRUE(LevelData::LoadLevel(callback));
    EXPECT_EQ(LevelData::currentLevel, 1);
    // SIZE is written as columns/rows but the callback takes rows first, so "SIZE 11/40" arrives
    // as (40, 11).
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{40, 11}}));

    ark::PlayerPrefs::SetInt("OpenLevel", 2);
    ASSERT_TRUE(LevelData::LoadLevel(callback));
    EXPECT_EQ(LevelData::currentLevel, 2);
    EXPECT_EQ(LevelData::GetTarget(), TargetType::Top);
    EXPECT_EQ(calls.back(), (std::pair<int, int>{50, 11}));

    ark::PlayerPrefs::SetInt("OpenLevel", 3);  // not packaged: no callback, the error returns
    const LevelLoadResult missing = LevelData::LoadLevel(callback);
    EXPECT_EQ(missing.error, "level 3 cannot be read (resource \"Levels/3\")");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(LevelData::maxRows, 50);  // level 2 stays loaded
}

TEST_F(LevelResourcesTest, ARefusedLevelFileNamesItsResourceAndLine) {
    UseTestCatalogue();
    WriteLevel(4, "MODE 2\nSIZE 11/40\nSTARS 10/20/30\n1 2 99\n");
    const LevelLoadResult result = LevelData::LoadDataFromLocal(4);
    EXPECT_EQ(result.error,
              "Levels/4, line 4: code 99 (the 3rd on the line) is not in the item catalogue "
              "(codes 0 to 9)");
    // Guards the back() call below, which is undefined on an empty vector.
    ASSERT_FALSE(errors_.empty());
    EXPECT_EQ(errors_.back(), result.error);  // and the log says the same
}

TEST_F(LevelResourcesTest, WithoutSettingsNoLevelLoads) {
    WriteLevel(1, kLevelOne);
    EXPECT_EQ(LevelData::LoadDataFromLocal(1).error, "Levels/1: no item catalogue is loaded");
}

TEST_F(LevelResourcesTest, TheMapScreenReadsOnlyTheTargetKind) {
    UseTestCatalogue();
    WriteLevel(1, kLevelOne);
    // A map the full reader would refuse: the short read looks at MODE lines only.
    WriteLevel(2, "MODE 1\nMODE 0\nnot a map row\n");
    ASSERT_TRUE(LevelData::LoadDataFromLocal(1));
    // A copy, so the comparison below would notice if the short read changed the map.
    const auto map = LevelData::map;

    // Level 2 has two MODE lines and the later one decides: MODE 1, then MODE 0, gives Top.
    EXPECT_EQ(LevelData::GetTargetOnLevel(2), TargetType::Top);
    EXPECT_TRUE(LevelData::colorsDict.empty());
    EXPECT_EQ(LevelData::map, map);
    EXPECT_EQ(LevelData::star1, 10);

    EXPECT_EQ(LevelData::GetTargetOnLevel(8), std::nullopt);
    WriteLevel(3, "MODE 7\n");
    const LevelLoadResult bad = LevelData::LoadLevel(3);
    EXPECT_EQ(bad.error,
              "Levels/3, line 1: MODE needs a level mode (0 Top, 1 Round, "
              "2 RescuePets), as in \"MODE 2\"");
    // Level 1 was RescuePets, so Top comes from the short read of level 2: that read does change
    // the current target. Neither the absent level 8 nor the refused level 3 replaces it.
    EXPECT_EQ(LevelData::GetTarget(), TargetType::Top);
}

TEST_F(LevelResourcesTest, EveryShippedLevelLoadsAndTogetherTheyUseTheWholeCatalogue) {
    ASSERT_NE(LevelEditorBase::CreateFromResource(), nullptr);
    // A FakeTarget starts with a total of 0, so a positive total further down must have been set
    // by the load.
    level_test::InstallFakeTargets();
    const auto catalogue = LevelEditorBase::Catalogue();
    // The whole map, and its second half on its own: the later chapters bring every mode and
    // every kind back.
    struct Part {
        int first, last;
        std::set<int> codes;
        std::set<TargetType> modes;
    };
    // The ranges overlap, so levels 61 to 120 count towards both parts. A code used only in level
    // 10 satisfies the first part and fails the second.
    Part parts[2] = {{1, 120, {}, {}}, {61, 120, {}, {}}};
    for (int n = 1; n <= 120; ++n) {
        const LevelLoadResult result = LevelData::LoadDataFromLocal(n);
        // Stops at the first level that fails, since the checks below would otherwise read the
        // state of an earlier level.
        ASSERT_TRUE(result) << result.error;
        for (Part& part : parts) {
            if (n < part.first || n > part.last) continue;
            part.modes.insert(*LevelData::GetTarget());
            part.codes.insert(LevelData::map.begin(), LevelData::map.end());
        }
        EXPECT_FALSE(LevelData::colorsDict.empty()) << n;
        if (LevelData::GetTarget() == TargetType::RescuePets) {
            EXPECT_GT(LevelData::GetTotalTargetCount(), 0) << "level " << n << " has no pets";
        }
    }
    for (const Part& part : parts) {
        SCOPED_TRACE("levels " + std::to_string(part.first) + " to " + std::to_string(part.last));
        EXPECT_EQ(part.modes.size(), 3u);
        for (int code = 0; code < static_cast<int>(catalogue.size()); ++code)
            EXPECT_TRUE(part.codes.count(code)) << "no shipped level uses code " << code;
    }
}

}  // namespace
