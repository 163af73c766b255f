/*
 * Builds small throwaway scene objects for the power-up effects and registers their builders with
 * the engine by path. Each builder creates a root object and decorates it through two shared
 * helpers: Body puts the main particle system on the root itself, Bits adds a child with the
 * smaller particles. The helpers return the system they made, so a builder can then override
 * single settings such as gravity, size scales or the stop action. Effects whose body has the
 * Destroy stop action remove themselves; Water and Leaf set none and depend on their creator to
 * remove them.
 */
#include "scenes/effect_templates.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "round/begin_leaf_animation.h"

#include <string>

namespace scenes {
namespace {

// Shared by both helpers and the leaf picture. Within the layer, bodies and the leaf use order 10
// and bits order 11, so the bits are drawn over them.
constexpr const char* kLayer = "Effects";

/// One picture-sized particle (or a few) that swells and fades: the body of an effect.
ark::ParticleSystem* Body(ark::GameObject* object, const char* sprite, int count, float size,
                          ark::Color from, ark::Color to, ark::ParticleRange lifetime) {
    // The system sits on the root object, not on a child, so a Destroy stop action set by the
    // caller takes the whole effect with it, bits included.
    auto* body = object->AddComponent<ark::ParticleSystem>();
    // The texture is looked up each time a builder runs, so the art must be registered before an
    // effect is built, not before the templates are registered.
    body->SetSprite(ark::Textures::Has(sprite) ? sprite : "");
    body->bursts = {{0, count}};
    body->duration = 0.1f;
    body->startLifetime = lifetime;
    body->startSpeed = {0.1f, 0.4f};
    body->direction = 90;
    body->spread = 40;
    // The size scales below multiply this range. For Fire, size 0.8 gives 0.68 to 0.8, so a flame
    // starts 0.41 to 0.48 across and ends at 0.85 to 1.0.
    body->startSize = {size * 0.85f, size};
    body->startSizeScale = 0.6f;
    body->endSizeScale = 1.25f;
    body->startColor = from;
    body->endColor = to;
    body->emitRadius = 0.05f;
    body->SetSortingLayerName(kLayer);
    body->SetSortingOrder(10);
    return body;
}

/// Small bright particles thrown out around the body.
ark::ParticleSystem* Bits(ark::GameObject* parent, const char* sprite, int count, ark::Color from,
                          ark::Color to, ark::ParticleRange speed, ark::ParticleRange size) {
    // Parented to the root, so the bits follow the effect's position and are destroyed together
    // with it.
    ark::GameObject* child = ark::GameObject::Create("Bits", &parent->transform());
    auto* bits = child->AddComponent<ark::ParticleSystem>();
    bits->SetSprite(ark::Textures::Has(sprite) ? sprite : "");
    bits->bursts = {{0, count}};
    bits->duration = 0.1f;
    bits->startLifetime = {0.3f, 0.55f};
    bits->startSpeed = speed;
    bits->startSize = size;
    bits->endSizeScale = 0.3f;
    bits->startColor = from;
    bits->endColor = to;
    bits->emitRadius = 0.2f;
    bits->SetSortingLayerName(kLayer);
    bits->SetSortingOrder(11);
    return bits;
}

ark::GameObject* Fire() {
    ark::GameObject* root = ark::GameObject::Create("Fire");
    Body(root, "fx_fire", 2, 0.8f, {1, 1, 0.85f, 1}, {1, 0.35f, 0.05f, 0}, {0.5f, 0.7f})
        ->stopAction = ark::ParticleStopAction::Destroy;
    // Upward gravity makes the embers rise; Acid and Water use negative values so that their drops
    // fall.
    Bits(root, "fx_particle", 10, {1, 0.9f, 0.3f, 1}, {0.95f, 0.2f, 0.05f, 0}, {0.8f, 2.0f},
         {0.08f, 0.16f})
        ->gravity = {0, 1.5f};
    return root;
}

ark::GameObject* Rocket() {
    ark::GameObject* root = ark::GameObject::Create("Rocket");
    Body(root, "fx_particle", 1, 1.1f, {1, 0.75f, 0.25f, 1}, {0.95f, 0.2f, 0.0f, 0}, {0.35f, 0.45f})
        ->stopAction = ark::ParticleStopAction::Destroy;
    Bits(root, "fx_spark", 12, {1, 0.85f, 0.3f, 1}, {1, 0.25f, 0.0f, 0}, {2.0f, 4.0f},
         {0.18f, 0.3f});
    return root;
}

ark::GameObject* Acid() {
    ark::GameObject* root = ark::GameObject::Create("AcidBall");
    Body(root, "fx_particle", 1, 1.0f, {0.55f, 0.95f, 0.15f, 1}, {0.15f, 0.6f, 0.05f, 0},
         {0.35f, 0.45f})
        ->stopAction = ark::ParticleStopAction::Destroy;
    Bits(root, "fx_particle", 12, {0.65f, 1, 0.2f, 1}, {0.15f, 0.55f, 0.05f, 0}, {0.6f, 1.6f},
         {0.1f, 0.2f})
        ->gravity = {0, -3};
    return root;
}

ark::GameObject* Water() {
    // The wave's end colour keeps an alpha of 0.6, so unlike the other bodies it does not fade out
    // completely.
    ark::GameObject* root = ark::GameObject::Create("Water");
    // The wave stays on its cell until the sequence takes it away with the drops.
    Body(root, "fx_water_wave", 1, 1.15f, {0.45f, 0.72f, 1, 1}, {0.1f, 0.35f, 0.95f, 0.6f},
         {0.6f, 0.7f});
    Bits(root, "fx_particle", 12, {0.2f, 0.5f, 1, 1}, {0.05f, 0.25f, 0.8f, 0}, {1.0f, 2.4f},
         {0.1f, 0.2f})
        ->gravity = {0, -6};
    return root;
}

ark::GameObject* Leaf() {
    ark::GameObject* root = ark::GameObject::Create("Leaf");
    // A real picture, not particles: the leaf stays until the grow sequence takes it away.
    ark::GameObject* picture = ark::GameObject::Create("Picture", &root->transform());
    auto* sprite = picture->AddComponent<ark::SpriteRenderer>();
    // A missing leaf picture falls back to the built-in circle, so the cell still shows something.
    sprite->SetSprite(ark::Textures::Has("fx_leaf") ? "fx_leaf" : ark::Textures::kCircle);
    sprite->SetSize({0.85f, 0.85f});
    sprite->SetSortingLayerName(kLayer);
    sprite->SetSortingOrder(10);
    Bits(root, "fx_particle", 6, {0.6f, 1, 0.4f, 1}, {0.2f, 0.65f, 0.1f, 0}, {0.3f, 0.9f},
         {0.08f, 0.14f});
    root->AddComponent<BeginLeafAnimation>();
    return root;
}

ark::GameObject* Sparks() {
    ark::GameObject* root = ark::GameObject::Create("Sparks");
    Body(root, "fx_particle", 1, 0.9f, {1, 1, 0.9f, 1}, {1, 0.9f, 0.4f, 0}, {0.3f, 0.4f})
        ->stopAction = ark::ParticleStopAction::Destroy;
    Bits(root, "fx_spark", 16, {1, 1, 0.8f, 1}, {1, 0.8f, 0.3f, 0}, {2.0f, 4.5f}, {0.12f, 0.24f});
    return root;
}

ark::GameObject* RainbowBurst() {
    ark::GameObject* root = ark::GameObject::Create("ColorBallEffect");
    ark::ParticleSystem* ring =
        Body(root, "fx_rainbow_burst", 1, 1.3f, {1, 1, 1, 1}, {1, 1, 1, 0}, {0.45f, 0.55f});
    // These replace the scales Body has set, so they must come after the call. The ring opens from
    // about 0.44–0.52 to 1.77–2.08 across.
    ring->startSizeScale = 0.4f;
    ring->endSizeScale = 1.6f;
    ring->stopAction = ark::ParticleStopAction::Destroy;
    Bits(root, "fx_spark", 18, {1, 0.9f, 0.3f, 1}, {0.8f, 0.3f, 1, 0}, {2.0f, 4.0f}, {0.15f, 0.3f});
    return root;
}

ark::GameObject* BlackHoleBurst() {
    ark::GameObject* root = ark::GameObject::Create("BlackHoleEffect");
    // The swirl turns and shrinks into the hole.
    ark::ParticleSystem* swirl = Body(root, "fx_blackhole_swirl", 1, 1.2f, {1, 1, 1, 1},
                                      {0.6f, 0.3f, 0.9f, 0}, {0.5f, 0.6f});
    // Body gives its particles a slight drift; zero speed keeps the swirl centred on the hole.
    swirl->startSpeed = 0;
    // A random starting angle keeps bursts on neighbouring cells from looking identical.
    swirl->startRotation = {0, 360};
    // Start above end reverses Body's swelling: from 1.33–1.56 across down to 0.20–0.24.
    swirl->startSizeScale = 1.3f;
    swirl->endSizeScale = 0.2f;
    swirl->stopAction = ark::ParticleStopAction::Destroy;
    Bits(root, "fx_particle", 14, {0.7f, 0.4f, 1, 1}, {0.2f, 0, 0.35f, 0}, {0.5f, 1.5f},
         {0.12f, 0.24f});
    return root;
}

}  // namespace

void RegisterEffectTemplates() {
    ark::Engine& engine = ark::Engine::Get();
    // The check makes repeated calls harmless and lets a template registered earlier under the
    // same path win.
    const auto add = [&engine](const char* path, ark::GameObject* (*build)()) {
        if (!engine.HasTemplate(path)) engine.RegisterTemplate(path, build);
    };
    add("Effects/Fire", Fire);
    add("Effects/Rocket", Rocket);
    add("Effects/AcidBall", Acid);
    add("Effects/Water", Water);
    add("Effects/Leaf", Leaf);
    add(kSparksTemplate, Sparks);
    add("Particles/ColorBallEffect", RainbowBurst);
    add("Particles/BlackHoleEffect", BlackHoleBurst);
}

}  // namespace scenes
