// What a player sees and counts when special balls go: the rocket and acid bursts show their own
// effect instead of the standard burst, a rescued pet counts once for the target whichever way
// it leaves the field, and not at all once the target is complete; power-up balls of a level
// appear without a burst.
#include "screens/menu_manager.h"
#include "tests/round/round_fixture.h"

#include <set>
#include <vector>

namespace ark::test {
namespace {

class SpecialBallOutcomeTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    }

    /// Adds the standard bursts standing now to `seen`, by object id.
    static void CollectBursts(std::set<uint64_t>& seen) {
        for (GameObject* object : Engine::Get().objects())
            if (object->name() == "BubbleExplosion" && !object->IsDestroying())
                seen.insert((static_cast<uint64_t>(object->id().slot) << 32) |
                            object->id().generation);
    }
};

TEST_F(SpecialBallOutcomeTest, RocketAndAcidBurstsHideTheStandardBurstWhileTheyRun) {
    struct Case {
        const char* name;
        Powerups power;
        bool flagWhileRunning;
        size_t standardBursts;  // the power-up ball's own, plus its two neighbours' unless hidden
    };
    const Case cases[] = {
        {"rocket", Powerups::ROCKET, true, 1},
        {"acid", Powerups::AcidBall, true, 1},
        {"fire shows the standard burst", Powerups::FIRE, false, 3},
    };
    MakeRound(TargetType::Top);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        round->StopAllCoroutines();
        ClearBalls();
        Handle<Ball> power = Place(kBlue, 4, 5);
        power->PowerUp(c.power);
        Place(kGreen, 4, 4);
        Place(kGreen, 4, 6);
        Sync();
        // Bursts of the previous case may still stand; only new ones count.
        std::set<uint64_t> bursts;
        CollectBursts(bursts);
        const size_t standing = bursts.size();
        bool flagSeen = false, done = false;
        power->destroy(false, {}, [&done] { done = true; });
        RunUntil([&] {
            CollectBursts(bursts);
            flagSeen = flagSeen || MenuManager::Instance->extraEffect;
            return done;
        });
        ASSERT_TRUE(done);
        EXPECT_EQ(flagSeen, c.flagWhileRunning);
        EXPECT_EQ(bursts.size() - standing, c.standardBursts);
        EXPECT_FALSE(MenuManager::Instance->extraEffect) << "the completion lowers the flag";
        // Balls that go after the burst show the standard burst again.
        Place(kRed, 8, 2)->destroy();
        Frames(1);
        CollectBursts(bursts);
        EXPECT_EQ(bursts.size() - standing, c.standardBursts + 1);
    }
}

TEST_F(SpecialBallOutcomeTest, PowerUpBallsMadeForALevelDoNotBurstAsTheyAppear) {
    MakeRound(TargetType::Top);
    settings->items[kFireA].onDestroyEffect = kEffectTemplate;
    settings->items[kTriple].onDestroyEffect = kEffectTemplate;
    const int before = CountNamed(kEffectTemplate);
    Handle<Ball> fire = Place(kFireA, 3, 3);
    Handle<Ball> triple = Place(kTriple, 3, 6);
    Frames(2);
    EXPECT_EQ(CountNamed(kEffectTemplate), before);
    EXPECT_EQ(fire->PowerUp(), Powerups::FIRE);
    EXPECT_EQ(triple->PowerUp(), Powerups::TRIPLE);
    EXPECT_FALSE(fire->executed || fire->Destroyed() || triple->executed || triple->Destroyed());
}

TEST_F(SpecialBallOutcomeTest, ARescuedPetCountsOnceAndNotOnceTheTargetIsComplete) {
    struct Case {
        const char* name;
        bool fallFirst;  // cut loose before it is destroyed (a pot catches it)
        bool targetComplete;
        int counted;
    };
    const Case cases[] = {
        {"destroyed twice", false, false, 1},
        {"destroyed while it falls", true, false, 1},
        {"after the target is complete", false, true, 0},
        {"falling after the target is complete", true, true, 0},
    };
    MakeRound(TargetType::RescuePets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBalls();
        Handle<Ball> pet = Place(kRedCub, 6, 5);
        ASSERT_TRUE(pet->isTarget);
        // With a star, the target is complete once as many pets are counted as it asks for.
        const int before = LevelData::GetTargetCount();
        LevelData::SetTotalTargetCount(c.targetComplete ? before : before + 5);
        round->stars = 1;
        ASSERT_EQ(LevelData::CheckTargetComplete(), c.targetComplete);
        if (c.fallFirst) pet->StartFall();
        pet->destroy(true, {}, nullptr);
        pet->destroy(true, {}, nullptr);
        RunUntil([&pet] { return !pet; }, 120);
        EXPECT_FALSE(pet) << "the pet leaves once its flight ends";
        EXPECT_EQ(LevelData::GetTargetCount() - before, c.counted);
    }
}

}  // namespace
}  // namespace ark::test
