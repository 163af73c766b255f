// Particle systems: bursts emit, particles fall under gravity, fade and die, and the system
// reports its state; a seeded system repeats exactly.
#include "platform/particle_system.h"

#include "support/render_fixture.h"

#include <gtest/gtest.h>

namespace ark::test {
namespace {

// Drives particle systems one 1/60 s frame at a time and checks their counts, motion, drawn pixels
// and playing state. MakeBurst sets up a system that fires one burst at time 0 with a one-second
// life and a fixed seed, and each test then overrides fields before the first Frames call, because
// that frame starts the system and emits the burst. Stepping moves the simulation on, while Render
// draws its present state for the pixel checks.
class ParticleTest : public RenderFixture {
  protected:
    ParticleSystem* MakeBurst(int count, Vector2 at = {0, 0}) {
        GameObject* o = GameObject::Create("effect");
        o->transform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->bursts = {{0, count}};
        ps->startLifetime = 1.0f;
        ps->SetRandomSeed(7);
        return ps;
    }
};

TEST_F(ParticleTest, BurstEmitsFallsUnderGravityAndStops) {
    ParticleSystem* ps = MakeBurst(20);
    ps->startSpeed = 0.0f;
    ps->gravity = {0, -4};
    ps->duration = 0.5f;
    Frames(1);  // Start plays the system: the burst at time 0 fires
    ASSERT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isPlaying());

    const float y0 = ps->particles()[0].position.y;
    // Thirty frames are 0.5 s: under a pull of -4 the velocity reaches -2 and the fall is 4 * 0.5
    // * 0.5 / 2 = 0.5, the middle of the 0.4 to 0.6 band below.
    Frames(30);  // half a second
    ASSERT_EQ(ps->particleCount(), 20);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.y, -2.0f, 0.1f);
        EXPECT_LT(p.position.y, y0 - 0.4f);
        EXPECT_GT(p.position.y, y0 - 0.6f);
        EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    }
    EXPECT_FALSE(ps->isEmitting());  // the half-second cycle is over
    EXPECT_TRUE(ps->isPlaying());    // but its particles live on

    // Brings the time since the burst to 61 frames, one past the 60 that a one-second life lasts.
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesAreDrawnWhereTheyAreWithTheirColour) {
    ParticleSystem* ps = MakeBurst(5, {1, 1});
    ps->startSpeed = 0.0f;
    ps->startSize = 0.6f;
    // Equal start and end colours keep the blend over life from shifting the green that is
    // compared.
    ps->startColor = ps->endColor = {0, 1, 0, 1};
    Frames(1);
    Render();
    EXPECT_TRUE(Near(PixelAtWorld({1, 1}), {0, 1, 0, 1})) << Describe(PixelAtWorld({1, 1}));
    EXPECT_TRUE(IsBackground(PixelAtWorld({0, 0})));

    // Passing true removes the living particles at once, so the next Render shows background
    // without a frame in between; a plain Stop() leaves them to live on.
    ps->Stop(true);
    Render();
    EXPECT_TRUE(IsBackground(PixelAtWorld({1, 1})));
}

TEST_F(ParticleTest, ColourAndSizeBlendOverLife) {
    ParticleSystem* ps = MakeBurst(1);
    ps->startSpeed = 0.0f;
    ps->startSize = 2.0f;
    ps->startSizeScale = 1;
    ps->endSizeScale = 0;
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 1};
    Frames(1);
    Render();
    // The particle is 2 wide, reaching 1.0 from its centre, so x = 0.8 is covered now; at half
    // life it reaches 0.5 and the same point is bare.
    EXPECT_TRUE(Near(PixelAtWorld({0.8f, 0}), {1, 0, 0, 1})) << Describe(PixelAtWorld({0.8f, 0}));
    Frames(30);  // half its life: half the size, half way to blue
    Render();
    EXPECT_TRUE(IsBackground(PixelAtWorld({0.8f, 0})));
    EXPECT_TRUE(Near(PixelAtWorld({0, 0}), {0.5f, 0, 0.5f, 1}, 0.06f))
        << Describe(PixelAtWorld({0, 0}));
}

TEST_F(ParticleTest, SpeedAndDirectionDecideWhereParticlesGo) {
    ParticleSystem* ps = MakeBurst(50);
    ps->startSpeed = {2, 3};
    ps->direction = 0;  // +x
    ps->spread = 20;
    Frames(1);
    for (const auto& p : ps->particles()) {
        const float speed = p.velocity.magnitude();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        EXPECT_GT(p.velocity.x, 0);
        // The spread of 20 degrees is the whole angle, so a particle strays at most 10 to either
        // side of the direction.
        EXPECT_LE(std::fabs(std::atan2(p.velocity.y, p.velocity.x)), 10 * kDeg2Rad + 1e-4f);
    }
    // Turning the object turns the emission.
    ps->transform().SetEulerZ(90);
    // Emit adds its particles at once, behind the 50 already there, so indices 50 to 59 are those
    // sent out after the turn.
    ps->Emit(10);
    for (int i = 50; i < 60; ++i) EXPECT_GT(ps->particles()[size_t(i)].velocity.y, 0);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleSystem* a = MakeBurst(10);
    ParticleSystem* b = MakeBurst(10);
    // Both systems run in the same frames, so the exact equality below needs each to draw its
    // random numbers independently of the other.
    Frames(5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[size_t(i)].velocity, b->particles()[size_t(i)].velocity);
        EXPECT_EQ(a->particles()[size_t(i)].position, b->particles()[size_t(i)].position);
    }
}

TEST_F(ParticleTest, LoopingFiresTheBurstEveryCycleUntilStopped) {
    ParticleSystem* ps = MakeBurst(3);
    ps->looping = true;
    ps->duration = 0.25f;
    ps->startLifetime = 10.0f;
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 3);
    Frames(60);  // one second: four more cycles
    // Bursts at 0, 0.25, 0.5, 0.75 and 1 s give 5 * 3 = 15; the ten-second life keeps any of them
    // from dying before the test ends.
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Stop();
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleTest, RateEmitsSteadilyAndEmitWorksWhileStopped) {
    ParticleSystem* ps = MakeBurst(0);
    ps->rateOverTime = 30;
    ps->duration = 1;
    ps->startLifetime = 5.0f;
    Frames(61);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_FALSE(ps->isEmitting());

    ParticleSystem* idle = MakeBurst(0);
    idle->playOnAwake = false;
    Frames(1);
    EXPECT_TRUE(idle->isStopped());
    // Emitting by hand sets a stopped system playing, since it now has live particles to simulate.
    idle->Emit(4);
    EXPECT_EQ(idle->particleCount(), 4);
    EXPECT_TRUE(idle->isPlaying());
}

TEST_F(ParticleTest, StopActionDestroysTheObjectOnceDone) {
    ParticleSystem* ps = MakeBurst(2);
    ps->stopAction = ParticleStopAction::Destroy;
    ps->duration = 0.1f;
    ps->startLifetime = 0.2f;
    // The cycle takes 6 frames and the particles 12, so after 2 frames the object must still exist
    // and after 22 it must be gone.
    Frames(2);
    EXPECT_NE(Find("effect"), nullptr);
    Frames(20);
    EXPECT_EQ(Find("effect"), nullptr);
}

}  // namespace
}  // namespace ark::test
