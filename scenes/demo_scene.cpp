/*
 * Builds a small physics and drawing show from plain engine components and registers it under the
 * name "demo". BuildDemo creates the camera, a box of walls, 24 balls, a ring with six arms, a
 * spark emitter and an aim line. From then on the physics moves the balls, DemoSpinner turns the
 * ring and DemoTimer watches the clock. Most pictures are optional: the code asks Textures for the
 * art and otherwise uses a built-in shape, so the scene also works before the art is registered.
 */
#include "scenes/demo_scene.h"

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sequence.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/time.h"
#include "scenes/art/art_library.h"

#include <string>

namespace scenes {
namespace {

using namespace ark;

/// Turns its object steadily; a timed sequence flips the direction every two seconds.
class DemoSpinner final : public Component {
  public:
    // At 90 degrees a second and two seconds a leg, the ring swings about 180 degrees one way and
    // then back.
    void Start() override { StartCoroutine(FlipEveryTwoSeconds()); }
    void Update() override { transform().Rotate(direction_ * 90.0f * Time::deltaTime()); }

  private:
    // The loop has no end, but each wait hands control back to the engine, so Update goes on
    // turning the object between flips.
    Sequence FlipEveryTwoSeconds() {
        for (;;) {
            co_await WaitForSeconds(2.0f);
            direction_ = -direction_;
        }
    }
    // Only the sign matters, 1 or -1; the speed itself stands in Update.
    float direction_ = 1;
};

/// Ends a headless run after ten seconds, so `--scene demo --headless` terminates.
class DemoTimer final : public Component {
  public:
    void Update() override {
        if (Display::IsHeadless() && Time::time() >= 10.0f) Engine::Get().Quit();
    }
};

/// A picture of the art library when it is registered, else a tinted built-in shape.
SpriteRenderer* AddSprite(GameObject* o, const std::string& art, const char* fallback, Vector2 size,
                          Color fallbackTint, const char* layer, int order = 0) {
    auto* sprite = o->AddComponent<SpriteRenderer>();
    // Asked once, so that picture and tint agree: the tint colours only the fallback shape, and
    // registered art keeps its own colours.
    const bool hasArt = Textures::Has(art);
    sprite->SetSprite(hasArt ? art : fallback);
    if (!hasArt) sprite->color = fallbackTint;
    sprite->SetSize(size);
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
    return sprite;
}

// Collider and picture take the same size, so the balls bounce off exactly what is drawn.
void MakeWall(const std::string& name, Vector2 position, Vector2 size) {
    GameObject* wall = GameObject::Create(name);
    wall->transform().SetPosition(position);
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
    AddSprite(wall, "", Textures::kWhite, size, {0.55f, 0.6f, 0.75f, 1}, "Default");
}

void BuildDemo() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetOrthographicSize(7.8f);
    camera->AddComponent<DemoTimer>();

    GameObject* backdrop = GameObject::Create("Backdrop");
    AddSprite(backdrop, "bg_1", Textures::kWhite, {9, 16}, {0.1f, 0.12f, 0.2f, 1}, "Background");

    // The side walls' inner faces lie at x = -4.15 and 4.15 (4.4 less half of 0.5). Balls start
    // within 3.5 of the middle and reach 0.33 further, to 3.83, so none starts inside a wall.
    MakeWall("Floor", {0, -7.5f}, {9, 0.5f});
    MakeWall("LeftWall", {-4.4f, 0}, {0.5f, 16});
    MakeWall("RightWall", {4.4f, 0}, {0.5f, 16});

    // The index i % 6 picks both a tint and a name from kColorNames, so the two lists must keep
    // the same order.
    const Color tints[6] = {{0.3f, 0.5f, 1, 1}, {0.3f, 0.9f, 0.4f, 1}, {1, 0.3f, 0.3f, 1},
                            {0.7f, 0.4f, 1, 1}, {1, 0.9f, 0.3f, 1},    {1, 0.6f, 0.2f, 1}};
    for (int i = 0; i < 24; ++i) {
        GameObject* ball = GameObject::Create("ball" + std::to_string(i));
        ball->transform().SetPosition({Random::Range(-3.5f, 3.5f), Random::Range(0.0f, 6.0f)});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.33f);
        auto* body = ball->AddComponent<Rigidbody2D>();
        body->SetVelocity({Random::Range(-3.0f, 3.0f), 0});
        AddSprite(ball, std::string("ball_") + ark_art::kColorNames[i % 6], Textures::kCircle,
                  {0.66f, 0.66f}, tints[i % 6], "Balls");
    }

    GameObject* ring = GameObject::Create("Ring");
    ring->transform().SetPosition({0, 3});
    ring->AddComponent<DemoSpinner>();
    for (int i = 0; i < 6; ++i) {
        GameObject* arm = GameObject::Create("RingArm" + std::to_string(i), &ring->transform());
        arm->transform().SetLocalPosition({1.5f, 0});
        // The pivot repeats the ring's position, so move both together. Arm 3 starts at (1.5, 3)
        // and turns by 180 degrees to (-1.5, 3); six steps of 60 close the circle.
        arm->transform().RotateAround({0, 3}, 60.0f * i);
        arm->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.2f});
        AddSprite(arm, "", Textures::kWhite, {0.8f, 0.2f}, {1, 0.85f, 0.5f, 1}, "Default", 1);
    }

    // Sparks rising from the ring's hub, over everything else.
    auto* sparks = GameObject::Create("Sparks", &ring->transform())->AddComponent<ParticleSystem>();
    sparks->looping = true;
    // With 40 sparks a second and none living longer than 1.2 seconds, about 48 at most are in the
    // air.
    sparks->rateOverTime = 40;
    sparks->startLifetime = {0.6f, 1.2f};
    sparks->startSpeed = {1, 2.5f};
    sparks->startSize = {0.12f, 0.28f};
    sparks->endSizeScale = 0.2f;
    sparks->startColor = {1, 0.9f, 0.5f, 1};
    // Alpha falls to 0, so sparks fade away instead of vanishing at full strength.
    sparks->endColor = {1, 0.4f, 0.2f, 0};
    sparks->gravity = {0, -2};
    sparks->SetSprite(Textures::Has("fx_spark") ? "fx_spark" : "");
    sparks->SetSortingLayerName("Effects");

    // A dotted aim line from the floor to the hub.
    auto* aim = GameObject::Create("AimLine")->AddComponent<LineRenderer>();
    aim->SetPositions({{0, -6.5f, 0}, {0, 3, 0}});
    aim->startWidth = aim->endWidth = 0.18f;
    aim->startColor = {1, 1, 1, 0.9f};
    aim->endColor = {1, 1, 1, 0.2f};
    aim->SetTexture(Textures::Has("ui_aim_dot") ? "ui_aim_dot" : Textures::kCircle);
    // Repeats the dot along the 9.5 units of the line; stretching would smear one dot over all of
    // it.
    aim->textureMode = LineTextureMode::Tile;
    aim->SetTextureScale({2.5f, 1});
    aim->SetSortingLayerName("Effects");
}

}  // namespace

void RegisterDemoScene() {
    Engine::Get().RegisterScene("demo", BuildDemo);
}

}  // namespace scenes
