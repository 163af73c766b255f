// A won daily round keeps the day's stars and best score, never those of the map level the
// store happens to hold open; back on the map, rounds keep their level's progress again.
#include "daily/daily_round.h"

#include "daily/daily_cache.h"
#include "grid/creator_ball.h"
#include "progress/init_script.h"
#include "tests/round/round_fixture.h"

namespace ark::test {
namespace {

// Plays a round to its win menu with map level 7 open and then looks at which keys were written:
// the day's or the level's. The level has been given a number so that a record kept in the wrong
// place would show.
class DailyRoundTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        MakeRound(TargetType::RescuePets);
        LevelData::SetTotalTargetCount(9);
        Place(kGreen, 6, 10);
        round->currentLevel = 7;
        // The thresholds lie far above the scores used here (4200 and 5000), so those scores reach
        // none of them.
        LevelData::star1 = LevelData::star2 = LevelData::star3 = 10000000;
        LevelData::LimitAmount(0);
    }
    void TearDown() override {
        // The daily state is static, so it is stopped even after a failed test; otherwise the next
        // round would still count as daily.
        daily::DailyRound::Stop();
        RoundFixture::TearDown();
    }
    // Stars and score are set before the state changes, because the win process stores them. The
    // state is checked after waiting, since the wait may end without the menu being reached.
    void Win(int stars, int score) {
        round->stars = stars;
        mainscript::score = score;
        GameEvent::SetCurrent(GameState::WinProccess);
        RunUntil([] { return GameEvent::Current() == GameState::WinMenu; });
        ASSERT_EQ(GameEvent::Current(), GameState::WinMenu);
    }
    const daily::Day day{2027, 2, 14};
};

TEST_F(DailyRoundTest, AWinKeepsTheDaysRecordAndNotTheOpenLevels) {
    daily::DailyRound::Start(day, daily::GenerateLevel(day, 0));
    ASSERT_TRUE(creatorBall::levelLoader) << "the round builds the day's text";
    Win(2, 4200);
    EXPECT_EQ(PlayerPrefs::GetInt("Daily.2027-02-14.Stars"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Daily.2027-02-14.Score"), 4200);
    // Tests that the keys are absent, as reading them could not tell an unwritten record from a
    // stored zero.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.007.StarsCount"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Score7"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CombineScore"));
}

// Starts and stops before winning, so it shows that Stop undoes Start: the loader is gone and the
// stars go to level 7 again.
TEST_F(DailyRoundTest, StoppedTheRoundsKeepTheirLevelsProgressAgain) {
    daily::DailyRound::Start(day, daily::GenerateLevel(day, 0));
    daily::DailyRound::Stop();
    EXPECT_FALSE(daily::DailyRound::Playing());
    EXPECT_FALSE(creatorBall::levelLoader);
    Win(3, 5000);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.007.StarsCount"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Daily.2027-02-14.Stars"));
}

}  // namespace
}  // namespace ark::test
