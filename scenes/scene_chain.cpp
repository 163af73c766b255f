/*
 * Builds the splash and preload scenes and the fade cover, and registers the two scenes with the
 * engine under their names. Each scene builder makes a camera and a canvas, then hands its
 * pictures to a driver component that plays the sequence. FadeScreen::lastOpacity is shared state:
 * both builders set it before they call BuildFadeScreen, because the new cover takes up that
 * value.
 */
#include "scenes/scene_chain.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_canvas_group.h"
#include "scenes/art/art_library.h"
#include "scenes/map_art.h"
#include "scenes/ui_kit.h"
#include "screens/fade_screen.h"
#include "screens/preload.h"
#include "screens/splash_qor.h"

#include <filesystem>
#include <string>

namespace scenes {
namespace {

using namespace ui;

constexpr ark::Color kSplashBack{0.06f, 0.09f, 0.2f, 1};
/// The preload backdrop starts at the splash's night blue and turns to the map's sky.
constexpr ark::Color kPreloadEnd{0.42f, 0.72f, 0.95f, 1};

ark::GameObject* MakeCamera(ark::Color background) {
    ark::GameObject* cameraObject = ark::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<ark::Camera>();
    camera->SetOrthographicSize(7.8f);
    camera->backgroundColor = background;
    return cameraObject;
}

ark::GameObject* MakeCanvas(const char* name, int order) {
    ark::GameObject* canvasObject = ark::GameObject::Create(name);
    canvasObject->AddComponent<ark::Canvas>()->SetSortingOrder(order);
    return canvasObject;
}

// The art is registered before anything is drawn, because the pictures here are looked up by name.
void BuildSplash() {
    RegisterMapArt();
    MakeCamera(kSplashBack);
    ark::GameObject* canvas = MakeCanvas("CanvasSplash", 0);
    Picture(FullScreen(canvas, "Back"), "", false, kSplashBack);
    ark::GameObject* logo = Centred(canvas, "Logo", {0.5f, 0.5f}, {0, 120}, {760, 760});
    Picture(logo, "map_logo", false);
    Label(Centred(canvas, "Title", {0.5f, 0.5f}, {0, -360}, {1000, 160}), "Bubble Ark", 120,
          ark::TextAnchor::MiddleCenter, ark::Color{1, 0.93f, 0.62f, 1})
        ->outline = true;
    ark::GameObject* shine = Centred(canvas, "Shine", {0.5f, 0.5f}, {180, 330}, {220, 220});
    Picture(shine, "fx_star", false, ark::Color{1, 1, 1, 0.9f});

    // The splash drives its scene's cover itself, which starts opaque.
    FadeScreen::lastOpacity = 1;
    ark::GameObject* cover = BuildFadeScreen();
    // The opacity group sits on the child named "Fade", not on the canvas returned, so this
    // look-up depends on the name BuildFadeScreen gives that child; rename both together.
    auto* group = cover->transform().Find("Fade")->gameObject().GetComponent<ark::CanvasGroup>();
    group->alpha = 1;

    auto* splash = canvas->AddComponent<SplashQor>();
    splash->nextScene = kPreloadScene;
    splash->fadeScreen = group;
    splash->shineObject = shine;
    splash->fadeTime = kSplashFadeTime;
    splash->shineTime = kSplashShineTime;
    splash->waitTime = kSplashWaitTime;
}

void BuildPreload() {
    MakeCamera(kSplashBack);
    ark::GameObject* canvas = MakeCanvas("CanvasPreload", 0);
    ark::UiImage* back = Picture(FullScreen(canvas, "Background"), "", false, kSplashBack);
    Label(Centred(canvas, "Loading", {0.5f, 0.5f}, {0, 0}, {900, 140}), "Loading...", 72,
          ark::TextAnchor::MiddleCenter, ark::Color{1, 1, 1, 0.9f});
    auto* preload = canvas->AddComponent<Preload>();
    preload->background = back;
    preload->endColor = kPreloadEnd;
    // The preload shows itself at once and hands over uncovered: its backdrop ends in the
    // map's sky, so the map follows without a dark second.
    FadeScreen::lastOpacity = 0;
    BuildFadeScreen();
}

}  // namespace

ark::GameObject* BuildFadeScreen() {
    ark::GameObject* canvas = MakeCanvas("CanvasFade", 1000);
    ark::GameObject* cover = FullScreen(canvas, "Fade");
    // The cover catches the pointer while it shows, so no tap reaches a scene being changed.
    Picture(cover, "", true, ark::Color{0, 0, 0, 1});
    // The group belongs to the cover, while the FadeScreen sits on the canvas and reaches the
    // group through canvasGroup.
    auto* group = cover->AddComponent<ark::CanvasGroup>();
    auto* fade = canvas->AddComponent<FadeScreen>();
    fade->canvasGroup = group;
    return canvas;
}

int ShippedLevelCount() {
    int count = 0;
    std::error_code error;
    while (std::filesystem::exists(
        ark::paths::AssetsDir() / "Levels" / (std::to_string(count + 1) + ".txt"), error))
        ++count;
    return count;
}

// A scene is registered if its name is still free, so repeated calls change nothing and an earlier
// registration under the same name stays.
void RegisterSceneChain() {
    ark::Engine& engine = ark::Engine::Get();
    if (!engine.HasScene(kSplashScene)) engine.RegisterScene(kSplashScene, BuildSplash);
    if (!engine.HasScene(kPreloadScene)) engine.RegisterScene(kPreloadScene, BuildPreload);
}

}  // namespace scenes
