// The sprite and particle drawing alone on the software renderer at 540 x 960: 800 ball sprites
// spread over the view and a 100-particle burst on top, without backdrop, interface or text
// (the real scene drawn is BM_GameSceneDrawSoftware).
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ark;

void BuildBusyBoard() {
    Engine::Get().Reset();
    Random::InitState(42);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->SetOrthographicSize(8);  // 60 pixels per unit

    const Color palette[] = {{1, 0.3f, 0.3f, 1},
                             {0.3f, 0.8f, 1, 1},
                             {1, 0.9f, 0.3f, 1},
                             {0.5f, 1, 0.4f, 1},
                             {0.8f, 0.4f, 1, 1}};
    // Balls of 0.6 units (36 pixels) over the whole 9 x 16 unit view.
    for (int i = 0; i < 800; ++i) {
        GameObject* ball = GameObject::Create("ball");
        ball->transform().SetPosition({Random::Range(-4.2f, 4.2f), Random::Range(-7.7f, 7.7f)});
        auto* sprite = ball->AddComponent<SpriteRenderer>();
        sprite->SetSprite(Textures::kCircle);
        sprite->SetSize({0.6f, 0.6f});
        sprite->color = palette[i % 5];
        sprite->SetSortingLayerName("Balls");
    }
    GameObject* effect = GameObject::Create("effect");
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSize = {0.1f, 0.3f};
    particles->startSpeed = {1, 4};
    particles->startLifetime = 100.0f;
    particles->startColor = {1, 1, 0.6f, 1};
    particles->SetSortingLayerName("Effects");
    particles->SetRandomSeed(3);
    particles->Emit(100);
    particles->Simulate(0.5f);
}

void BM_DrawSpritesAndParticlesOnly(benchmark::State& state) {
    DisplayOptions options;
    options.headless = true;
    options.audio = false;
    Display::Open(options);
    Display::SetDrawHeadless(true);
    BuildBusyBoard();
    Display::Render();  // uploads the textures outside the timed loop
    for (auto _ : state) {
        Display::Invalidate();  // the same frame each time: make it draw in full
        Display::Render();
        benchmark::ClobberMemory();
    }
    Engine::Get().Reset();
    Display::Close();
}
BENCHMARK(BM_DrawSpritesAndParticlesOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
