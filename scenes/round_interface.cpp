#include "scenes/round_interface.h"

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "scenes/art/art_library.h"
#include "scenes/economy_ui.h"
#include "scenes/effect_templates.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"
#include "screens/counter.h"
#include "screens/custom_outline.h"
#include "screens/menu_manager.h"
#include "screens/progress_bar_script.h"
#include "screens/round_panels.h"

#include <string>

namespace scenes {
namespace {

using namespace ui;

// Canvas units of the 1080 x 1920 reference screen.
constexpr float kBarFont = 56;
constexpr float kCaptionFont = 30;
constexpr ark::Color kBarBack{0.08f, 0.1f, 0.2f, 0.9f};
constexpr ark::Color kBarFill{1.0f, 0.78f, 0.2f, 1};
/// The aiming hint: the levels that show it at their start, and for how long.
constexpr int kHintLevels = 3;
constexpr float kHintTime = 3;

/// A banner in the middle of the screen, hidden until a sequence shows it.
ark::GameObject* Banner(ark::GameObject* canvas, const char* name, const char* text) {
    ark::GameObject* banner = Centred(canvas, name, {0.5f, 0.5f}, {0, 200}, {900, 240});
    Panel(banner);
    Label(FullScreen(banner, "Text"), text, 96);
    banner->SetActive(false);
    return banner;
}

/// The score bar's counters and the star bar with its marks and star pictures.
void FillScoreBar(ark::GameObject* bar, mainscript* round) {
    Label(Element(bar, "Target", {0, 0.5f}, {170, 0}, {200, 100}), "", kBarFont,
          ark::TextAnchor::MiddleLeft)
        ->gameObject()
        .AddComponent<Counter>();
    Label(Element(bar, "ScoreCaption", {1, 0.5f}, {-30, 38}, {280, 40}), "SCORE", kCaptionFont,
          ark::TextAnchor::MiddleRight, kCaptionColor);
    Label(Element(bar, "Score", {1, 0.5f}, {-30, -18}, {280, 80}), "0", kBarFont,
          ark::TextAnchor::MiddleRight)
        ->gameObject()
        .AddComponent<Counter>();

    ark::GameObject* starBar = Centred(bar, "StarBar", {0.5f, 0.5f}, {10, -12}, {420, 34});
    Picture(FullScreen(starBar, "Background"), "", false, kBarBack);
    ark::GameObject* fill = FullScreen(starBar, "Fill");
    Picture(fill, "", false, kBarFill);
    auto* slider = starBar->AddComponent<ark::Slider>();
    slider->interactable = false;
    slider->transition = ark::Selectable::Transition::None;
    slider->fillRect = fill->GetComponent<ark::RectTransform>();
    // A full bar is the value the bar has when the scene starts.
    slider->SetValueWithoutNotify(1);
    starBar->AddComponent<ProgressBarScript>()->slider = slider;

    const char* marks[3] = {ProgressBarScript::kStar1Name, ProgressBarScript::kStar2Name, "Star3"};
    for (int i = 0; i < 3; ++i) {
        // The third mark ends the bar; the first two are placed at their thresholds.
        ark::GameObject* mark =
            Centred(starBar, marks[i], {i == 2 ? 1.0f : 0.5f, 0.5f}, {0, 4}, {64, 64});
        Picture(mark, "ui_star_empty", false);
        ark::GameObject* full = FullScreen(mark, "StarFull" + std::to_string(i + 1));
        Picture(full, "ui_star_full", false);
        full->SetActive(false);
        if (round) round->starsObject[static_cast<size_t>(i)] = full;
    }
}

void BuildMovesBox(ark::GameObject* canvas) {
    // Above the pots along the bottom edge.
    ark::GameObject* box = Element(canvas, "MovesBox", {1, 0}, {-36, 150}, {240, 210});
    Panel(box);
    Label(Element(box, "MovesCaption", {0.5f, 1}, {0, -18}, {220, 50}), "MOVES", kCaptionFont + 4,
          ark::TextAnchor::MiddleCenter, kCaptionColor);
    ark::GameObject* moves = Element(box, "Moves", {0.5f, 0}, {0, 24}, {220, 120});
    Label(moves, "", 96);
    moves->AddComponent<Counter>();
    // Few moves left: a dark rim and a heartbeat.
    auto* outline = moves->AddComponent<CustomOutline>();
    outline->m_size = 4;
    outline->effectColor = ark::Color{0.25f, 0, 0, 0.9f};
    outline->SetEnabled(false);
    auto* beat = moves->AddComponent<ark::Animation>();
    ark::AnimationClip pulse("MovesPulse");
    pulse.Scale({{0, {1, 1, 1}}, {0.15f, {1.25f, 1.25f, 1}}, {0.4f, {1, 1, 1}}});
    beat->AddClip(std::move(pulse));
    beat->defaultClip = "MovesPulse";
}

RoundPanels* BuildPanels(ark::GameObject* canvas) {
    Banner(canvas, GameEvent::kLevelClearedName, "Level cleared!");
    Banner(canvas, GameEvent::kOutOfMovesName, "Out of moves!");

    ark::GameObject* start = FullScreen(canvas, "PrePlayBanner");
    Picture(start, "", true, kDim);  // catches the tap that ends it, so that tap never shoots
    ark::GameObject* startPanel = Centred(start, "Panel", {0.5f, 0.5f}, {0, 120}, {820, 300});
    Panel(startPanel);
    ark::Text* startText = Label(FullScreen(startPanel, "Text"), "", 120);
    start->SetActive(false);

    auto* panels = canvas->AddComponent<RoundPanels>();
    panels->banner = start;
    panels->bannerText = startText;
    return panels;
}

/// A short burst of particles that removes its object when the last one is gone.
ark::GameObject* Burst(const char* name, const char* sprite, ark::Color from, ark::Color to,
                       int count, ark::ParticleRange speed, ark::ParticleRange size) {
    ark::GameObject* root = ark::GameObject::Create(name);
    auto* particles = root->AddComponent<ark::ParticleSystem>();
    particles->SetSprite(sprite);
    particles->bursts = {{0, count}};
    particles->duration = 0.1f;
    particles->startLifetime = {0.3f, 0.5f};
    particles->startSpeed = speed;
    particles->startSize = size;
    particles->startColor = from;
    particles->endColor = to;
    particles->endSizeScale = 0.4f;
    particles->emitRadius = 0.15f;
    particles->stopAction = ark::ParticleStopAction::Destroy;
    particles->SetSortingLayerName("Balls");
    particles->SetSortingOrder(80);
    return root;
}

ark::GameObject* BuildPopupScore() {
    ark::GameObject* root = ark::GameObject::Create("PopupScore");
    auto* rect = root->AddComponent<ark::RectTransform>();
    rect->SetSizeDelta({240, 90});
    ark::GameObject* text = ark::GameObject::Create("Text", &root->transform());
    text->AddComponent<ark::RectTransform>()->StretchToParent();
    // The label takes the ball's colour; a dark rim keeps it readable over any ball.
    Label(text, "", 56)->outline = true;
    return root;
}

}  // namespace

void RegisterRoundTemplates() {
    RegisterEffectTemplates();
    ark::Engine& engine = ark::Engine::Get();
    const auto add = [&engine](const char* path, ark::Engine::TemplateBuilder builder) {
        if (!engine.HasTemplate(path)) engine.RegisterTemplate(path, std::move(builder));
    };
    add("Particles/BubbleExplosion", [] {
        return Burst("BubbleExplosion", "fx_particle", ark::Color{1, 1, 1, 0.95f},
                     ark::Color{1, 1, 1, 0}, 14, {1.5f, 3.2f}, {0.1f, 0.2f});
    });
    add("Particles/Rainbow", [] {
        // Sparkles that keep rising from a rainbow ball while it waits to be shot.
        ark::GameObject* root =
            Burst("Rainbow", "fx_spark", ark::Color{1, 0.95f, 0.6f, 0.9f},
                  ark::Color{0.6f, 0.4f, 1, 0}, 0, {0.3f, 0.8f}, {0.08f, 0.16f});
        auto* particles = root->GetComponent<ark::ParticleSystem>();
        particles->bursts.clear();
        particles->looping = true;
        particles->duration = 1;
        particles->rateOverTime = 10;
        particles->stopAction = ark::ParticleStopAction::None;
        particles->simulationSpace = ark::ParticleSimulationSpace::Local;
        return root;
    });
    add(mainscript::kPopupScoreTemplate, BuildPopupScore);
}

void BuildRoundInterface(mainscript* round) {
    RegisterRoundTemplates();
    if (ark::GameObject* bar = ark::GameObject::Find("ScoreBar")) FillScoreBar(bar, round);

    ark::GameObject* canvasObject = ark::GameObject::Create(GameEvent::kCanvasName);
    auto* canvas = canvasObject->AddComponent<ark::Canvas>();
    canvas->SetSortingOrder(20);
    BuildMovesBox(canvasObject);
    // The aiming hint the round controller shows at the start of the first levels.
    ark::GameObject* hint = Centred(canvasObject, "Arrows", {0.5f, 0}, {0, 560}, {820, 110});
    Panel(hint);
    Label(FullScreen(hint, "Text"), "Hold to aim, release to shoot", 48);
    hint->SetActive(false);
    BuildPanels(canvasObject);
    const int firstMenu = canvasObject->transform().childCount();
    BuildRoundMenus(canvasObject);
    if (round) {
        economy_ui::BuildBoosterBar(canvasObject, nullptr);
        economy_ui::BuildBoostButtons(canvasObject, canvasObject, {1, 0}, {-370, 85}, {135, 0});
        // The switchboard's Awake waits for the end of the scene's set-up: found by name.
        ark::GameObject* switchboard = ark::GameObject::Find("MenuManager");
        economy_ui::BuildRoundCoinOffers(
            canvasObject, switchboard ? switchboard->GetComponent<MenuManager>() : nullptr);
    }
    // The round's own buttons lie under every panel: pressed through a pause or a failed menu
    // they would spend a booster on a round that is not being played.
    int at = firstMenu;
    for (const char* name : {"PauseButton", "BoostGroup", "Boost0", "Boost1", "Boost2"})
        if (ark::Transform* control = canvasObject->transform().Find(name))
            control->SetSiblingIndex(at++);
    if (round) {
        round->popupScore = mainscript::kPopupScoreTemplate;
        round->arrows = hint;
        round->hintLevels = kHintLevels;
        round->hintTime = kHintTime;
    }
}

}  // namespace scenes
