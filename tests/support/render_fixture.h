#pragma once
// Draws the world into a headless display so tests can check rendered pixels: a clean engine,
// an off-screen target, a main camera, and pixel reads in world or screen coordinates.
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ark::test {

class RenderFixture : public EngineFixture {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    static constexpr float kOrthoSize = 5;  // 48 pixels per world unit
    static constexpr Color kBackground{0, 0, 0, 1};

    void SetUp() override {
        EngineFixture::SetUp();
        SortingLayer::ResetLayers();
        DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(Display::Open(options));
        Display::SetDrawHeadless(true);
        camera_ = GameObject::Create("Main Camera");
        camera_->SetTag("MainCamera");
        Camera* cam = camera_->AddComponent<Camera>();
        cam->SetOrthographicSize(kOrthoSize);
        cam->backgroundColor = kBackground;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SortingLayer::ResetLayers();
        Display::Close();
    }

    /// Draws the current state of the scene (no frame is stepped).
    static void Render() { Display::Render(); }

    /// The drawn colour under a world point.
    static Color PixelAtWorld(Vector2 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Display::ReadPixel(int(std::floor(s.x)), int(std::floor(Display::height() - s.y)));
    }
    static bool Near(Color a, Color b, float tolerance = 0.04f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }
    static bool IsBackground(Color c) { return Near(c, kBackground); }
    static std::string Describe(Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
               ")";
    }

    /// An opaque square texture of one colour, registered under `name`.
    static void SolidTexture(const std::string& name, Color c, int size = 16) {
        Textures::Register(
            name, Image(size, size,
                        PackRgba(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255)));
    }
    /// A sprite of `worldSize` units at `position`.
    static SpriteRenderer* MakeSprite(const std::string& name, const std::string& texture,
                                      Vector2 position, Vector2 worldSize = {1, 1},
                                      Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(position);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->SetSprite(texture);
        sprite->SetSize(worldSize);
        return sprite;
    }

    GameObject* camera_ = nullptr;
};

}  // namespace ark::test
