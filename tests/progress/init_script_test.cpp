// The player state the round uses: the first start's gifts, and lives given back and taken
// within their bounds.
#include "progress/init_script.h"

#include "items/level_editor_base.h"
#include "platform/player_prefs.h"
#include "support/engine_fixture.h"

namespace ark::test {
namespace {

using InitScriptName::InitScript;

class InitScriptTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        auto* settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        settings->CapOfLife = 5;
        settings->FirstGems = 20;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerPrefs::Close();
    }
    static InitScript* Make() { return GameObject::Create("player")->AddComponent<InitScript>(); }
};

TEST_F(InitScriptTest, TheFirstStartHandsOutLivesGemsAndSound) {
    InitScript* player = Make();
    EXPECT_TRUE(player->FirstTime);
    EXPECT_EQ(player->Lifes, 5);
    EXPECT_EQ(player->Gems, 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 10) << "stored as 10, brought to the cap when shown";
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music"), 1.0f);
    EXPECT_EQ(InitScript::Instance.get(), player);

    // The next scene's player state loads what was stored and is no first start.
    InitScript* next = Make();
    EXPECT_FALSE(next->FirstTime);
    EXPECT_EQ(next->Lifes, 10);
    EXPECT_EQ(next->GetLife(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
}

TEST_F(InitScriptTest, LivesStayBetweenNoneAndTheCap) {
    InitScript* player = Make();
    struct Step {
        int add;  // > 0 AddLife, < 0 SpendLife
        int lives;
    };
    player->Lifes = 4;
    for (const Step& s : {Step{1, 5}, Step{1, 5}, Step{-3, 2}, Step{-2, 0}, Step{-1, 0}}) {
        if (s.add > 0)
            player->AddLife(s.add);
        else
            player->SpendLife(-s.add);
        EXPECT_EQ(player->Lifes, s.lives);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), s.lives);
    }
}

}  // namespace
}  // namespace ark::test
