/*
 * Builds the menu panels of the round and of the map as trees of game objects that start hidden.
 * MakePanel lays out the frame the full menus share; the builders add their labels, counters and
 * buttons, and OnClick and Bind lead most presses to the AnimationManager on the panel's root.
 * BuildRoundMenus and BuildMapMenus are the entries: they create the panels in a deliberate order
 * and then hand the roots to a MenuManager. Handlers that act on a panel keep handles and test the
 * manager when pressed, because a press can come long after the building is done.
 */
#include "scenes/menu_panels.h"

#include "items/level_editor_base.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "progress/init_script.h"
#include "progress/lifes_add_counter.h"
#include "progress/rewarded_ad_controller.h"
#include "round/game_event.h"
#include "scenes/tutorial_pictures.h"
#include "scenes/ui_kit.h"
#include "screens/animation_manager.h"
#include "screens/colour_symbol.h"
#include "screens/counter.h"
#include "screens/itwana.h"
#include "screens/menu_manager.h"
#include "screens/panel_parts.h"
#include "screens/round_panels.h"
#include "screens/tutorial.h"

#include <functional>
#include <string>

namespace scenes {
namespace {

using namespace ui;

constexpr float kTitleFont = 84;
constexpr float kBodyFont = 56;
// Shared by Disable and by the "Off" marker of the switches, so a change here shows in both.
constexpr ark::Color kDisabledTint{0.55f, 0.55f, 0.6f, 1};

/// A panel: a dimmed full-screen root that catches the pointer, the framed "Image" in the
/// middle with a "Title", and "Image/Buttons" for its buttons.
struct PanelParts {
    // The object the builders return: it is switched on and off as a whole and carries the manager
    // and the back key.
    ark::GameObject* root;
    ark::GameObject* image;
    ark::GameObject* buttons;
    // Sits on `root`; the panel's buttons are bound to this one and not to another panel's.
    AnimationManager* manager;
};

// Leaves the root inactive, so the builders add the rest of the content while the panel is hidden.
// The title is 80 units narrower than the panel: a width of 860 gives it 780.
PanelParts MakePanel(ark::GameObject* canvas, const char* name, const char* title,
                     ark::Vector2 size) {
    ark::GameObject* root = FullScreen(canvas, name);
    Picture(root, "", true, kDim);
    ark::GameObject* image = Centred(root, "Image", {0.5f, 0.5f}, {0, 40}, size);
    Panel(image);
    Label(Centred(image, "Title", {0.5f, 1}, {0, -100}, {size.x - 80, 120}), title, kTitleFont);
    ark::GameObject* buttons = FullScreen(image, "Buttons");
    auto* manager = root->AddComponent<AnimationManager>();
    // Keeps its default action unless a builder replaces it, as the win, failed and tutorial
    // panels do after this returns.
    root->AddComponent<BackButton>();
    root->SetActive(false);
    return {root, image, buttons, manager};
}

// The object must already carry an ark::Button, since the component is used without a test.
// MakeButton's results meet this; the clear buttons over the map's top bar add theirs just before
// the call.
void OnClick(ark::GameObject* button, std::function<void()> action) {
    button->GetComponent<ark::Button>()->onClick.Subscribe(std::move(action), button);
}

/// Binds a button to an operation of a panel's AnimationManager.
void Bind(ark::GameObject* button, AnimationManager* manager, void (AnimationManager::*op)()) {
    // Fits operations without an argument. Those that need one, such as ShowSettings or BuyLife,
    // are subscribed with a lambda of their own that follows the same pattern: keep a handle, test
    // it at the press.
    ark::Handle<AnimationManager> handle = manager;
    OnClick(button, [handle, op] {
        if (AnimationManager* m = handle.get()) (m->*op)();
    });
}

// The text starts empty and is left to the Counter. No setting is passed to that component, so the
// object name, such as "Lifes" or "Gems", is what tells one of these counters from another: check
// Counter before renaming one.
ark::Text* CounterLabel(ark::GameObject* parent, const char* name, ark::Vector2 at,
                        ark::Vector2 size, float font = kBodyFont) {
    ark::Text* text = Label(Centred(parent, name, {0.5f, 0.5f}, at, size), "", font);
    text->gameObject().AddComponent<Counter>();
    return text;
}

/// An icon with a counter beside it: the gems, the lives.
void IconCounter(ark::GameObject* parent, const char* icon, const char* counter, ark::Vector2 at) {
    // The two offsets make the parts meet without overlapping. For `at` = {0, 120} the icon is
    // centred at x = -70 and covers -120 to -20, and the number is centred at 60 and covers -20 to
    // 140.
    Picture(Centred(parent, std::string(counter) + "Icon", {0.5f, 0.5f}, at + ark::Vector2(-70, 0),
                    {100, 100}),
            icon, false);
    CounterLabel(parent, counter, at + ark::Vector2(60, 0), {160, 100}, 72);
}

/// A labelled on/off switch whose first child "Off" shows while it is off.
void Switch(ark::GameObject* parent, const char* name, const char* caption, float y,
            AnimationManager* manager, void (AnimationManager::*op)(ark::GameObject*)) {
    Label(Centred(parent, std::string(name) + "Caption", {0.5f, 0.5f}, {-170, y}, {400, 110}),
          caption, kBodyFont, ark::TextAnchor::MiddleLeft);
    ark::GameObject* button = MakeButton(parent, name, "ON", {230, y}, {240, 120});
    // The off marker must be the first child: it greys the button under its caption.
    ark::GameObject* off = FullScreen(button, "Off");
    off->transform().SetSiblingIndex(0);
    Picture(off, "ui_button", false, kDisabledTint);
    off->SetActive(false);
    button->AddComponent<AudioSettingsUI>();
    ark::Handle<AnimationManager> handle = manager;
    ark::Handle<ark::GameObject> marker = off;
    ark::Handle<ark::GameObject> self = button;
    // The operation comes first and the caption second, so the caption is refreshed after the
    // press has taken effect. The marker is passed along because the operation works on this
    // switch's own "Off" object.
    OnClick(button, [handle, op, marker, self] {
        if (AnimationManager* m = handle.get()) (m->*op)(marker.get());
        if (ark::GameObject* object = self.get()) AudioSettingsUI::ShowCaption(*object);
    });
}

// Changes input and look together: `interactable` stops the presses and the tint shows it. The
// object needs both a Button and a UiImage.
void Disable(ark::GameObject* button) {
    button->GetComponent<ark::Button>()->interactable = false;
    button->GetComponent<ark::UiImage>()->color = kDisabledTint;
}

// The settings panel has to be built before this one, because the Settings button keeps a handle
// to it and passes it to ShowSettings.
ark::GameObject* BuildPause(ark::GameObject* canvas, ark::GameObject* settings) {
    PanelParts p = MakePanel(canvas, "MenuPause", "Paused", {860, 1060});
    auto* pause = p.root->AddComponent<MenuPause>();
    Bind(MakeButton(p.buttons, "Resume", "Resume", {0, 220}, {560, 150}), p.manager,
         &AnimationManager::CloseMenu);
    ark::Handle<MenuPause> handle = pause;
    // Retry goes to MenuPause::Reload, while the retry buttons of the win, failed and game-over
    // panels call AnimationManager::RestartLevel. A change to how a level restarts has to look at
    // both paths.
    OnClick(MakeButton(p.buttons, "Retry", "Retry", {0, 40}, {560, 150}), [handle] {
        if (MenuPause* menu = handle.get()) menu->Reload();
    });
    ark::Handle<AnimationManager> manager = p.manager;
    ark::Handle<ark::GameObject> settingsPanel = settings;
    OnClick(MakeButton(p.buttons, "Settings", "Settings", {0, -140}, {560, 150}),
            [manager, settingsPanel] {
                if (AnimationManager* m = manager.get()) m->ShowSettings(settingsPanel.get());
            });
    // Leaving a round unfinished costs the life a loss would.
    Bind(MakeButton(p.buttons, "Map", "Give up", {0, -320}, {560, 150}), p.manager,
         &AnimationManager::LoseLifeAndGoMap);
    return p.root;
}

ark::GameObject* BuildWin(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuComplete", "Level complete!", {900, 1060});
    auto* win = p.root->AddComponent<MenuComplete>();
    for (int i = 0; i < 3; ++i) {
        // Gives x = -220, 0 and 220 for the three stars; the middle one also sits 40 higher, at y
        // = 270 instead of 230.
        const float x = static_cast<float>(i - 1) * 220;
        ark::GameObject* slot = Centred(p.image, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                                        {x, 230 + (i == 1 ? 40.0f : 0.0f)}, {200, 200});
        Picture(slot, "ui_star_empty", false);
        ark::GameObject* full = FullScreen(slot, "Full");
        Picture(full, "ui_star_full", false);
        // Each star pops as it appears.
        auto* pop = full->AddComponent<itwana>();
        // From starts the star at 1.6 times its size and brings it back to normal within 0.3
        // seconds. easeOutBack overshoots its goal, so the star dips a little below full size
        // before it settles.
        pop->type = itwana::Type::Scale;
        pop->method = itwana::Method::From;
        pop->axis = itwana::Axis::XY;
        pop->x = pop->y = 1.6f;
        pop->time = 0.3f;
        pop->easeType = ark::EaseType::easeOutBack;
        pop->repeat = true;
        // Only the full picture is handed over. The empty star is on the slot beneath it, so the
        // slot still shows while the full one is hidden.
        win->stars[static_cast<size_t>(i)] = full;
    }
    Label(Centred(p.image, "ScoreCaption", {0.5f, 0.5f}, {0, 40}, {600, 60}), "SCORE", 40,
          ark::TextAnchor::MiddleCenter, kCaptionColor);
    // No Counter here, unlike the numbers on the other panels: MenuComplete gets the label itself.
    win->score = Label(Centred(p.image, "Score", {0.5f, 0.5f}, {0, -30}, {700, 100}), "", 80);
    Bind(MakeButton(p.buttons, "Next", "Next", {0, -190}, {560, 150}), p.manager,
         &AnimationManager::NextLevel);
    Bind(MakeButton(p.buttons, "Retry", "Retry", {-200, -370}), p.manager,
         &AnimationManager::RestartLevel);
    Bind(MakeButton(p.buttons, "Map", "Map", {200, -370}), p.manager, &AnimationManager::Next);
    // The back key and the Map button leave by the same call. Mind the names: Next is what these
    // two run, while the button called "Next" runs NextLevel.
    p.root->GetComponent<BackButton>()->action = [](AnimationManager& m) { m.Next(); };
    return p.root;
}

ark::GameObject* BuildFailed(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuFailed", "Out of moves", {900, 1000});
    Label(Centred(p.image, "Caption", {0.5f, 0.5f}, {0, 230}, {800, 80}), "A life is lost", 48,
          ark::TextAnchor::MiddleCenter, kCaptionColor);
    IconCounter(p.image, "ui_heart", "Lifes", {0, 120});
    // The advertisement's offer has a row of its own, so it covers none of the other buttons.
    ark::GameObject* ads = MakeButton(p.buttons, "Ads", "Watch +3", {0, -20}, {560, 150});
    // The other buttons have fixed places, so while this one is hidden its row stays blank and
    // nothing moves up.
    ads->SetActive(false);
    OnClick(ads, [] { RewardedAdController::ShowRewardedVideo(); });
    // The operation named after the advertisement belongs to Continue. The "Ads" button above does
    // not use the manager at all and calls RewardedAdController directly.
    Bind(MakeButton(p.buttons, "Continue", "Continue", {0, -185}, {560, 150}), p.manager,
         &AnimationManager::WatchAdsButtonPressed);
    Bind(MakeButton(p.buttons, "Retry", "Retry", {-200, -360}), p.manager,
         &AnimationManager::RestartLevel);
    // The life is already spent: the map is one press away; Escape shows the game-over panel.
    Bind(MakeButton(p.buttons, "Map", "Map", {200, -360}), p.manager, &AnimationManager::GoToMap);
    p.root->GetComponent<BackButton>()->action = [](AnimationManager& m) { m.ShowGameOver(); };
    return p.root;
}

ark::GameObject* BuildGameOver(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuGameOver", "Game over", {860, 800});
    IconCounter(p.image, "ui_heart", "Lifes", {0, 90});
    // Play is also bound to the gem button of the continue offer, so a change to
    // AnimationManager::Play touches both panels.
    Bind(MakeButton(p.buttons, "Map", "Map", {-200, -160}), p.manager, &AnimationManager::Play);
    Bind(MakeButton(p.buttons, "Retry", "Retry", {200, -160}), p.manager,
         &AnimationManager::RestartLevel);
    return p.root;
}

ark::GameObject* BuildContinueOffer(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "PreFailedBanner", "Continue?", {860, 900});
    CounterLabel(p.image, "FailedExtraMoves", {0, 200}, {600, 130}, 110);
    Label(Centred(p.image, "MovesCaption", {0.5f, 0.5f}, {0, 110}, {600, 60}), "MOVES", 40,
          ark::TextAnchor::MiddleCenter, kCaptionColor);
    // The button's own caption is empty because the gem at x = -70 and the price at x = 60 take
    // its place.
    ark::GameObject* play = MakeButton(p.buttons, "Play", "", {0, -50}, {480, 200});
    Picture(Centred(play, "Gem", {0.5f, 0.5f}, {-70, 0}, {100, 100}), "ui_gem", false);
    // Built by hand and not with CounterLabel, which offers neither the left alignment nor the
    // button's text colour.
    Label(Centred(play, "FailedCost", {0.5f, 0.5f}, {60, 0}, {140, 120}), "", 72,
          ark::TextAnchor::MiddleLeft, kButtonText)
        ->gameObject()
        .AddComponent<Counter>();
    Bind(play, p.manager, &AnimationManager::Play);
    Label(Centred(p.image, "GemsCaption", {0.5f, 0.5f}, {-180, -200}, {280, 80}), "You have", 44,
          ark::TextAnchor::MiddleRight, kCaptionColor);
    // Continues the line begun by "You have": that caption ends at x = -40, and the gem, centred
    // at 110 - 70 = 40 and 100 wide, begins at -10.
    IconCounter(p.image, "ui_gem", "Gems", {110, -200});
    Bind(MakeButton(p.buttons, "Close", "No thanks", {0, -340}, {430, 180}), p.manager,
         &AnimationManager::CloseMenu);
    return p.root;
}

ark::GameObject* BuildCurrencyShop(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuCurrencyShop", "Gems", {900, 1100});
    IconCounter(p.image, "ui_gem", "Gems", {0, 300});
    const char* offers[] = {"+5 gems", "+10 gems", "+25 gems"};
    for (int i = 0; i < 3; ++i) {
        // The rows are 160 apart, at y = 150, -10 and -170; the picture, the text and the button
        // of an offer share this value.
        const float y = 150 - static_cast<float>(i) * 160;
        Picture(Centred(p.image, "OfferGem" + std::to_string(i + 1), {0.5f, 0.5f}, {-290, y},
                        {100, 100}),
                "ui_gem", false);
        Label(Centred(p.image, "Offer" + std::to_string(i + 1), {0.5f, 0.5f}, {-60, y}, {340, 100}),
              offers[i], kBodyFont, ark::TextAnchor::MiddleLeft);
        // The temporary string lives until the end of the whole expression, so the pointer from
        // c_str() is valid during the MakeButton call but not after it.
        Disable(MakeButton(p.buttons, ("Watch" + std::to_string(i + 1)).c_str(), "Watch", {250, y},
                           {260, 130}));
    }
    Label(Centred(p.image, "Note", {0.5f, 0.5f}, {0, -320}, {800, 90}),
          "Gems for watching videos come soon", 40, ark::TextAnchor::MiddleCenter, kCaptionColor)
        ->wrap = true;
    Bind(MakeButton(p.buttons, "Close", "Close", {0, -440}, {400, 130}), p.manager,
         &AnimationManager::CloseMenu);
    return p.root;
}

ark::GameObject* BuildLifeShop(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuLifeShop", "Lives", {860, 900});
    IconCounter(p.image, "ui_heart", "Lifes", {0, 240});
    Label(Centred(p.image, "NextLife", {0.5f, 0.5f}, {0, 160}, {600, 50}), "NEXT LIFE", 34,
          ark::TextAnchor::MiddleCenter, kCaptionColor);
    // The countdown runs the refill timer while the shop shows it.
    Label(Centred(p.image, "TimeLeft", {0.5f, 0.5f}, {0, 105}, {400, 64}), "", 50)
        ->gameObject()
        .AddComponent<LIFESAddCounter>();
    // Again an empty caption: the word, the gem and the price are separate children, centred at x
    // = -100, 80 and 190 inside a button that reaches 264 to either side.
    ark::GameObject* refill = MakeButton(p.buttons, "Refill", "", {0, -70}, {528, 220});
    Label(Centred(refill, "Caption", {0.5f, 0.5f}, {-100, 0}, {260, 120}), "Refill", 60,
          ark::TextAnchor::MiddleCenter, kButtonText);
    Picture(Centred(refill, "Gem", {0.5f, 0.5f}, {80, 0}, {80, 80}), "ui_gem", false);
    ark::Text* price = Label(Centred(refill, "PriceRefill", {0.5f, 0.5f}, {190, 0}, {100, 120}), "",
                             60, ark::TextAnchor::MiddleLeft, kButtonText);
    price->gameObject().AddComponent<Counter>();
    ark::Handle<AnimationManager> manager = p.manager;
    ark::Handle<ark::GameObject> button = refill;
    // Not done with Bind, because BuyLife takes the pressed button as its argument.
    OnClick(refill, [manager, button] {
        if (AnimationManager* m = manager.get()) m->BuyLife(button.get());
    });
    IconCounter(p.image, "ui_gem", "Gems", {0, -210});
    Bind(MakeButton(p.buttons, "Close", "Close", {0, -340}, {400, 120}), p.manager,
         &AnimationManager::CloseMenu);
    return p.root;
}

ark::GameObject* BuildSettings(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuSettings", "Settings", {860, 860});
    // Each switch has one operation for both directions: SoundOff is also what a press calls while
    // the sound is off, and the same holds for the two below.
    Switch(p.image, "SoundOn", "Sound", 170, p.manager, &AnimationManager::SoundOff);
    Switch(p.image, "MusicOn", "Music", 20, p.manager, &AnimationManager::MusicOff);
    Switch(p.image, "SymbolsOn", "Symbols", -130, p.manager, &AnimationManager::SymbolsOff);
    Bind(MakeButton(p.buttons, "Close", "Close", {0, -300}, {400, 130}), p.manager,
         &AnimationManager::CloseMenu);
    return p.root;
}

ark::GameObject* BuildPurchased(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "MenuPurchased", "Boost ready!", {820, 800});
    auto* menu = p.root->AddComponent<PurchasedMenu>();
    // The pictures of the boost buttons. The aim boost changes the launcher's look, not the
    // aiming line, and its caption says so.
    menu->sprites = {"powerup_RAINBOW", "ui_aim_dot", "ball_GREEN"};
    // Runs in step with `sprites`: entry i of both describes the same boost, so index 1 pairs
    // "ui_aim_dot" with the aim boost's text. Insert, remove or reorder in both lists together.
    menu->strings = {"A rainbow ball is loaded", "The aim boost is on", "One more ball in view"};
    // Shown at twice its size by the confirmation.
    menu->icon = Picture(Centred(p.image, "Icon", {0.5f, 0.5f}, {0, 100}, {130, 130}), "", false);
    menu->text = Label(Centred(p.image, "Text", {0.5f, 0.5f}, {0, -90}, {740, 90}), "", 48);
    Bind(MakeButton(p.buttons, "Ok", "OK", {0, -250}), p.manager, &AnimationManager::CloseMenu);
    return p.root;
}

// Picture and text are fixed, so the panel needs no component of its own beside the manager and
// the back key from MakePanel.
ark::GameObject* BuildCongratulations(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "CongratulationsMenu", "Congratulations!", {900, 800});
    Picture(Centred(p.image, "Star", {0.5f, 0.5f}, {0, 110}, {220, 220}), "ui_star_full", false);
    Label(Centred(p.image, "Text", {0.5f, 0.5f}, {0, -60}, {800, 120}), "Every level is complete!",
          52);
    Bind(MakeButton(p.buttons, "Ok", "OK", {0, -240}), p.manager, &AnimationManager::CloseMenu);
    return p.root;
}

ark::GameObject* BuildTutorial(ark::GameObject* canvas) {
    PanelParts p = MakePanel(canvas, "Tutorial", "How to play", {940, 1160});
    auto* tutorial = p.root->AddComponent<Tutorial>();
    tutorial->picture =
        Picture(Centred(p.image, "Picture", {0.5f, 0.5f}, {0, 150}, {800, 520}), "", false);
    ark::Text* caption =
        Label(Centred(p.image, "Caption", {0.5f, 0.5f}, {0, -210}, {820, 170}), "", 50);
    caption->wrap = true;
    tutorial->label = caption;
    // Captions and pictures are matched by page number, so entry n of one list belongs to entry n
    // of the other.
    tutorial->labels = TutorialCaptions();
    tutorial->pictures = TutorialPictures();
    Bind(MakeButton(p.buttons, "Play", "Play", {0, -440}, {460, 150}), p.manager,
         &AnimationManager::PlayTutorial);
    // The back key does what the Play button does, so the tutorial ends through the same operation
    // either way.
    p.root->GetComponent<BackButton>()->action = [](AnimationManager& m) { m.PlayTutorial(); };
    // The round is not lost or paused behind it, so no swish follows it out.
    return p.root;
}

// Stopper is the component that gives the banner its behaviour; it must have a `showTime` member,
// set here to 1.5 seconds. The banner does without MakePanel and so has no dimmed backdrop, no
// AnimationManager, no back key and no buttons.
template <class Stopper>
ark::GameObject* BuildShortBanner(ark::GameObject* canvas, const char* name, const char* text) {
    ark::GameObject* root = FullScreen(canvas, name);
    ark::GameObject* image = Centred(root, "Image", {0.5f, 0.5f}, {0, 200}, {860, 240});
    Panel(image);
    Label(FullScreen(image, "Text"), text, 96);
    root->AddComponent<Stopper>()->showTime = kShortBannerTime;
    root->SetActive(false);
    return root;
}

void BuildLoading() {
    ark::GameObject* canvasObject = ark::GameObject::Create("CanvasLoading");
    // A canvas of its own with a high order, so the indicator covers the open menus as well; the
    // round's canvas uses 20.
    canvasObject->AddComponent<ark::Canvas>()->SetSortingOrder(100);
    ark::GameObject* loading = FullScreen(canvasObject, "Loading");
    Picture(loading, "", true, ark::Color{0.05f, 0.07f, 0.15f, 0.85f});
    ark::GameObject* spinner = Centred(loading, "Spinner", {0.5f, 0.5f}, {0, 80}, {180, 180});
    Picture(spinner, "ui_star_full", false);
    auto* spin = spinner->AddComponent<itwana>();
    spin->type = itwana::Type::Rotate;
    spin->method = itwana::Method::By;
    spin->axis = itwana::Axis::Z;
    spin->z = -1;
    spin->time = 1;
    // Repeats the one-second turn, because how long the indicator will be needed is not known
    // here.
    spin->loopType = ark::LoopType::loop;
    spin->repeat = true;
    Label(Centred(loading, "Text", {0.5f, 0.5f}, {0, -100}, {600, 100}), "Loading…", 64,
          ark::TextAnchor::MiddleCenter, kButtonText);
    // Only the child is switched off. "CanvasLoading" stays active, so activating "Loading" is
    // enough to show the indicator.
    loading->SetActive(false);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// list is written by hand while TutorialPictures takes its length from Tutorial::kPages: a new
// page needs a caption here and a change of that constant.
const std::vector<std::string>& TutorialCaptions() {
    static const std::vector<std::string> captions = {
        "Hold to aim, release to shoot. Free every pet!",
        "Aim at a wall: the ball bounces off it",
        "Three or more of one colour pop. Clear the top row!",
        "Cut balls loose: everything below falls",
        "Pets behind other balls: clear the way first",
        "Tap the launcher to swap the next two balls",
        "Pops charge the lamps: tap a full lamp for a power-up",
        "Stones never pop: drop them with what holds them",
        "Four colours now: plan your shots",
        "Out of moves? Continue with extra moves for gems",
        "The grow ball turns its neighbours into its colour",
        "Fill the star bar past its marks for more stars",
        "Every lost round costs a life; lives come back over time",
    };
    return captions;
}

const std::vector<std::string>& TutorialPictures() {
    // The lambda runs once, on the first call, and yields "tutorial_0", "tutorial_1" and so on up
    // to kPages - 1. These are names only; BuildRoundMenus calls RegisterTutorialPictures before
    // the tutorial panel takes them.
    static const std::vector<std::string> pictures = [] {
        std::vector<std::string> names;
        for (int i = 0; i < Tutorial::kPages; ++i) names.push_back("tutorial_" + std::to_string(i));
        return names;
    }();
    return pictures;
}

// Expects a canvas that is already set up and is meant to run once per scene, since each call
// creates a full set of panels, a "ColourSymbols" object and a loading canvas.
void BuildRoundMenus(ark::GameObject* canvas) {
    // The round needs the player's lives and gems; a scene that has no player state makes one.
    if (!ark::GameObject::Find("InitScript"))
        ark::GameObject::Create("InitScript")->AddComponent<InitScriptName::InitScript>();
    ark::GameObject::Create("ColourSymbols")->AddComponent<ColourSymbol>();
    AudioSettings::Apply();
    RegisterTutorialPictures();
    BuildLoading();

    ark::GameObject* settings = BuildSettings(canvas);
    ark::GameObject* pause = BuildPause(canvas, settings);
    ark::GameObject* win = BuildWin(canvas);
    ark::GameObject* failed = BuildFailed(canvas);
    // The returned root is dropped and never reaches the switchboard, so code that shows this
    // panel has to find it another way, for instance by its name.
    BuildGameOver(canvas);
    ark::GameObject* offer = BuildContinueOffer(canvas);
    ark::GameObject* tutorial = BuildTutorial(canvas);
    // This root is not kept either. The name comes from a GameEvent constant, so the builder and
    // the code that uses the constant cannot drift apart.
    BuildShortBanner<PreTutorial>(canvas, GameEvent::kPreTutorialName, "Get ready!");
    ark::GameObject* winBanner =
        BuildShortBanner<PreWinBanner>(canvas, "PreWinBanner", "Well done!");
    ark::GameObject* purchased = BuildPurchased(canvas);
    ark::GameObject* congratulations = BuildCongratulations(canvas);
    // The shops come last: they open over the panels that send the player there.
    ark::GameObject* lifeShop = BuildLifeShop(canvas);
    ark::GameObject* shop = BuildCurrencyShop(canvas);

    // The pause button sits in the bottom left corner, below the lamps and left of the
    // spare ball, where it covers nothing of the field.
    ark::GameObject* pauseButton = MakeButton(canvas, "PauseButton", "II", {0, 0}, {150, 120});
    // The place given to MakeButton is only provisional. With both anchors on the bottom left
    // corner, the position below counts from that corner and holds for other screen shapes too.
    auto* rect = pauseButton->GetComponent<ark::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({110, 200});
    ark::Handle<AnimationManager> pauseManager = pause->GetComponent<AnimationManager>();
    OnClick(pauseButton, [pauseManager] {
        // Only between shots: a pause in the middle of a shot would resume into Playing
        // while the shot is still being resolved.
        if (GameEvent::Current() != GameState::Playing) return;
        if (AnimationManager* m = pauseManager.get()) m->Pause();
    });

    // RoundPanels must already be on the canvas at this point, or the tutorial is not handed over.
    // BuildRoundInterface sees to that by calling BuildPanels first.
    if (RoundPanels* panels = canvas->GetComponent<RoundPanels>()) panels->tutorial = tutorial;

    ark::GameObject* switchboard = ark::GameObject::Find("MenuManager");
    MenuManager* menus = switchboard ? switchboard->GetComponent<MenuManager>() : nullptr;
    // Without a switchboard the panels exist but nothing is linked to them. Everything that must
    // happen in such a scene too has to stand above this line.
    if (!menus) return;
    menus->MenuPause = pause;
    menus->MenuWin = win;
    menus->MenuFailed = failed;
    menus->PreFailedBanner = offer;
    menus->MenuCurrencyShop = shop;
    menus->MenuLifeShop = lifeShop;
    menus->MenuSettings = settings;
    menus->MenuPurchased = purchased;
    menus->CongratulationsMenu = congratulations;
    menus->PreWinBanner = winBanner;
    menus->testUnlockLevels = kTestUnlockLevels;
}

// Takes the switchboard as an argument instead of looking it up. Null is accepted: the panels and
// buttons are still built and only the hand-over at the end is skipped.
void BuildMapMenus(ark::GameObject* canvas, MenuManager* menus) {
    AudioSettings::Apply();
    BuildLoading();
    ark::GameObject* settings = BuildSettings(canvas);
    ark::GameObject* purchased = BuildPurchased(canvas);
    ark::GameObject* lifeShop = BuildLifeShop(canvas);
    ark::GameObject* shop = BuildCurrencyShop(canvas);

    ark::GameObject* settingsButton = MakeButton(canvas, "SettingsButton", "Settings", {0, 0});
    auto* rect = settingsButton->GetComponent<ark::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({220, 120});
    // ShowSettings runs here on the settings panel's own manager, with that same panel as its
    // argument; in the round it is the pause panel's manager that opens it.
    ark::Handle<AnimationManager> settingsManager = settings->GetComponent<AnimationManager>();
    ark::Handle<ark::GameObject> settingsPanel = settings;
    OnClick(settingsButton, [settingsManager, settingsPanel] {
        if (AnimationManager* m = settingsManager.get()) m->ShowSettings(settingsPanel.get());
    });

    // The lives and the gems of the top bar open their shops: clear buttons over each half.
    if (ark::Transform* bar = canvas->transform().Find("TopBar")) {
        // The anchor's x picks the half. On a bar 1080 units wide, 0.25 and 0.75 put the centres
        // at 270 and 810, so the two 500-wide buttons cover 20 to 520 and 560 to 1060 and leave a
        // gap between them.
        const auto over = [bar](const char* name, ark::Vector2 anchor, auto open) {
            ark::GameObject* button = Centred(&bar->gameObject(), name, anchor, {0, 0}, {500, 130});
            // Fully transparent, yet it still takes the pointer, so the bar's own icons and
            // numbers stay visible under the button.
            Picture(button, "", true, ark::Color{1, 1, 1, 0});
            // Without a transition the button does not recolour its clear picture when pressed.
            // The component has to be added before OnClick, which looks for it.
            button->AddComponent<ark::Button>()->transition = ark::Selectable::Transition::None;
            OnClick(button, open);
        };
        // The instance is read at the press and not now, so the handler keeps no pointer to
        // `menus` and does nothing while there is no instance.
        over("LifesButton", {0.25f, 0.5f}, [] {
            if (MenuManager* m = MenuManager::Instance.get()) m->ShowLifeShop();
        });
        over("GemsButton", {0.75f, 0.5f}, [] {
            if (MenuManager* m = MenuManager::Instance.get()) m->ShowCurrencyShop();
        });
    }

    if (!menus) return;
    menus->MenuSettings = settings;
    menus->MenuPurchased = purchased;
    menus->MenuLifeShop = lifeShop;
    menus->MenuCurrencyShop = shop;
    menus->testUnlockLevels = kTestUnlockLevels;
}

}  // namespace scenes
