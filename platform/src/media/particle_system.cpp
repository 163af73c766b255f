/*
 * Emits, moves and draws short-lived sprites. Update calls Simulate, which ages and moves the
 * living particles, lets RunEmission add new ones from bursts and a steady rate, and runs the stop
 * action once an effect that was played has ended. Draw then builds one quad per visible particle.
 * Positions are stored in the simulation space and pass through ToWorld only when drawn.
 */
#include "platform/particle_system.h"

#include "media/world_view.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/textures.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <cmath>

namespace ark {

// Zero is swapped for a constant because xorshift never leaves a zero state, and because Uniform
// takes zero to mean not seeded yet.
void ParticleSystem::SetRandomSeed(uint64_t seed) {
    rng_ = seed ? seed : 0x9e3779b97f4a7c15ull;
}

float ParticleSystem::Uniform(float lo, float hi) {
    // xorshift64*: a private stream, so effects don't shift the game's own random draws
    // beyond the one seed they take.
    if (rng_ == 0) SetRandomSeed(Random::NextBits());
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t bits = rng_ * 0x2545F4914F6CDD1Dull;
    const float unit = float(bits >> 40) / float(1ull << 24);
    return lo + (hi - lo) * unit;
}

Vector2 ParticleSystem::ToWorld(Vector2 p) const {
    return simulationSpace == ParticleSimulationSpace::Local
               ? Vector2(transform().TransformPoint(p))
               : p;
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    const float turn = transform().eulerZ();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    // Local particles leave out the object's turn, since ToWorld applies it when drawing. A
    // direction of 90 with a spread of 30 gives angles from 75 to 105 degrees.
    const float angle = (direction + (local ? 0 : turn) + Uniform(-0.5f, 0.5f) * spread) * kDeg2Rad;
    const Vector2 dir{std::cos(angle), std::sin(angle)};
    p.velocity = dir * Uniform(startSpeed.min, startSpeed.max);
    Vector2 offset{};
    if (emitRadius > 0) {
        // The square root spreads points evenly over the disc: a quarter of the draws land within
        // half the radius, which holds a quarter of the area.
        const float a = Uniform(0, 2 * kPi), r = emitRadius * std::sqrt(Uniform(0, 1));
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    p.position = local ? offset : Vector2(transform().position()) + offset;
    // Draw divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(Uniform(startLifetime.min, startLifetime.max), 1e-3f);
    p.size = Uniform(startSize.min, startSize.max);
    p.rotation = Uniform(startRotation.min, startRotation.max);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    hasPlayed_ = true;
    time_ = 0;
    rateCarry_ = 0;
    burstFired_.assign(bursts.size(), false);
    RunEmission(0);  // bursts at time 0 show in the frame Play was called in
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::RunEmission(float seconds) {
    if (!emitting_) return;
    time_ += seconds;
    if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), false);
    for (;;) {
        const float cycleEnd = std::min(time_, duration);
        for (size_t i = 0; i < bursts.size(); ++i) {
            if (!burstFired_[i] && bursts[i].time <= cycleEnd) {
                burstFired_[i] = true;
                Emit(bursts[i].count);
            }
        }
        if (rateOverTime > 0) {
            // The fraction carries over: 10 per second at 0.016 s adds 0.16 a step, so the seventh
            // step reaches 1.12, emits one and keeps 0.12.
            rateCarry_ += rateOverTime * seconds;
            const int n = int(rateCarry_);
            rateCarry_ -= float(n);
            Emit(n);
            seconds = 0;  // the rate share is counted once even when the cycle wraps
        }
        if (time_ < duration) return;
        if (!looping) {
            emitting_ = false;
            return;
        }
        // With a duration of 2, a step from 1.9 to 2.2 fires the rest of this cycle's bursts, then
        // goes round again at 0.2 for the new cycle's early ones.
        time_ -= duration;
        burstFired_.assign(bursts.size(), false);
        // Taking away zero or less never brings time_ below the duration, so the loop has to be
        // left here.
        if (duration <= 0) return;
    }
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = std::max(seconds, 0.0f);
    const bool wasPlaying = isPlaying();
    // Existing particles move first, so newborn ones start this frame where they are born.
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Survivors are packed to the front in order; alive never passes the particle being read,
        // so no unread one is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);
    RunEmission(dt);

    if (wasPlaying && isStopped() && hasPlayed_) {
        // Cleared so the stop action runs once per Play; particles from Emit alone don't set it
        // off.
        hasPlayed_ = false;
        if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
        if (stopAction == ParticleStopAction::Destroy) ark::Destroy(&gameObject());
    }
}

void ParticleSystem::Start() {
    if (playOnAwake && !hasPlayed_) Play();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Draw(media::WorldView& view) {
    if (particles_.empty()) return;
    media::SdlDrawDevice& device = view.device();
    const media::TextureId texture = device.Texture(sprite_.empty() ? Textures::kCircle : sprite_);

    static std::vector<media::Vertex> vertices;
    static std::vector<int> indices;
    vertices.clear();
    indices.clear();
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const Color c = Color::Lerp(startColor, endColor, t);
        if (c.a <= 0) continue;
        const float half = 0.5f * p.size * (startSizeScale + (endSizeScale - startSizeScale) * t);
        if (half <= 0) continue;
        const float a = p.rotation * kDeg2Rad;
        const Vector2 ux = Vector2{std::cos(a), std::sin(a)} * half;
        const Vector2 uy = Vector2{-ux.y, ux.x};
        const Vector2 centre = ToWorld(p.position);
        const Vector2 px = view.DirectionToPixel(ux), py = view.DirectionToPixel(uy);
        const Vector2 o = view.ToPixel(centre);
        const int base = int(vertices.size());
        vertices.push_back({o - px + py, c, {0, 0}});
        vertices.push_back({o + px + py, c, {1, 0}});
        vertices.push_back({o + px - py, c, {1, 1}});
        vertices.push_back({o - px - py, c, {0, 1}});
        // Each quad's indices stay within its own four vertices, which lets SdlDrawDevice draw the
        // batch quad by quad.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    device.DrawGeometry(texture, vertices, indices);
}

}  // namespace ark
