/*
 * Checks the debug unlock of levels: the format of the preference key that holds a level's stars,
 * and that unlocking writes three stars for levels 1 up to the given one to a real preferences
 * file.
 */
#include "utils/game_debug_script.h"

#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "tests/platform/scratch_dir.h"
#include "tests/utils/utils_fixture.h"

#include <gtest/gtest.h>

namespace {

using ark::PlayerPrefs;
using Vennic::Utils::GameDebugScript;

class GameDebugScriptTest : public vennic_test::UtilsFixture {
  protected:
    void TearDown() override {
        // The preferences file lies in the scratch folder, so it is closed while that member is
        // still alive.
        PlayerPrefs::Close();
        UtilsFixture::TearDown();
    }
    ark_test::ScratchDir dir{"debug-script"};
};

TEST(GameDebugScriptKeys, StarsKeysUseThreeDigitLevelNumbers) {
    EXPECT_EQ(GameDebugScript::StarsKey(1), "Level.001.StarsCount");
    EXPECT_EQ(GameDebugScript::StarsKey(42), "Level.042.StarsCount");
    EXPECT_EQ(GameDebugScript::StarsKey(250), "Level.250.StarsCount");
    // Three digits is a minimum width, not a limit.
    EXPECT_EQ(GameDebugScript::StarsKey(1234), "Level.1234.StarsCount");
}

TEST_F(GameDebugScriptTest, UnlockGivesThreeStarsUpToTheLevelAndSavesThem) {
    const auto file = dir.path() / "prefs.sqlite";
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("Level.005.StarsCount", 1);
    auto* debug = ark::GameObject::Create("Debug")->AddComponent<GameDebugScript>();
    debug->UnlockByThisLevelNumber(3);

    // Reopening drops anything unsaved, so this reads what reached the disk.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    // The default of -1 tells a key that was never written from one holding zero.
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(PlayerPrefs::GetInt(GameDebugScript::StarsKey(level), -1), 3) << level;
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.004.StarsCount"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.000.StarsCount"));
}

}  // namespace
