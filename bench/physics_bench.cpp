// Costs of the physics world at the size of a full bubble grid.
#include "platform/engine.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ark;

constexpr int kColumns = 40, kRows = 20;  // 800 cells
constexpr float kPitch = 0.6f;

/// A grid object with 800 box cells under it, like the game's bubble grid.
GameObject* MakeGrid() {
    GameObject* grid = GameObject::Create("grid");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            GameObject* cell = GameObject::Create("cell", &grid->transform());
            cell->transform().SetLocalPosition({c * kPitch, r * kPitch});
            cell->AddComponent<BoxCollider2D>()->SetSize({0.55f, 0.55f});
        }
    return grid;
}

/// A shot ball crossing the grid back and forth.
Rigidbody2D* MakeShot() {
    GameObject* ball = GameObject::Create("shot");
    ball->transform().SetPosition({0, kRows * kPitch * 0.5f});
    auto* collider = ball->AddComponent<CircleCollider2D>();
    collider->SetRadius(0.3f);
    collider->SetIsTrigger(true);
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({18, 3});
    return rb;
}

void KeepInside(Rigidbody2D* rb) {
    const Vector2 p = rb->position(), v = rb->velocity();
    const float w = kColumns * kPitch, h = kRows * kPitch;
    if ((p.x > w && v.x > 0) || (p.x < 0 && v.x < 0)) rb->SetVelocity({-v.x, v.y});
    if ((p.y > h && v.y > 0) || (p.y < 0 && v.y < 0)) rb->SetVelocity({v.x, -v.y});
}

/// 100 neighbour searches spread over the grid, as a match or drop check makes them.
size_t HundredQueries(int frame) {
    size_t found = 0;
    for (int i = 0; i < 100; ++i) {
        const int cell = (i * 37 + frame * 11) % (kColumns * kRows);
        const Vector2 at{(cell % kColumns) * kPitch, (cell / kColumns) * kPitch};
        found += Physics2D::OverlapCircleAll(at, 0.35f).size();
    }
    return found;
}

// One frame (exactly one physics step) plus 100 circle-overlap queries, 800 static boxes and
// one moving circle.
void BM_StepAnd100OverlapsWith800StaticBoxes(benchmark::State& state) {
    Engine::Get().Reset();
    MakeGrid();
    Rigidbody2D* shot = MakeShot();
    Engine::Get().Step();
    int frame = 0;
    for (auto _ : state) {
        KeepInside(shot);
        Engine::Get().Step();
        benchmark::DoNotOptimize(HundredQueries(++frame));
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_StepAnd100OverlapsWith800StaticBoxes)->Unit(benchmark::kMicrosecond);

// The same while the grid scrolls every frame, so every static box moves.
void BM_StepAnd100OverlapsWhileTheGridScrolls(benchmark::State& state) {
    Engine::Get().Reset();
    GameObject* grid = MakeGrid();
    Rigidbody2D* shot = MakeShot();
    Engine::Get().Step();
    int frame = 0;
    for (auto _ : state) {
        KeepInside(shot);
        grid->transform().SetPosition({0, (frame % 120) * -0.01f});
        Engine::Get().Step();
        benchmark::DoNotOptimize(HundredQueries(++frame));
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_StepAnd100OverlapsWhileTheGridScrolls)->Unit(benchmark::kMicrosecond);

}  // namespace
