// The power-up lamps beside the launcher: which destroyed balls charge them, the cap at full,
// when a tap turns the launcher ball into a power-up ball, and the level's switch that hides a
// lamp.
#include "shooting/lamp.h"

#include "platform/game_object.h"
#include "scenes/lamp_scene.h"
#include "support/shot_fixture.h"

#include <string>

namespace ark::test {
namespace {

// Every test starts with a round already running on a single full row, so the lamps exist and the
// launcher can be loaded.
class LampTest : public ShotFixture {
  protected:
    void SetUp() override {
        ShotFixture::SetUp();
        StartRound({"1 2 3 1 2 3 1 2 3 1 2"});
    }
    // The argument is the part of the object's name after "Lamp_", such as "FIRE". The result is
    // null if no such object is found or it has no Lamp, so callers assert on it before use.
    static Lamp* LampOf(const char* powerup) {
        GameObject* object = Find(std::string("Lamp_") + powerup);
        return object ? object->GetComponent<Lamp>() : nullptr;
    }
    /// What a ball of `color` whose destruction starts tells every listener.
    static void Destroyed(ItemColor color) { Ball::OnBallDestroy.Invoke(color); }
};

TEST_F(LampTest, EveryLampHasItsPowerUpAndColour) {
    for (const scenes::LampPlace& place : scenes::kLamps) {
        // Skips the first eight characters of the picture's name; what remains must equal the
        // ending of the lamp object's name.
        Lamp* lamp = LampOf(place.picture + 8);
        ASSERT_NE(lamp, nullptr) << place.picture;
        EXPECT_EQ(lamp->powerup, place.powerup);
        EXPECT_EQ(lamp->colorLamp, place.color);
        EXPECT_EQ(lamp->fillAmount(), 0);
        EXPECT_FALSE(lamp->light->activeSelf());
    }
}

TEST_F(LampTest, ABallOfTheLampsColourChargesOnlyWhileTheRoundIsPlayed) {
    struct Case {
        GameState state;
        ItemColor color;
        bool charges;
    };
    // The first two rows charge. The others change the colour or the state, so a lamp that checked
    // only one of the two would fail here. BlockedGame counts as play because balls are destroyed
    // while a shot is being resolved.
    const Case cases[] = {
        {GameState::Playing, ItemColor::RED, true},
        {GameState::BlockedGame, ItemColor::RED, true},
        {GameState::Playing, ItemColor::BLUE, false},
        {GameState::BlockedGame, ItemColor::GREEN, false},
        {GameState::WinProccess, ItemColor::RED, false},
        {GameState::OutOfMoves, ItemColor::RED, false},
        {GameState::PrePlayBanner, ItemColor::RED, false},
        {GameState::Pause, ItemColor::RED, false},
    };
    Lamp* fire = LampOf("FIRE");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->colorLamp, ItemColor::RED);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << NameOf(c.state) << " colour " << static_cast<int>(c.color));
        // Starts each case from zero. Otherwise the second row would read two steps where one is
        // expected.
        fire->SetFillAmount(0);
        GameEvent::SetCurrent(c.state);
        Destroyed(c.color);
        EXPECT_FLOAT_EQ(fire->fillAmount(), c.charges ? Lamp::kChargeStep : 0.0f);
    }
}

TEST_F(LampTest, FifteenBallsFillTheLampAndTheSixteenthChangesNothing) {
    Lamp* water = LampOf("WATER");
    ASSERT_NE(water, nullptr);
    for (int i = 1; i <= 16; ++i) {
        SCOPED_TRACE(testing::Message() << "ball " << i);
        GameEvent::SetCurrent(GameState::BlockedGame);
        Destroyed(water->colorLamp);
        // Ball 3 brings the lamp to 3/15 = 0.2 and ball 14 to about 0.933, compared with a
        // tolerance because the steps add up in floating point. Ball 15 must give exactly 1 and
        // turn on the light. Ball 16 would reach about 1.067 without the cap.
        if (i < 15) {
            EXPECT_FALSE(water->IsFull());
            EXPECT_NEAR(water->fillAmount(), static_cast<float>(i) / 15, 1e-5f);
            EXPECT_FALSE(water->light->activeSelf());
        } else {
            EXPECT_EQ(water->fillAmount(), 1.0f);
            EXPECT_TRUE(water->light->activeSelf());
        }
    }
}

TEST_F(LampTest, ATapAppliesThePowerUpOnlyWhenFullAndTheLauncherBallIsPlain) {
    struct Case {
        const char* name;
        float charge;
        GameState state;
        Powerups launcherPower;
        bool rainbow;
        bool applied;
    };
    // Fourteen steps of a fifteenth, about 0.933: the highest charge that still has to be refused.
    const float almost = 14 * Lamp::kChargeStep;
    const Case cases[] = {
        {"full, playing, plain ball", 1, GameState::Playing, Powerups::NONE, false, true},
        {"one ball short of full", almost, GameState::Playing, Powerups::NONE, false, false},
        {"empty", 0, GameState::Playing, Powerups::NONE, false, false},
        {"a shot is being resolved", 1, GameState::BlockedGame, Powerups::NONE, false, false},
        {"launcher ball has a power-up", 1, GameState::Playing, Powerups::WATER, false, false},
        {"launcher ball is a rainbow ball", 1, GameState::Playing, Powerups::NONE, true, false},
    };
    Lamp* grow = LampOf("GROW");
    ASSERT_NE(grow, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* launcher = Loaded();
        ASSERT_NE(launcher, nullptr);
        // The power-up is cleared first because an earlier case may have left one on the ball, as
        // the first case leaves GROW. Then the case's own power-up is set.
        launcher->SetPower(Powerups::NONE);
        if (c.launcherPower != Powerups::NONE) launcher->SetPower(c.launcherPower);
        launcher->colorBoost = c.rainbow;
        Round().lauchingBall = launcher;
        grow->SetFillAmount(c.charge);
        GameEvent::SetCurrent(c.state);

        grow->OnClick();

        EXPECT_EQ(launcher->PowerUp(), c.applied ? Powerups::GROW : c.launcherPower);
        // A tap that works uses up the whole charge, while a refused one must leave it alone: 14
        // steps stay 14 steps. The comparison can be exact because nothing is added in between.
        EXPECT_EQ(grow->fillAmount(), c.applied ? 0.0f : c.charge);
        EXPECT_EQ(grow->lightningEffect->activeSelf(), c.applied);
        // Undoes what could leak into the next case. Lightning left on by the first case would
        // fail the second, which expects it to be off.
        launcher->colorBoost = false;
        grow->lightningEffect->SetActive(false);
    }
}

TEST_F(LampTest, AFingerOnAFullLampGivesThePowerUpWithoutLaunchingTheBall) {
    Lamp* fire = LampOf("FIRE");
    ASSERT_NE(fire, nullptr);
    fire->SetFillAmount(1);
    GameEvent::SetCurrent(GameState::Playing);
    Ball* launcher = Loaded();
    ASSERT_NE(launcher, nullptr);
    // Read before the touch. An unchanged count, together with the same ball still being loaded,
    // shows that the press on the lamp was not also taken as a shot.
    const float moves = LevelData::LimitAmount();
    const Vector3 at = fire->transform().position();
    // Goes through real pointer input at the lamp's position, unlike the tests that call OnClick
    // directly, so the launcher gets the chance to react to the same touch.
    Hold({at.x, at.y});
    Release({at.x, at.y});
    EXPECT_EQ(launcher->PowerUp(), Powerups::FIRE);
    EXPECT_EQ(fire->fillAmount(), 0.0f);
    EXPECT_EQ(Loaded(), launcher);
    EXPECT_EQ(LevelData::LimitAmount(), moves);
}

TEST_F(LampTest, TheLightningHidesItselfOnceItsSparksAreGone) {
    Lamp* triple = LampOf("TRIPLE");
    ASSERT_NE(triple, nullptr);
    triple->SetFillAmount(1);
    GameEvent::SetCurrent(GameState::Playing);
    triple->OnClick();
    ASSERT_EQ(Loaded()->PowerUp(), Powerups::TRIPLE);
    EXPECT_TRUE(triple->lightningEffect->activeSelf());
    // The lightning is on right after the tap, and nothing in the test turns it off. It has to go
    // out by itself before RunUntil reaches its limit of 120.
    EXPECT_TRUE(RunUntil([triple] { return !triple->lightningEffect->activeSelf(); }, 120));
}

TEST_F(LampTest, ALevelThatSwitchesAPowerUpOffHidesItsLamp) {
    // The switches as a "POWERUPS 1/1/0/1" line leaves them.
    LevelData::powerups = {1, 1, 0, 1};
    // The lamp is fetched before the frames that hide it, so the checks below do not depend on
    // finding a hidden object by name.
    Lamp* water = LampOf("WATER");
    ASSERT_NE(water, nullptr);
    // SetUp has already started the round, so the changed switches take effect only as frames run.
    Frames(2);
    EXPECT_FALSE(water->gameObject().activeSelf());
    for (const char* shown : {"FIRE", "GROW", "TRIPLE"}) {
        SCOPED_TRACE(shown);
        ASSERT_NE(LampOf(shown), nullptr);
        EXPECT_TRUE(LampOf(shown)->gameObject().activeSelf());
    }
    // A hidden lamp no longer listens, so it stays empty for the whole round.
    GameEvent::SetCurrent(GameState::Playing);
    // This colour in this state charges a visible lamp, so only its being hidden can explain a
    // fill of zero.
    Destroyed(water->colorLamp);
    EXPECT_EQ(water->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace ark::test
