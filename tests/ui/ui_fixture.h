#pragma once
// Builds small user interfaces for the UI tests: canvases, elements placed by anchor, images,
// buttons, and pointer presses in screen pixels (origin bottom left).
#include "platform/display.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

#include <string>

namespace ark::test {

class UiFixture : public EngineFixture {
  protected:
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }
    /// An element with anchors and pivot at `anchor`, `position` from it, `size` canvas units.
    static GameObject* MakeElement(GameObject* parent, const std::string& name, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
        GameObject* o = GameObject::Create(name, &parent->transform());
        o->AddComponent<RectTransform>()->Place(anchor, position, size);
        return o;
    }
    static UiImage* MakeImage(GameObject* parent, const std::string& name, Vector2 anchor,
                              Vector2 position, Vector2 size, Color color = Color::White()) {
        UiImage* image = MakeElement(parent, name, anchor, position, size)->AddComponent<UiImage>();
        image->color = color;
        return image;
    }
    static Vector2 CentreOf(const GameObject* o) {
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void Press(Vector2 screen) {
        Input::FeedPointer(screen, true);
        Frames(1);
    }
    void Release(Vector2 screen) {
        Input::FeedPointer(screen, false);
        Frames(1);
    }
    void MoveTo(Vector2 screen) {
        Input::FeedPointerMove(screen);
        Frames(1);
    }
};

/// Draws into the headless display so tests can read the pixels back.
class UiPixelFixture : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        OpenDisplay(540, 960);
    }
    void TearDown() override {
        // Objects first: labels free their textures on the device that is still open.
        UiFixture::TearDown();
        Display::Close();
    }
    void OpenDisplay(int width, int height) {
        Display::Close();
        DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = width;
        options.height = height;
        ASSERT_TRUE(Display::Open(options));
        Display::SetDrawHeadless(true);
    }
    /// Runs a frame (so widgets update) and draws it.
    void Draw() {
        Frames(1);
        Display::Render();
    }
    /// A pixel at a screen point given with the origin at the bottom left.
    static Color PixelAt(Vector2 screen) {
        return Display::ReadPixel(int(screen.x), Display::height() - 1 - int(screen.y));
    }
    static bool Lit(Color c) { return c.r + c.g + c.b > 0.15f; }
    /// How many lit pixels a screen rect (origin bottom left) holds.
    static int CountLit(Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (Lit(PixelAt({x + 0.5f, y + 0.5f}))) ++n;
        return n;
    }
};

}  // namespace ark::test
