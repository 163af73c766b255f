/*
 * Assembles a ball in code and registers the builder as an engine template under creatorBall's
 * name. The root carries the picture, two trigger colliders, the animation and the game
 * components, while a child object holds the symbol drawn over it.
 */
#include "ball/ball.h"
#include "ball/bouncer.h"
#include "grid/creator_ball.h"
#include "items/color_manager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "scenes/game_templates.h"
#include "scenes/layers.h"
#include "screens/colour_symbol.h"

namespace scenes {
namespace {

constexpr float kBallPictureSize = 0.66f;
constexpr float kRestingBoxSize = 0.65f;
// Makes a circle 0.6 across, a little narrower than the 0.65 resting box.
constexpr float kFlightRadius = 0.3f;
constexpr float kSymbolSize = 0.4f;

/// A pet shakes its bubble: a short turn to each side and back.
ark::AnimationClip CubIdleClip() {
    ark::AnimationClip clip(Ball::kCubIdleClip);
    // Starts and ends at 0, so a repeat joins without a jump. The swing from 8 to -8 takes 0.3,
    // twice the 0.15 of each outer part, which keeps the average speed even.
    clip.Rotation({{0.0f, 0.0f}, {0.15f, 8.0f}, {0.45f, -8.0f}, {0.6f, 0.0f}});
    return clip;
}

ark::GameObject* BuildBall() {
    ark::GameObject* root = ark::GameObject::Create("ball");
    root->SetTag("Ball");
    root->SetLayer(GameLayers::Ball);

    auto* sprite = root->AddComponent<ark::SpriteRenderer>();
    sprite->SetSortingLayerName("Balls");
    sprite->SetSize({kBallPictureSize, kBallPictureSize});

    auto* box = root->AddComponent<ark::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({kRestingBoxSize, kRestingBoxSize});

    // Off on grid balls: their neighbour queries would see every ball twice.
    auto* circle = root->AddComponent<ark::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(kFlightRadius);
    circle->SetEnabled(false);

    auto* animation = root->AddComponent<ark::Animation>();
    animation->AddClip(CubIdleClip());

    auto* ball = root->AddComponent<Ball>();
    ball->boosts = {"powerup_RAINBOW"};
    // The ball gets the same component that was just given the idle clip, so the clip can be
    // played through this pointer.
    ball->anim = animation;
    ball->LeafEffect = "Effects/Leaf";
    ball->fireEffect = "Effects/Fire";
    ball->waterEffect = "Effects/Water";
    ball->rocketEffect = "Effects/Rocket";
    ball->acidBallEffect = "Effects/AcidBall";
    ball->fireBall = false;

    root->AddComponent<bouncer>();
    root->AddComponent<ColorManager>();

    // The colour-blind symbol, over the ball's picture.
    ark::GameObject* symbol = ark::GameObject::Create(ColourSymbol::kChildName, &root->transform());
    auto* shape = symbol->AddComponent<ark::SpriteRenderer>();
    shape->SetSortingLayerName("Balls");
    shape->SetSortingOrder(1);
    shape->SetSize({kSymbolSize, kSymbolSize});
    // Starts hidden; a ball shows no symbol until something enables this renderer.
    shape->SetEnabled(false);
    return root;
}

}  // namespace

void RegisterBallTemplate() {
    ark::Engine& engine = ark::Engine::Get();
    // Makes repeated calls harmless: the first registration stays.
    if (!engine.HasTemplate(creatorBall::kBallTemplate))
        engine.RegisterTemplate(creatorBall::kBallTemplate, BuildBall);
}

}  // namespace scenes
