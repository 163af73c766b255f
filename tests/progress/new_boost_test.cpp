// The booster bar of a round: counts from 3, using one turns the launcher ball into its
// power-up ball and costs one, nothing is spent on an empty launcher or a ball that already
// has the power-up, an empty count opens the shop, and the shop's coin purchase.
#include "progress/new_boost.h"

#include "platform/crash_reports.h"
#include "platform/ui_text.h"
#include "progress/boosters.h"
#include "support/shot_fixture.h"

#include <string>

namespace ark::test {
namespace {

// Every test starts from a freshly started round and takes the bar from there. Crash reports are
// reset before and after, so a log line found by a test comes from that test.
class NewBoostTest : public ShotFixture {
  protected:
    void SetUp() override {
        ShotFixture::SetUp();
        CrashReports::Reset();
        StartRound({"1 2 3 1 2 3 1 2 3 1 2", "2 3 1 2 3 1 2 3 1 2 3"});
        // Looked up only after StartRound. The fatal assertion keeps the test body from running
        // with a null bar.
        bar = NewBoost::shared.get();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        ShotFixture::TearDown();
        CrashReports::Reset();
    }
    // Reads the label rather than the stored count, so a label left unrefreshed fails even when
    // the count is right.
    std::string Shown(int id) const { return bar->boostcountTxt[id]->text; }
    /// The bar's button of booster `id`.
    void Press(int id) {
        switch (id) {
            case NewBoost::kWater:
                bar->DestroyLine(id);
                break;
            case NewBoost::kGrow:
                bar->IceBall(id);
                break;
            case NewBoost::kRocket:
                bar->Rocket(id);
                break;
            // Catches kColorBall and also any id without a case of its own.
            default:
                bar->ColorBall(id);
                break;
        }
    }

    NewBoost* bar = nullptr;
};

TEST_F(NewBoostTest, EachBoosterTurnsTheLauncherBallAndCostsOne) {
    struct Case {
        int id;
        Powerups powerUp;
    };
    const Case cases[] = {{NewBoost::kWater, Powerups::WATER},
                          {NewBoost::kGrow, Powerups::GROW},
                          {NewBoost::kRocket, Powerups::ROCKET},
                          {NewBoost::kColorBall, Powerups::ColorBall}};
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Shown(id), "3") << "a fresh player has 3 of each";
    for (const Case& c : cases) {
        Ball* ball = Loaded();
        ASSERT_NE(ball, nullptr);
        Press(c.id);
        EXPECT_EQ(ball->PowerUp(), c.powerUp);
        EXPECT_FALSE(ball->gameObject().activeSelf()) << "hidden while it changes";
        // The change takes several frames: right after the press the power-up is set but the ball
        // is inactive, and within eight frames it is active again.
        Frames(8);
        EXPECT_TRUE(ball->gameObject().activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(Boosters::Key(c.id)), 2);
        EXPECT_EQ(Shown(c.id), "2");
        EXPECT_EQ(ball->colorBoost, c.powerUp == Powerups::ColorBall);
    }
}

TEST_F(NewBoostTest, NothingIsSpentOnTheSamePowerUpOrAnEmptyLauncher) {
    bar->Rocket(NewBoost::kRocket);
    // Lets the first change finish, so the second press meets a visible ball that is already a
    // rocket.
    Frames(8);
    bar->Rocket(NewBoost::kRocket);
    EXPECT_EQ(Boosters::Count(NewBoost::kRocket), 2) << "already a rocket: the second is free";

    // Empties the launcher's cell, so the next booster finds no ball to change.
    Cell(Square::kCatapultName)->Busy(nullptr);
    bar->DestroyLine(NewBoost::kWater);
    EXPECT_EQ(Boosters::Count(NewBoost::kWater), 3);
    bool logged = false;
    for (const std::string& line : CrashReports::LogLines())
        logged |= line.find("NewBoost.DestroyLine() Log: Busy ball on ThrowBall is null") !=
                  std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(NewBoostTest, AnEmptyCountOpensTheShopWhoseCoinsBuyOneMore) {
    Boosters::Set(NewBoost::kGrow, 0);
    // The count was set behind the bar's back, so its labels are refreshed by hand.
    bar->UpdateBoostCountText();
    Ball* ball = Loaded();
    // RedeemBooster takes no argument; the booster to buy is chosen here, before the purchases
    // below.
    bar->id = NewBoost::kGrow;
    bar->IceBall(NewBoost::kGrow);
    ASSERT_TRUE(bar->ShopMenu);
    EXPECT_TRUE(bar->ShopMenu->activeSelf());
    EXPECT_EQ(ball->PowerUp(), Powerups::NONE);

    struct Case {
        int coins;
        bool bought;
        int coinsAfter, countAfter;
    };
    // The cases run in order and the count carries over. At a price of 300 the player needs more
    // than the price: 300 coins are refused, 301 leave 1 coin and a count of 1, and 1000 leave 700
    // and raise that count to 2.
    const Case cases[] = {{300, false, 300, 0}, {301, true, 1, 1}, {1000, true, 700, 2}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("Coins", c.coins);
        EXPECT_EQ(bar->RedeemBooster(), c.bought) << c.coins << " coins";
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(Boosters::Count(NewBoost::kGrow), c.countAfter);
        EXPECT_EQ(Shown(NewBoost::kGrow), std::to_string(c.countAfter));
    }
}

}  // namespace
}  // namespace ark::test
