// The player state: the first start's gifts, lives and gems within their rules, the state saved
// on pause and on every scene change, and a level chosen on the map.
#include "progress/init_script.h"

#include "items/level_editor_base.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "round/game_event.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"

namespace ark::test {
namespace {

using InitScriptName::InitScript;

// Checks the player state against the store it saves to. Lives, gems and the timer are class-wide
// values, so they are reset on both sides of a test. The clock stands still at 18:00, which makes
// the saved moment of leaving an exact text.
class InitScriptTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        InitScript::ResetClassState();
        WallClock::Pin(*DateTime::Parse("2026-12-24 18:00:00"));
        // The settings have to exist before a player state is made, since the first start takes
        // its 20 gems and its cap of 5 lives from them.
        auto* settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        settings->CapOfLife = 5;
        settings->FirstGems = 20;
    }
    void TearDown() override {
        // Removing a player state saves it, so the engine goes down while the store is still open.
        EngineFixture::TearDown();
        PlayerPrefs::Close();
        WallClock::UseDeviceClock();
        InitScript::ResetClassState();
    }
    // The state is loaded while the component is being added. Tests read the static values
    // straight after this call, with no frame in between.
    static InitScript* Make() {
        return GameObject::Create("MainCamera")->AddComponent<InitScript>();
    }
    /// The process killed and started again: the class-wide state is gone and the next player
    /// state reads what the store holds. (The old object stays, since removing it would save.)
    static InitScript* KilledAndRestarted() {
        // Resetting the statics without touching the store is what makes this a kill: whatever had
        // not been saved is lost.
        InitScript::ResetClassState();
        return Make();
    }
};

TEST_F(InitScriptTest, TheFirstStartHandsOutLivesGemsMusicAndSound) {
    InitScript* player = Make();
    // Memory and store differ on purpose after the first start: 5 lives are in play while 10 are
    // stored. The next test shows what follows when no save comes in between.
    EXPECT_TRUE(InitScript::FirstTime);
    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_EQ(InitScript::Gems, 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 10) << "stored as 10, brought to the cap when shown";
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("Lauched"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music"), 1.0f);
    EXPECT_EQ(InitScript::Instance.get(), player);

    // The next save (here the scene ending) stores the 5 in memory.
    Destroy(&player->gameObject());
    // The removal is completed by the frame, so the save and the emptied Instance are checked
    // after it.
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
    EXPECT_FALSE(InitScript::Instance);
}

TEST_F(InitScriptTest, AKillBeforeTheFirstSaveLoadsTenAndTheyAreClampedWhenShown) {
    // This first start writes the launch mark, so the second one hands out nothing and loads what
    // is stored.
    Make();
    InitScript* next = KilledAndRestarted();
    EXPECT_FALSE(InitScript::FirstTime);
    EXPECT_EQ(InitScript::Lifes, 10);
    EXPECT_EQ(InitScript::Gems, 20);
    // GetLife is what applies the cap. It lowers the loaded 10 to 5 and writes that back, so
    // calling it is more than a read.
    EXPECT_EQ(next->GetLife(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);
}

TEST_F(InitScriptTest, LivesStayBetweenNoneAndTheCapAndGemsMayGoBelowZero) {
    InitScript* player = Make();
    // One call on the player: the operation, its argument and the lives expected afterwards, both
    // in memory and in the store. Each step starts from the result of the one before, so the order
    // of the table matters.
    struct Step {
        const char* what;
        void (InitScript::*operation)(int);
        int count;
        int lives;
    };
    // Starts one below the cap of 5. The steps then give 4 + 1 = 5, still 5 at the cap, 5 - 3 = 2
    // and 2 - 2 = 0.
    InitScript::Lifes = 4;
    for (const Step& s : {Step{"add", &InitScript::AddLife, 1, 5},
                          Step{"add at the cap", &InitScript::AddLife, 1, 5},
                          Step{"spend", &InitScript::SpendLife, 3, 2},
                          Step{"spend to none", &InitScript::SpendLife, 2, 0}}) {
        SCOPED_TRACE(s.what);
        (player->*s.operation)(s.count);
        EXPECT_EQ(InitScript::Lifes, s.lives);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), s.lives);
    }
    // At no lives spending writes nothing: the store keeps a value it would otherwise lose.
    PlayerPrefs::SetInt("Lifes", 3);
    player->SpendLife(1);
    EXPECT_EQ(InitScript::Lifes, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 3);
    // Restoring fills up to the cap and does write, replacing the 3 planted above.
    player->RestoreLifes();
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 5);

    player->SetGems(10);
    // Gems have no floor: 10 - 12 = -2 is stored as it is, and the 5 added next settle that debt
    // first, leaving 3.
    player->SpendGems(12);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), -2);
    player->AddGems(5);
    EXPECT_EQ(InitScript::Gems, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 3);

    InitScript::AddCoins(300);
    // A negative amount is how coins are taken away: 300 - 120 = 180.
    InitScript::AddCoins(-120);
    EXPECT_EQ(InitScript::GetCoins(), 180);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 180);
}

TEST_F(InitScriptTest, APauseSavesTheStateAndTheMomentAway) {
    Make();
    struct Case {
        float timer;
        bool timerStored;  // a pause keeps the stored timer unless the timer runs
    };
    for (const Case& c : {Case{300, true}, Case{0, false}}) {
        SCOPED_TRACE(c.timer);
        // 77 is a marker. If it is still there after the pause, the timer was not written, as
        // happens with a timer of 0.
        PlayerPrefs::SetFloat("RestLifeTimer", 77);
        InitScript::Lifes = 2;
        InitScript::Gems = 9;
        InitScript::RestLifeTimer = c.timer;
        engine().SendApplicationPause(true);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 9);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RestLifeTimer"), c.timerStored ? c.timer : 77);
        EXPECT_EQ(PlayerPrefs::GetString("DateOfExit"), "2026-12-24 18:00:00");
    }
    // Resuming writes nothing.
    InitScript::Lifes = 4;
    engine().SendApplicationPause(false);
    // Memory holds 4 by now, so finding 2 shows that resuming did not save.
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 2);
}

// Leaving the round saves lives and timer but leaves the stored moment of exit alone. The clock
// stands at 18:00, so a rewritten moment would differ from the 17:00 planted here.
TEST_F(InitScriptTest, LeavingTheRoundKeepsTheMomentTheMapWasLeft) {
    scenes::RegisterAll();
    // Marks the game as started before, so that loading the round does not hand out the first
    // start's gifts.
    PlayerPrefs::SetInt("Lauched", 1);
    PlayerPrefs::SetInt("OpenLevel", 1);
    PlayerPrefs::SetString("DateOfExit", "2026-12-24 17:00:00");
    ASSERT_TRUE(Load("game"));
    ASSERT_TRUE(InitScript::Instance) << "the round brings a player state";
    InitScript::Lifes = 3;
    // A negative timer is not running, and a pause would leave it out. A scene change has to store
    // it all the same.
    InitScript::RestLifeTimer = -4;
    ASSERT_TRUE(Load("demo"));
    EXPECT_EQ(PlayerPrefs::GetString("DateOfExit"), "2026-12-24 17:00:00");
    EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RestLifeTimer"), -4) << "written whatever its value";

    // Any other scene's exit is the moment away.
    Make();
    // The player state now belongs to the demo scene, so loading over it counts as leaving a scene
    // other than the round, and the pinned 18:00 is written.
    ASSERT_TRUE(Load("demo"));
    EXPECT_EQ(PlayerPrefs::GetString("DateOfExit"), "2026-12-24 18:00:00");
}

TEST_F(InitScriptTest, AChosenLevelOpensThePlayMenuUnlessAMenuOrTheInterfaceTakesTheClick) {
    InitScript* player = Make();
    auto* states = GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    states->GameStatus(GameState::Map);
    // 4 is the level chosen earlier. As long as it stays in the store, the clicks on level 7 have
    // been ignored.
    PlayerPrefs::SetInt("OpenLevel", 4);

    for (const char* menu : {"MenuPlay", "MenuCurrencyShop", "MenuLifeShop"}) {
        SCOPED_TRACE(menu);
        GameObject* shown = GameObject::Create(menu);
        player->OnLevelClicked(nullptr, LevelReachedEventArgs{7});
        EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 4);
        EXPECT_EQ(states->GameStatus(), GameState::Map);
        // Hidden again so that the next pass is blocked by its own menu only.
        shown->SetActive(false);
    }
    EventSystem::SetPointerOverTest([](Vector2) { return true; });
    player->OnLevelClicked(nullptr, LevelReachedEventArgs{7});
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 4);
    // The test function is global. Left in place, it would also swallow the click below, which has
    // to get through.
    EventSystem::SetPointerOverTest(nullptr);

    player->OnLevelClicked(nullptr, LevelReachedEventArgs{7});
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 7);
    EXPECT_EQ(InitScript::openLevel, 7);
    EXPECT_EQ(states->GameStatus(), GameState::PlayMenu);
}

}  // namespace
}  // namespace ark::test
