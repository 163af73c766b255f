/*
 * Runs CrashHelper inside a small engine and checks what it leaves behind for a crash report:
 * keys, log lines and non-fatal reports. The fixture points CrashReports at a scratch folder, so
 * results can be read both from memory and from the files written there. A typical test adds the
 * helper, changes a scene, the selection or the level, lets frames run and then reads the keys.
 * The provider and the UI selection are static state, so the fixture clears them around each test.
 */
#include "utils/crash_helper.h"

#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_events.h"
#include "tests/platform/scratch_dir.h"
#include "tests/utils/utils_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using ark::CrashReports;
using ark::GameObject;
using Vennic::Utils::CrashHelper;

// A file that cannot be opened reads as an empty string, so the searches in it fail as ordinary
// checks. Binary mode keeps line ends exactly as written.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The placeholder separates a key that was never written from one holding "null" or "Invalid".
std::string Key(std::string_view key) {
    return CrashReports::GetKey(key).value_or("<unset>");
}

class CrashHelperTest : public vennic_test::UtilsFixture {
  protected:
    void SetUp() override {
        UtilsFixture::SetUp();
        CrashReports::SetOutputDir(dir.path());
        ark::UiEvents::Reset();
        CrashHelper::currentLevelProvider = nullptr;
        engine().RegisterScene("Menu", [] {});
        engine().RegisterScene("Game", [] {});
    }
    void TearDown() override {
        // The level test installs a lambda that refers to a local variable. That variable is gone
        // once the test body returns, so the provider must be dropped before anything can call it
        // again.
        CrashHelper::currentLevelProvider = nullptr;
        ark::UiEvents::Reset();
        UtilsFixture::TearDown();
    }
    static CrashHelper* AddHelper() {
        return GameObject::Create("CrashHelper")->AddComponent<CrashHelper>();
    }
    // Created with the fixture object, before SetUp, and destroyed after TearDown, so the folder
    // exists for as long as the reports may write to it.
    ark_test::ScratchDir dir{"crash-helper"};
};

TEST_F(CrashHelperTest, SceneKeysStartAtTheActiveSceneAndFollowEveryChange) {
    ASSERT_TRUE(Load("Menu"));
    AddHelper();
    EXPECT_EQ(Key("Current Scene"), "Menu");
    // With no earlier scene to name, the last scene starts out equal to the current one; after
    // that, each change moves the old current name into it.
    EXPECT_EQ(Key("Last Scene"), "Menu");

    ASSERT_TRUE(Load("Game"));
    EXPECT_EQ(Key("Current Scene"), "Game");
    EXPECT_EQ(Key("Last Scene"), "Menu");

    engine().LoadScene("Menu");
    Frames(1);
    EXPECT_EQ(Key("Current Scene"), "Menu");
    EXPECT_EQ(Key("Last Scene"), "Game");

    const std::string file = ReadFile(dir.path() / "crash-keys.txt");
    EXPECT_NE(file.find("Current Scene=Menu\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Last Scene=Game\n"), std::string::npos) << file;
}

TEST_F(CrashHelperTest, NoSceneReadsInvalid) {
    AddHelper();
    EXPECT_EQ(Key("Current Scene"), "Invalid");
    EXPECT_EQ(Key("Last Scene"), "Invalid");
    ASSERT_TRUE(Load("Game"));
    EXPECT_EQ(Key("Current Scene"), "Game");
    // The placeholder moves along like a real scene name.
    EXPECT_EQ(Key("Last Scene"), "Invalid");
}

TEST_F(CrashHelperTest, ADuplicateIsDestroyedAndStopsNothing) {
    ASSERT_TRUE(Load("Menu"));
    CrashHelper* first = AddHelper();
    GameObject::Create("Copy")->AddComponent<CrashHelper>();
    Frames(1);
    EXPECT_EQ(CrashHelper::Instance(), first);
    EXPECT_EQ(Find("Copy"), nullptr);
    // Changing scene after the copy is gone shows that its destruction did not cut off the first
    // helper's scene tracking.
    ASSERT_TRUE(Load("Game"));
    EXPECT_EQ(Key("Current Scene"), "Game");
    EXPECT_EQ(CrashHelper::Instance(), first);
}

TEST_F(CrashHelperTest, SelectedObjectKeyFollowsTheUiSelection) {
    AddHelper();
    GameObject* play = GameObject::Create("PlayButton");
    Frames(1);
    EXPECT_EQ(Key("Selected GameObject"), "null");

    ark::UiEvents::SetSelectedObject(play);
    Frames(1);
    EXPECT_EQ(Key("Selected GameObject"), "PlayButton");

    ark::UiEvents::SetSelectedObject(nullptr);
    Frames(1);
    EXPECT_EQ(Key("Selected GameObject"), "null");

    // A selected object that goes away counts as no selection.
    ark::UiEvents::SetSelectedObject(play);
    Frames(1);
    ark::Destroy(play);
    Frames(2);
    EXPECT_EQ(Key("Selected GameObject"), "null");
}

TEST_F(CrashHelperTest, CurrentLevelKeyIsWrittenWhenTheRoundReportsANewLevel) {
    AddHelper();
    std::optional<int> level;
    // Captured by reference, so assigning to level below plays the part of the round. An empty
    // value leaves the key untouched.
    CrashHelper::currentLevelProvider = [&level] { return level; };
    Frames(1);
    EXPECT_EQ(Key("Current Level"), "<unset>");

    level = 7;
    Frames(1);
    EXPECT_EQ(Key("Current Level"), "7");
    EXPECT_EQ(CrashHelper::Instance()->m_lastLevel, 7);

    level.reset();  // the round ended: the last level stays in the context
    Frames(1);
    EXPECT_EQ(Key("Current Level"), "7");

    level = 8;
    Frames(1);
    EXPECT_EQ(Key("Current Level"), "8");
}

TEST_F(CrashHelperTest, CaughtFailureLineNamesThePlaceTheFieldsAndTheMessage) {
    struct Case {
        std::string expected;
        std::string actual;
    };
    // Every field and the message are preceded by three spaces, after a colon and one space, hence
    // the four spaces in a row. Fields keep their given order, bools read True or False, and with
    // no fields the message follows directly.
    const Case cases[] = {
        {"InitScript.OnApplicationPause() exception in gameobject MainCamera:    paused: True"
         "   level: 12   disk full",
         CrashHelper::CaughtFailureLine("InitScript", "OnApplicationPause", "MainCamera",
                                        {{"paused", true}, {"level", 12}}, "disk full")},
        {"Shop.Buy() exception in gameobject ShopPanel:    no price",
         CrashHelper::CaughtFailureLine("Shop", "Buy", "ShopPanel", {}, "no price")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(CrashHelperTest, ReportCaughtFailureSendsOneLineThenANonFatalReport) {
    CrashHelper::ReportCaughtFailure("InitScript", "OnApplicationPause", "MainCamera",
                                     {{"paused", false}}, std::runtime_error("disk full"));
    const std::string line =
        "InitScript.OnApplicationPause() exception in gameobject MainCamera:    paused: False"
        "   disk full";
    // Compares the whole list, so a second line would fail as well. The same text must also reach
    // the engine log as an error and crash-log.txt.
    EXPECT_EQ(CrashReports::LogLines(), std::vector<std::string>{line});
    EXPECT_EQ(CrashReports::NonFatalCount(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, ark::log::Level::Error);
    EXPECT_EQ(lines[0].text, line);

    const std::string report = ReadFile(dir.path() / "nonfatal.txt");
    EXPECT_NE(report.find("type: std::runtime_error\n"), std::string::npos) << report;
    EXPECT_NE(report.find("message: disk full\n"), std::string::npos) << report;
    EXPECT_EQ(ReadFile(dir.path() / "crash-log.txt"), line + "\n");
}

TEST_F(CrashHelperTest, StartingWithoutAWritableFolderLogsTheDependencyStatus) {
    // A plain file where the folder should be: the folder can never be made.
    const auto blocked = dir.path() / "blocked";
    std::ofstream(blocked) << "x";
    CrashReports::SetOutputDir(blocked);
    // Drops what was logged so far, so the search below sees only what the failed start reports.
    lines.clear();

    EXPECT_FALSE(CrashHelper::StartCrashReports());
    bool named = false;
    for (const auto& l : lines)
        named |=
            l.level == ark::log::Level::Error &&
            l.text.find("Could not resolve all crash report dependencies: FolderUnavailable") !=
                std::string::npos;
    EXPECT_TRUE(named);

    // A failed start must not be final: with a usable folder the next one succeeds.
    CrashReports::SetOutputDir(dir.path());
    EXPECT_TRUE(CrashHelper::StartCrashReports());
}

}  // namespace
