// The life refill countdown: time away counted once from the moment the game was left, one
// life a full interval while it shows, and the label's two formats and "   FULL".
#include "progress/lifes_add_counter.h"

#include "items/level_editor_base.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "progress/init_script.h"
#include "support/engine_fixture.h"

namespace ark::test {
namespace {

using InitScriptName::InitScript;

constexpr const char* kLeft = "2026-12-24 18:00:00";  // the moment the game was left
const int64_t kLeftSeconds = DateTime::Parse(kLeft)->ToSeconds();

class LifesAddCounterTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        InitScript::ResetClassState();
        PlayerPrefs::SetInt("Lauched", 1);
        LeftWith(2, 300);
    }
    /// What the store holds after the player left the game with `lives` and `timer` s to the
    /// next one.
    static void LeftWith(int lives, float timer, const char* left = kLeft) {
        PlayerPrefs::SetInt("Lifes", lives);
        PlayerPrefs::SetFloat("RestLifeTimer", timer);
        PlayerPrefs::SetString("DateOfExit", left);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerPrefs::Close();
        WallClock::UseDeviceClock();
        InitScript::ResetClassState();
    }
    /// The game comes back `away` seconds after it was left: the player state, then a label
    /// with its countdown, and one frame.
    LIFESAddCounter* ComeBack(double away) {
        WallClock::Pin(DateTime::FromSeconds(kLeftSeconds + static_cast<int64_t>(away)));
        auto* settings = GameObject::Create("LevelEditorBase")->AddComponent<LevelEditorBase>();
        settings->CapOfLife = 5;
        settings->TotalTimeForRestLifeHours = intervalHours;
        settings->TotalTimeForRestLifeMin = 15;
        settings->TotalTimeForRestLifeSec = 0;
        GameObject::Create("MainCamera")->AddComponent<InitScript>();
        GameObject* label = GameObject::Create("LifeTimer");
        label->AddComponent<Text>();
        auto* counter = label->AddComponent<LIFESAddCounter>();
        Frames(1);
        return counter;
    }
    static std::string Label(const LIFESAddCounter* counter) { return counter->text->text; }

    float intervalHours = 0;  ///< the hours part of the refill interval of 15 minutes
};

TEST_F(LifesAddCounterTest, TimeAwayGivesOneLifeAtMostOrAllOfThem) {
    struct Case {
        const char* what;
        double away;
        int lives;
        float timer;  // after the first frame of 1/60 s
        const char* label;
        bool running;
    };
    constexpr float kFrame = 1.0f / 60;
    for (const Case& c : {
             // 1000 s of a 2700 s deficit: 300 - 1000 reaches the next life; the rest is lost.
             Case{"1000 s", 1000, 3, 900 - kFrame, "14:59", true},
             // The wall clock has moved on by the frame too.
             Case{"100 s", 100, 2, 200 - 2 * kFrame, "03:19", true},
             Case{"2701 s", 2701, 5, 0, "   FULL", false},
             Case{"clock set back a day", -86400, 2, 300 - kFrame, "04:59", true},
         }) {
        SCOPED_TRACE(c.what);
        LeftWith(2, 300);
        LIFESAddCounter* counter = ComeBack(c.away);
        EXPECT_EQ(InitScript::Lifes, c.lives);
        EXPECT_EQ(PlayerPrefs::GetInt("Lifes"), c.lives);
        EXPECT_NEAR(InitScript::RestLifeTimer, c.timer, 1e-3);
        EXPECT_EQ(Label(counter), c.label);
        EXPECT_EQ(counter->startTimer, c.running);
        engine().Reset();
    }
}

TEST_F(LifesAddCounterTest, AnUnreadableMomentCountsAsNow) {
    for (const char* left :
         {"24/12/2026 18:00:00", "12/24/2026 6:00:00 PM", "", "0001-01-01 00:00:00"}) {
        SCOPED_TRACE(left);
        LeftWith(2, 300, left);
        LIFESAddCounter* counter = ComeBack(5000);
        EXPECT_EQ(InitScript::Lifes, 2);
        EXPECT_EQ(Label(counter), "04:59");
        EXPECT_EQ(InitScript::DateOfExit, "2026-12-24 19:23:20") << "counted from now on";
        engine().Reset();
    }
}

TEST_F(LifesAddCounterTest, TheTimerNeverExceedsItsInterval) {
    // Saved under a longer interval than the one shipped now.
    LeftWith(2, 5000);
    LIFESAddCounter* counter = ComeBack(0);
    EXPECT_LE(InitScript::RestLifeTimer, 900);
    EXPECT_EQ(Label(counter), "14:59");
}

TEST_F(LifesAddCounterTest, WhileShownALifeComesWithOneSecondLeft) {
    LeftWith(4, 2);
    LIFESAddCounter* counter = ComeBack(0);
    Frames(58);  // 2 s - 59 frames is just over 1 s
    EXPECT_EQ(InitScript::Lifes, 4);
    Frames(1);
    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_EQ(Label(counter), "   FULL");
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 900);
}

TEST_F(LifesAddCounterTest, TwoLabelsRunOneTimerAndATakeOverCountsNoTimeTwice) {
    LeftWith(3, 10);
    LIFESAddCounter* first = ComeBack(0);
    GameObject* shop = GameObject::Create("ShopLifeTimer");
    shop->AddComponent<Text>();
    LIFESAddCounter* second = shop->AddComponent<LIFESAddCounter>();
    Frames(300);  // five seconds with both labels up
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 5, 0.05);
    EXPECT_EQ(Label(second), Label(first));

    // The second label takes over without counting the five seconds again (only what the
    // moment's text, whole seconds, leaves out).
    first->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 5, 0.2);
    EXPECT_EQ(Label(second), "00:04");
}

TEST_F(LifesAddCounterTest, APauseAndAResumeCountTheTimeAway) {
    LIFESAddCounter* counter = ComeBack(0);
    engine().SendApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetString("DateOfExit"), kLeft);
    WallClock::Pin(DateTime::FromSeconds(kLeftSeconds + 1000));
    engine().SendApplicationPause(false);
    Frames(1);
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_EQ(Label(counter), "14:59");
}

TEST_F(LifesAddCounterTest, HoursShowWhenTheIntervalHasThem) {
    intervalHours = 1;
    LeftWith(2, 3725.5f);
    LIFESAddCounter* counter = ComeBack(0);
    EXPECT_NEAR(counter->TotalTimeForRestLife, 3600 + 900, 1e-3);
    EXPECT_EQ(Label(counter), "01:02:05");

    struct Case {
        float seconds;
        bool withHours;
        const char* text;
    };
    for (const Case& c :
         {Case{125.7f, false, "02:05"}, Case{3725, true, "01:02:05"}, Case{59.99f, false, "00:59"},
          Case{3600, false, "60:00"}, Case{-3, false, "00:00"}}) {
        EXPECT_EQ(LIFESAddCounter::TimeLeftText(c.seconds, c.withHours), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace ark::test
