// The gallery scene, drawn headless: it shows something rich, every picture it names exists,
// it covers the art library, and nothing is laid out off the screen.
#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/ui.h"
#include "scenes/art/art_library.h"
#include "scenes/background.h"
#include "scenes/gallery_scene.h"
#include "support/engine_fixture.h"

#include <set>
#include <string>

namespace ark::test {
namespace {

class GalleryTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scenes::RegisterGalleryScene();
        // Each frame is drawn, as the game binary does.
        engine().renderHook = [] { Display::Render(); };
    }
    void TearDown() override {
        engine().renderHook = nullptr;
        // Objects first: labels free their textures on the device that is still open.
        EngineFixture::TearDown();
        Display::Close();
    }
    /// Opens a headless display of that size and runs the gallery for `frames` frames.
    void Show(int width, int height, int frames) {
        Display::Close();
        Screen::SetSize(width, height);
        DisplayOptions options;
        options.headless = true;
        options.audio = false;
        options.width = width;
        options.height = height;
        ASSERT_TRUE(Display::Open(options));
        Display::SetDrawHeadless(true);
        ASSERT_TRUE(Load("gallery"));
        Frames(frames);
    }

    /// Every picture name the page draws with, by any renderer or UI image.
    static std::set<std::string> DrawnNames() {
        std::set<std::string> names;
        for (auto* s : FindObjectsOfType<SpriteRenderer>()) names.insert(s->sprite());
        for (auto* p : FindObjectsOfType<ParticleSystem>()) names.insert(p->sprite());
        for (auto* l : FindObjectsOfType<LineRenderer>()) names.insert(l->texture());
        for (auto* i : FindObjectsOfType<UiImage>())
            if (!i->sprite.empty()) names.insert(i->sprite);
        return names;
    }
};

TEST_F(GalleryTest, DrawsARichFrame) {
    Show(540, 960, 30);
    const Image frame = Display::Capture();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // Colours cut to 5 bits a channel: a blank or single-card frame has a few dozen, the page
    // with its balls, gradients and lettering has thousands.
    std::set<uint32_t> colours;
    for (uint32_t p : frame.pixels)
        colours.insert((PixelR(p) >> 3) | ((PixelG(p) >> 3) << 5) | ((PixelB(p) >> 3) << 10));
    EXPECT_GT(colours.size(), 3000u);
}

TEST_F(GalleryTest, ShowsEveryPictureOfTheLibraryByItsRegisteredName) {
    Show(540, 960, 1);
    const std::set<std::string> drawn = DrawnNames();
    for (const std::string& name : drawn)
        EXPECT_TRUE(Textures::Has(name)) << "the page draws an unknown picture '" << name << "'";
    // Left out on purpose: the plain particle dot, the backdrops of the second and the later
    // chapters, and the aim dot, which the aim line draws through a spaced copy.
    const std::set<std::string> leftOut = {"fx_particle", "bg_2", "bg_4",
                                           "bg_5",        "bg_6", "ui_aim_dot"};
    for (const std::string& name : ark_art::Names()) {
        if (!leftOut.count(name)) {
            EXPECT_TRUE(drawn.count(name)) << name << " is not on the page";
        }
    }
}

TEST_F(GalleryTest, KeepsEverythingOnTheScreen) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{540, 960}, Case{1080, 1920}}) {
        Engine::Get().Reset();
        Show(c.width, c.height, 2);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const float w = float(c.width), h = float(c.height), slack = 1;
        for (auto* rect : FindObjectsOfType<RectTransform>()) {
            const Rect r = rect->screenRect();
            EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.width <= w + slack &&
                        r.y + r.height <= h + slack)
                << size << ": " << rect->gameObject().name() << " reaches off the screen";
        }
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        for (auto* sprite : FindObjectsOfType<SpriteRenderer>()) {
            if (sprite->GetComponent<Background>()) continue;  // covers the view by design
            const Vector3 at = sprite->transform().position();
            const Vector2 half = sprite->size() * 0.5f;
            const Vector3 lo = camera->WorldToScreenPoint({at.x - half.x, at.y - half.y, 0});
            const Vector3 hi = camera->WorldToScreenPoint({at.x + half.x, at.y + half.y, 0});
            EXPECT_TRUE(lo.x >= -slack && lo.y >= -slack && hi.x <= w + slack && hi.y <= h + slack)
                << size << ": " << sprite->gameObject().name() << " reaches off the screen";
        }
    }
}

}  // namespace
}  // namespace ark::test
