#pragma once
// Runs the engine headless inside a test: a clean engine per test, frames on the fixed clock,
// scripted pointer input in world or screen coordinates, and object queries.
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>

namespace ark::test {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Reset();
        Random::InitState(12345);
        Screen::SetSize(540, 960);
    }
    void TearDown() override { Engine::Get().Reset(); }

    Engine& engine() { return Engine::Get(); }
    void Frames(int n = 1) { Engine::Get().RunFrames(n); }

    /// Loads a registered scene now, as the game does at start-up.
    bool Load(const std::string& scene) { return Engine::Get().LoadSceneImmediately(scene); }

    /// Presses at a world point (through the main camera), holds for `holdFrames`, releases.
    void TapWorld(Vector2 world, int holdFrames = 3) {
        const Vector2 screen = ToScreen(world);
        Input::FeedPointer(screen, true);
        Frames(holdFrames);
        Input::FeedPointer(screen, false);
        Frames(1);
    }
    static Vector2 ToScreen(Vector2 world) {
        Camera* cam = Camera::main();
        return cam ? Vector2(cam->WorldToScreenPoint(world)) : world;
    }
    static GameObject* Find(const std::string& name) { return GameObject::Find(name); }
};

}  // namespace ark::test
