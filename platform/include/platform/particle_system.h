#pragma once
// Short-lived sprites thrown out of a point: bursts and steady emission, speed and direction
// ranges, gravity, and colour and size blending from birth to death. Simulated in Update with
// the frame's time; every random choice comes from a generator seeded from ark::Random, so a
// seeded run repeats exactly.
#include "platform/math.h"
#include "platform/renderer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ark {

/// A value picked uniformly from min..max for each particle.
struct ParticleRange {
    float min = 0;
    float max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: one value
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

/// `count` particles at once, `time` seconds after the system starts playing.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

enum class ParticleSimulationSpace {
    /// Particles stay where they were born when the object moves on.
    World,
    /// Particles move along with the object.
    Local,
};

/// What happens to the object once the system has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem final : public Renderer {
  public:
    struct Particle {
        Vector2 position;  ///< In the simulation space.
        Vector2 velocity;  ///< Units per second, in the simulation space.
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;   ///< World units at birth.
        float rotation = 0;  ///< Degrees.
    };

    // Main settings ---------------------------------------------------------------------------
    /// Seconds of emission per cycle.
    float duration = 1;
    bool looping = false;
    /// Starts playing before the first Update (after the builder has set the fields).
    bool playOnAwake = true;
    ParticleRange startLifetime{1.0f};
    ParticleRange startSpeed{2.0f, 4.0f};
    ParticleRange startSize{0.2f};
    ParticleRange startRotation{0.0f};
    /// Colour at birth and at death; the colour in between blends linearly.
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Size multipliers at birth and at death, blended linearly over each particle's life.
    float startSizeScale = 1;
    float endSizeScale = 1;
    /// World units per second squared (e.g. {0, -9.81f}).
    Vector2 gravity{0, 0};
    /// Emission direction in degrees (0 is +x, 90 is up), turned with the object.
    float direction = 90;
    /// Width of the emission cone in degrees; 360 throws particles all around.
    float spread = 360;
    /// Particles are born anywhere within this radius of the object.
    float emitRadius = 0;
    /// Particles per second while emitting, besides the bursts.
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    /// The picture of each particle (Textures name); empty draws a soft disc.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    // Control ---------------------------------------------------------------------------------
    /// Starts a cycle of emission (bursts at time 0 fire at once). Does nothing while emitting.
    void Play();
    /// Ends emission; living particles play out unless `clear` removes them too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Throws `count` particles now, whether or not the system is playing.
    void Emit(int count);
    /// Advances the system by `seconds` as a frame would.
    void Simulate(float seconds);
    /// Seeds this system's generator (otherwise drawn from ark::Random when first needed).
    void SetRandomSeed(uint64_t seed);

    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    /// Not emitting and no particle left.
    bool isStopped() const { return !isPlaying(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    void Start() override;
    void Update() override;
    void Draw(media::WorldView& view) override;

  private:
    void EmitOne();
    void RunEmission(float seconds);
    float Uniform(float lo, float hi);
    Vector2 ToWorld(Vector2 p) const;

    std::string sprite_;
    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    float time_ = 0;
    float rateCarry_ = 0;
    bool emitting_ = false;
    bool hasPlayed_ = false;
    uint64_t rng_ = 0;
};

}  // namespace ark
