#include "scenes/demo_scene.h"

#include <string>

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace scenes {
namespace {

using namespace ark;

/// Turns its object steadily; a timed sequence flips the direction every two seconds.
class DemoSpinner final : public Component {
public:
    void Start() override { StartCoroutine(FlipEveryTwoSeconds()); }
    void Update() override { transform().Rotate(direction_ * 90.0f * Time::deltaTime()); }

private:
    Sequence FlipEveryTwoSeconds() {
        for (;;) {
            co_await WaitForSeconds(2.0f);
            direction_ = -direction_;
        }
    }
    float direction_ = 1;
};

/// Ends a headless run after ten seconds, so `--scene demo --headless` terminates.
class DemoTimer final : public Component {
public:
    void Update() override {
        if (!Display::IsOpen() && Time::time() >= 10.0f) Engine::Get().Quit();
    }
};

void MakeWall(const std::string& name, Vector2 position, Vector2 size) {
    GameObject* wall = GameObject::Create(name);
    wall->transform().SetPosition(position);
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
}

void BuildDemo() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetOrthographicSize(7.8f);
    camera->AddComponent<DemoTimer>();

    MakeWall("Floor", {0, -7.5f}, {9, 0.5f});
    MakeWall("LeftWall", {-4.4f, 0}, {0.5f, 16});
    MakeWall("RightWall", {4.4f, 0}, {0.5f, 16});

    for (int i = 0; i < 24; ++i) {
        GameObject* ball = GameObject::Create("ball" + std::to_string(i));
        ball->transform().SetPosition({Random::Range(-3.5f, 3.5f), Random::Range(0.0f, 6.0f)});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.33f);
        auto* body = ball->AddComponent<Rigidbody2D>();
        body->SetVelocity({Random::Range(-3.0f, 3.0f), 0});
    }

    GameObject* ring = GameObject::Create("Ring");
    ring->transform().SetPosition({0, 3});
    ring->AddComponent<DemoSpinner>();
    for (int i = 0; i < 6; ++i) {
        GameObject* arm = GameObject::Create("RingArm" + std::to_string(i), &ring->transform());
        arm->transform().SetLocalPosition({1.5f, 0});
        arm->transform().RotateAround({0, 3}, 60.0f * i);
        arm->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.2f});
    }
}

}  // namespace

void RegisterDemoScene() { Engine::Get().RegisterScene("demo", BuildDemo); }

}  // namespace scenes
