// Window events reach the game as the engine's input and app-state calls. A window on SDL's
// dummy video driver gets injected events, so the real event path runs without a screen.
#include "platform/display.h"
#include "platform/input.h"
#include "support/engine_fixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ark::test {
namespace {

/// Records the app-state calls it gets.
class AppStateProbe final : public Component {
  public:
    std::vector<bool> focus, pause;
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    void OnApplicationPause(bool paused) override { pause.push_back(paused); }
};

class DisplayEventsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        DisplayOptions options;
        options.audio = false;
        options.width = 200;
        options.height = 400;
        ASSERT_TRUE(Display::Open(options));
        ASSERT_FALSE(Display::IsHeadless());
        probe_ = GameObject::Create("probe")->AddComponent<AppStateProbe>();
        Frames(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Display::Close();
    }
    /// Pumps the window's events and runs the frame that reads them.
    bool Pump() {
        const bool open = Display::PumpEvents();
        Frames(1);
        return open;
    }
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    static void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    AppStateProbe* probe_ = nullptr;
};

TEST_F(DisplayEventsTest, MouseIsThePointerWithTheOriginAtTheBottomLeft) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    ASSERT_TRUE(Pump());
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 300, 0));

    PushMouse(SDL_MOUSEMOTION, 60, 390);
    Pump();
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vector3(60, 10, 0));

    PushMouse(SDL_MOUSEBUTTONUP, 60, 390);
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(DisplayEventsTest, FirstFingerIsThePointerAndOtherFingersAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger while the first is down
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_NEAR(Input::mousePosition().x, 100, 1);
    EXPECT_NEAR(Input::mousePosition().y, 300, 1);

    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Pump();
    EXPECT_TRUE(Input::GetMouseButton());  // lifting the other finger changes nothing

    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_NEAR(Input::mousePosition().x, 50, 1);
    EXPECT_NEAR(Input::mousePosition().y, 200, 1);
}

TEST_F(DisplayEventsTest, KeysMapToTheEngineKeyCodes) {
    const struct {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                 {SDLK_SPACE, KeyCode::Space},   {SDLK_RETURN, KeyCode::Return},
                 {SDLK_w, KeyCode::W},           {SDLK_l, KeyCode::L},
                 {SDLK_d, KeyCode::D},           {SDLK_m, KeyCode::M},
                 {SDLK_F1, KeyCode::F1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        PushKey(SDL_KEYDOWN, c.sdl);
        Pump();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        PushKey(SDL_KEYUP, c.sdl);
        Pump();
        EXPECT_FALSE(Input::GetKey(c.key));
    }
}

TEST_F(DisplayEventsTest, FocusAndBackgroundReachTheComponents) {
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    Pump();
    EXPECT_EQ(probe_->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(probe_->pause, (std::vector<bool>{true, false}));
}

TEST_F(DisplayEventsTest, LetterboxedWindowMapsThePointerIntoTheView) {
    // The display's window is the only one; make it square, so the 200 x 400 view sits in
    // the middle with 100-pixel bars on each side.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 400, 400);
    Pump();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 150;  // 50 pixels into the view
    e.button.y = 100;
    SDL_PushEvent(&e);
    Pump();
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 300, 0));
    EXPECT_EQ(Screen::width(), 200);  // the screen stays the logical size
    EXPECT_EQ(Screen::height(), 400);

    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    PushFinger(SDL_FINGERDOWN, 3, 0.375f, 0.25f);  // window (150, 100)
    Pump();
    Pump();
    EXPECT_NEAR(Input::mousePosition().x, 50, 1);
    EXPECT_NEAR(Input::mousePosition().y, 300, 1);
}

TEST_F(DisplayEventsTest, ClosingTheWindowEndsThePump) {
    EXPECT_TRUE(Pump());
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Pump());
}

TEST_F(DisplayEventsTest, WindowFramesCanBeCapturedAtTheLogicalSize) {
    Display::SetDrawHeadless(true);
    Display::Render();
    const Image frame = Display::Capture();
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 400);
    Display::Present();
}

// Opening a window quiets X's compose table only while SDL starts: the environment the game's
// children (a browser, the reminder timer) inherit is the player's.
TEST_F(DisplayEventsTest, OpeningAWindowLeavesTheComposeTableAsItWas) {
    for (const char* before : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        SCOPED_TRACE(before ? before : "unset");
        Display::Close();
        if (before)
            setenv("XCOMPOSEFILE", before, 1);
        else
            unsetenv("XCOMPOSEFILE");
        DisplayOptions options;
        options.audio = false;
        ASSERT_TRUE(Display::Open(options));
        const char* after = std::getenv("XCOMPOSEFILE");
        if (before)
            EXPECT_STREQ(after, before);
        else
            EXPECT_EQ(after, nullptr);
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace ark::test
