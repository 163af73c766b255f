// The pre-round boosts: bought with gems from the boost shop, active in the round with their
// look on the launcher, refused outside play, and gone when the round ends.
#include "progress/boost.h"

#include "progress/boost_shop.h"
#include "progress/init_script.h"
#include "support/shot_fixture.h"

namespace ark::test {
namespace {

using InitScriptName::InitScript;

// Runs each test with 20 gems in hand. The balance is static, so it outlives the fixture's
// objects. Set-up fixes it after the base set-up, and tear-down puts it back to zero so that no
// later test starts with gems left over from this one.
class BoostTest : public ShotFixture {
  protected:
    void SetUp() override {
        ShotFixture::SetUp();
        InitScript::Gems = 20;
    }
    void TearDown() override {
        ShotFixture::TearDown();
        InitScript::Gems = 0;
    }
    // The buttons are named by the enum's numeric value, so renumbering BoostType makes this look
    // up a different object. The result of Find is used at once, so the round has to be started
    // first.
    static Boost* Button(BoostType t) {
        return Find("Boost" + std::to_string(static_cast<int>(t)))->GetComponent<Boost>();
    }
    // Reads the effect the catapult's cell currently refers to. It can be null, so a test asserts
    // that before it looks at the object.
    static GameObject* AimEffect() { return Cell(Square::kCatapultName)->aim_boost_effect.get(); }
};

TEST_F(BoostTest, AnAimBoostBoughtBeforeTheRoundLastsUntilItsEnd) {
    // The play menu's button and shop, before the round scene exists.
    auto* shop = GameObject::Create("MenuBoostShop")->AddComponent<BoostShop>();
    // The list is indexed by boost type. The aim boost is charged the third price here, so 20 gems
    // become 20 - 6 = 14.
    shop->prices = {5, 8, 6};
    auto* button = GameObject::Create("AimButton")->AddComponent<Boost>();
    button->boostType = BoostType::AimBoost;
    button->check = GameObject::Create("Check");
    // The click only opens the shop and tells it which boost is wanted. Gems are taken by
    // BuyBoost, which also sets the flag, ticks the button and closes the shop.
    button->OnClickBoost();
    ASSERT_TRUE(shop->gameObject().activeSelf());
    shop->BuyBoost();
    EXPECT_EQ(InitScript::Gems, 14);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 14);
    EXPECT_TRUE(BoostVariables::AimBoost);
    EXPECT_TRUE(button->check->activeSelf());
    EXPECT_FALSE(shop->gameObject().activeSelf());

    // The round's scene is built after the purchase, so the flag has to survive the change and be
    // picked up by the new launcher and the new button.
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    EXPECT_TRUE(BoostVariables::AimBoost);
    ASSERT_NE(AimEffect(), nullptr);
    EXPECT_TRUE(AimEffect()->activeSelf()) << "the launcher shows the aim boost";
    EXPECT_TRUE(Button(BoostType::AimBoost)->check->activeSelf());
    GameEvent::SetCurrent(GameState::GameOver);
    EXPECT_FALSE(BoostVariables::AimBoost);
}

TEST_F(BoostTest, InTheRoundABoostIsSoldOnlyWhilePlaying) {
    StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    BoostShop* shop = BoostShop::Instance.get();
    ASSERT_NE(shop, nullptr);
    // A click in one of these states has to leave the shop closed. The shop is checked after each
    // state, so a failure names the state that let it open.
    for (GameState state : {GameState::BlockedGame, GameState::Pause, GameState::WaitAfterClose}) {
        GameEvent::SetCurrent(state);
        Button(BoostType::ColorBallBoost)->OnClickBoost();
        EXPECT_FALSE(shop->gameObject().activeSelf()) << static_cast<int>(state);
    }
    GameEvent::SetCurrent(GameState::Playing);
    Button(BoostType::ColorBallBoost)->OnClickBoost();
    ASSERT_TRUE(shop->gameObject().activeSelf());
    shop->BuyBoost();
    EXPECT_EQ(InitScript::Gems, 12);
    EXPECT_TRUE(Loaded()->colorBoost) << "the launcher ball became a rainbow ball";
    EXPECT_TRUE(Button(BoostType::ColorBallBoost)->check->activeSelf());
    // The event is raised by hand in place of a real shot, since the tick depends on the event
    // alone.
    Ball::OnThrew.Invoke();
    EXPECT_FALSE(Button(BoostType::ColorBallBoost)->check->activeSelf()) << "gone with the shot";
}

TEST_F(BoostTest, TooFewGemsOpenTheCurrencyShopAndSpendNothing) {
    auto* currency = GameObject::Create("MenuCurrencyShop");
    currency->SetActive(false);
    auto* shop = GameObject::Create("MenuBoostShop")->AddComponent<BoostShop>();
    shop->currencyShop = currency;
    shop->prices = {5, 8, 6};
    // Seven gems would cover the prices 5 and 6 but not 8, so the refusal also shows that the
    // colour ball is charged the second price.
    InitScript::Gems = 7;
    bool bought = false;
    shop->SetBoost(BoostType::ColorBallBoost, [&](int) { bought = true; });
    shop->BuyBoost();
    EXPECT_FALSE(bought);
    EXPECT_EQ(InitScript::Gems, 7);
    EXPECT_TRUE(currency->activeSelf());
    EXPECT_TRUE(shop->gameObject().activeSelf()) << "the boost shop stays open";
}

}  // namespace
}  // namespace ark::test
