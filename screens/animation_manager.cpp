/*
 * Runs the opening, closing and button actions of the game's panels. Enabling a panel puts it at
 * the end of a shared list and starts the pop-in; Hide starts the shrink, whose end deactivates
 * the panel and so takes it off the list. Between those two moments the panel is still active and
 * `closing_` marks it as on its way out. Button operations branch on the object's name, change the
 * round through GameEvent and leave scene changes to MenuManager. The scene sequences all run
 * through CoverThenLoad.
 */
#include "screens/animation_manager.h"

#include "grid/creator_ball.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui_text.h"
#include "progress/bundles_screen_manager.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/sound/sound_base.h"
#include "screens/fade_screen.h"
#include "screens/menu_manager.h"
#include "screens/menu_play.h"
#include "screens/panel_parts.h"
#include "services/ad_manager.h"
#include "services/attribution_manager.h"

#include <algorithm>
#include <cstdlib>

using InitScriptName::InitScript;

namespace {

// One list shared by every panel, created on first use. It holds handles, so a destroyed panel
// reads as empty and is swept out instead of leaving a dangling pointer.
std::vector<ark::Handle<AnimationManager>>& Stack() {
    static std::vector<ark::Handle<AnimationManager>> open;
    return open;
}

// Level 1 when nothing has been stored yet.
int OpenLevel() {
    return ark::PlayerPrefs::GetInt("OpenLevel", 1);
}

void Click() {
    SoundBase::Play(&SoundBase::click);
}

void PlaySecondSwish() {
    SoundBase::PlayAt(&SoundBase::swish, 1);
}

// Null while no menu manager exists, so callers test it before use.
MenuManager* Menus() {
    return MenuManager::Instance.get();
}

/// The part of a panel that pops in and shrinks away: its child "Image", or the panel itself.
ark::GameObject& Contents(ark::GameObject& panel) {
    // With an "Image" child only that child is scaled; whatever else the panel holds keeps its
    // size.
    ark::Transform* image = panel.transform().Find("Image");
    return image ? image->gameObject() : panel;
}

/// The pause menu is open and is not the panel being closed.
bool PauseMenuStaysOpen(const AnimationManager& closing) {
    const MenuManager* menus = MenuManager::Instance.get();
    const ark::GameObject* pause = menus ? menus->MenuPause.get() : nullptr;
    // The closing panel is still active here, because Hide deactivates it only after the shrink,
    // so it is told apart by identity. Closing the pause menu itself therefore gives false and
    // lets the round go on.
    return pause && pause->activeSelf() && pause != &closing.gameObject();
}

}  // namespace

// Does nothing unless the ad manager exists, its rules allow this level and the hook has been set.
void AnimationManager::ShowInterstitialFor(int level) {
    AdManager* ads = AdManager::Instance();
    if (ads && ads->canShowAds(level) && showInterstitial) showInterstitial();
}

void AnimationManager::ShowSuperiorBundle() {
    const MenuManager* menus = Menus();
    ark::GameObject* panel = menus ? menus->SuperiorBundle.get() : nullptr;
    if (!panel) return;
    // The coin offers screen reads the balance as it opens (and stays away when neither offer
    // is affordable and its settings say so).
    BundlesScreenManager* offers = BundlesScreenManager::instance.get();
    // Only the offers screen that owns this very panel may open it; otherwise it opens like an
    // ordinary panel.
    if (offers && offers->screen.get() == panel)
        offers->showScreen();
    else
        Show(panel);
}

// Sweeps out destroyed panels first. The result is the live list, not a copy, so panels opening or
// closing while a caller walks it change it underfoot.
const std::vector<ark::Handle<AnimationManager>>& AnimationManager::OpenPanels() {
    auto& open = Stack();
    std::erase_if(open, [](const ark::Handle<AnimationManager>& h) { return !h; });
    return open;
}

void AnimationManager::Show(ark::GameObject* panel) {
    if (!panel) return;
    // Clearing the flag before activating calls off a shrink still under way: its completion tests
    // `closing_` and then leaves the panel active.
    if (AnimationManager* manager = panel->GetComponent<AnimationManager>())
        manager->closing_ = false;
    panel->SetActive(true);
}

void AnimationManager::OnEnable() {
    instance = this;
    auto& open = Stack();
    // An earlier entry for this panel goes too, so each panel is listed once and the newest
    // opening is last.
    std::erase_if(open, [this](const ark::Handle<AnimationManager>& h) { return !h || h == this; });
    open.emplace_back(this);
    closing_ = false;
    if (PlayOnEnable) SoundBase::PlayFirst(&SoundBase::swish);

    const std::string& name = gameObject().name();
    if (name == "MenuFailed") {
        // The watch-an-advertisement offer shows only with a rewarded advertisement loaded,
        // and as often as the ad rules allow on this level.
        if (ark::Transform* ads = transform().Find("Image/Buttons/Ads")) {
            AdManager* manager = AdManager::Instance();
            // Set on every opening, both on and off, so the button follows the current state. An
            // unset hook or a missing ad manager hides it.
            ads->gameObject().SetActive(rewardedReady && rewardedReady() && manager &&
                                        manager->canShow3ExtraBubblesAd(OpenLevel()));
        }
        // Every few openings the coin offers come over the failed menu.
        if (BundlesScreenManager* offers = BundlesScreenManager::instance.get();
            offers && offers->canShowSuperiorBundle())
            ShowSuperiorBundle();
    }

    ark::GameObject& contents = Contents(gameObject());
    // A tween left on the contents would fight the new one over the scale.
    ark::Tween::StopAll(&contents);
    contents.transform().SetLocalScale({0.6f, 0.6f, 1});
    ark::TweenParams params;
    params.time = kOpenTime;
    // This curve runs a little past full size before settling, which gives the pop.
    params.ease = ark::EaseType::easeOutBack;
    params.local = true;
    // The tween may outlive the panel, so the callback holds a handle and checks it, not a bare
    // `this`.
    ark::Handle<AnimationManager> self = this;
    params.onComplete = [self] {
        if (AnimationManager* manager = self.get()) manager->OnFinished();
    };
    ark::Tween::ScaleTo(&contents, {1, 1, 1}, params);
}

// Also covers a panel switched off without Hide: the tween stops, and the contents are back at
// full size whatever scale they had reached.
void AnimationManager::OnDisable() {
    std::erase_if(Stack(),
                  [this](const ark::Handle<AnimationManager>& h) { return !h || h == this; });
    ark::GameObject& contents = Contents(gameObject());
    ark::Tween::StopAll(&contents);
    contents.transform().SetLocalScale({1, 1, 1});
    closing_ = false;
}

void AnimationManager::OnDestroy() {
    // Another panel may have opened since, and its entry must stay.
    if (instance == this) instance.reset();
}

// The panel's own hook runs first, then the win or level menu if this object carries one.
void AnimationManager::OnFinished() {
    if (onOpened) onOpened();
    if (MenuComplete* win = GetComponent<MenuComplete>()) win->OnAnimationFinished();
    if (MenuPlay* menu = GetComponent<MenuPlay>()) menu->OnAnimationFinished();
}

void AnimationManager::Hide() {
    // A second press during the shrink is ignored, so the swish and the tween start once.
    if (closing_) return;
    closing_ = true;
    PlaySecondSwish();
    ark::GameObject& contents = Contents(gameObject());
    ark::Tween::StopAll(&contents);
    ark::TweenParams params;
    params.time = kCloseTime;
    params.ease = ark::EaseType::easeInQuad;
    params.local = true;
    ark::Handle<AnimationManager> self = this;
    params.onComplete = [self] {
        AnimationManager* manager = self.get();
        // The flag is tested again because Show may have reopened the panel during the shrink.
        if (manager && manager->closing_) manager->gameObject().SetActive(false);
    };
    ark::Tween::ScaleTo(&contents, {0.6f, 0.6f, 1}, params);
}

// ---- buttons ---------------------------------------------------------------------------------

void AnimationManager::Play() {
    ShowInterstitialFor(OpenLevel());
    Click();
    const std::string& name = gameObject().name();
    InitScript* player = InitScript::Instance.get();
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (name == "PreFailedBanner") {
        const int cost = settings ? settings->FailedCost : 0;
        // Too few gems lead to the shop and leave the banner open. With a cost of 12, a player
        // holding 10 goes to the shop, and one holding 12 pays and has 0 left.
        if (!player || player->Gems < cost) {
            if (MenuManager* menus = Menus()) menus->ShowCurrencyShop();
            return;
        }
        player->SpendGems(cost);
        // The limit is raised before the state changes, so the round goes on with the extra moves
        // already counted.
        LevelData::LimitAmount(LevelData::LimitAmount() +
                               static_cast<float>(settings ? settings->ExtraFailedMoves : 0));
        GameEvent::SetCurrent(GameState::WaitAfterClose);
        Hide();
        // The offer opens over the failed menu, which the round leaves behind too.
        if (MenuManager* menus = Menus())
            if (ark::GameObject* failed = menus->MenuFailed.get(); failed && failed->activeSelf())
                if (AnimationManager* manager = failed->GetComponent<AnimationManager>())
                    manager->Hide();
    } else if (name == "MenuGameOver" || name == "PlayMain") {
        if (MenuManager* menus = Menus()) menus->GoToMapEnum();
    } else if (name == "MenuPlay") {
        // Without lives this press only calls BuyLifeShop; the level does not start until the
        // button is pressed again.
        if (!player || player->Lifes <= 0) return BuyLifeShop();
        // A level the reader refuses is told on the map; the round would only come back.
        if (MenuPlay* menu = GetComponent<MenuPlay>(); menu && !menu->LevelCanBePlayed()) return;
        if (MenuManager* menus = Menus()) menus->GoToGame();
    }
}

void AnimationManager::BuyLifeShop() {
    InitScript* player = InitScript::Instance.get();
    // In memory only: the lives counter clamps the count to the cap and stores it.
    if (player && player->Lifes < player->CapOfLife) player->Lifes = 10;
}

void AnimationManager::Next() {
    Click();
    CloseMenu();
}

// The name checks are extra steps, not alternatives to closing: every path ends in Hide. The round
// leaves its pause only in the "game" scene and only if the pause menu is not still open below
// this panel.
void AnimationManager::CloseMenu() {
    Click();
    const std::string& name = gameObject().name();
    if (name == "PreFailedBanner") {
        ShowSuperiorBundle();
        GameEvent::SetCurrent(GameState::GameOver);
    }
    if (name == "MenuComplete" || name == "MenuGameOver")
        if (MenuManager* menus = Menus()) menus->GoToMapEnum();
    if (name == "MenuPause") ShowInterstitialFor(OpenLevel());
    // A panel opened over the pause menu (the settings) leaves the round paused.
    if (ark::Engine::Get().activeSceneName() == "game" &&
        GameEvent::Current() == GameState::Pause && !PauseMenuStaysOpen(*this))
        GameEvent::SetCurrent(GameState::WaitAfterClose);
    Hide();
}

void AnimationManager::PlaySoundButton() {
    Click();
}

// Changes only the state; no panel is opened here.
void AnimationManager::Pause() {
    Click();
    GameEvent::SetCurrent(GameState::Pause);
}

// Goes straight to Playing, where the other closing paths set WaitAfterClose.
void AnimationManager::PlayTutorial() {
    Click();
    GameEvent::SetCurrent(GameState::Playing);
    Hide();
}

void AnimationManager::GoToMap() {
    if (MenuManager* menus = Menus()) menus->GoToMapEnum();
}

void AnimationManager::LoseLifeAndGoMap() {
    Click();
    if (InitScript* player = InitScript::Instance.get()) player->SpendLife(1);
    GoToMap();
}

// Works only from the round, where it adds one life before leaving for the map.
void AnimationManager::Quit() {
    if (ark::Engine::Get().activeSceneName() != "game") return;
    if (InitScript* player = InitScript::Instance.get()) player->AddLife(1);
    GoToMap();
}

void AnimationManager::RestartLevel() {
    Click();
    const InitScript* player = InitScript::Instance.get();
    // A missing InitScript does not stop a restart, whereas Play treats it as having no lives.
    if (player && player->Lifes <= 0) return BuyLifeShop();
    if (MenuManager* menus = Menus()) menus->RestartLevelEnum();
}

// Unlike RestartLevel, this asks for an advertisement and does not look at the lives.
void AnimationManager::ReloadLevel() {
    ShowInterstitialFor(OpenLevel());
    if (MenuManager* menus = Menus()) menus->ReloadLevelEnum();
    Click();
}

void AnimationManager::NextLevel() {
    Click();
    // "OpenLevel" has not moved yet, so the step is added by hand: with 7 stored, the ad rules are
    // asked about level 8.
    ShowInterstitialFor(OpenLevel() + 1);
    if (MenuManager* menus = Menus()) menus->NextLevelEnum();
}

// Gives 3 more on the limit without charging gems, raising it before the round resumes.
void AnimationManager::GoOnFailed() {
    LevelData::LimitAmount(LevelData::LimitAmount() + 3);
    GameEvent::SetCurrent(GameState::WaitAfterClose);
    Hide();
}

void AnimationManager::BuyLife(ark::GameObject* button) {
    Click();
    ark::Transform* label = button ? button->transform().Find("PriceRefill") : nullptr;
    const ark::Text* text = label ? label->gameObject().GetComponent<ark::Text>() : nullptr;
    if (!text) return;
    // The label must begin with plain digits: "25" and "25 gems" both read as 25, while text
    // without a leading number reads as 0.
    const int price = std::atoi(text->text.c_str());
    InitScript* player = InitScript::Instance.get();
    if (!player) return;
    if (player->Gems < price) {
        if (MenuManager* menus = Menus()) menus->ShowCurrencyShop();
        return;
    }
    player->SpendGems(price);
    player->RestoreLifes();
    CloseMenu();
}

void AnimationManager::BuyGems() {
    Click();
    if (MenuManager* menus = Menus()) menus->ShowCurrencyShop();
}

void AnimationManager::ShowMenu(ark::GameObject* panel) {
    Click();
    // Recorded when asked for, before the panel shows.
    if (panel && panel->name() == "ShopMenu")
        AttributionManager::CustomEvent(AttributionManager::EventType::ShopOpen);
    Show(panel);
}

void AnimationManager::ShowSettings(ark::GameObject* panel) {
    Click();
    if (!panel) return;
    // Works as a toggle. A panel without an AnimationManager has no closing animation and is
    // switched off at once.
    if (panel->activeSelf()) {
        if (AnimationManager* manager = panel->GetComponent<AnimationManager>())
            manager->Hide();
        else
            panel->SetActive(false);
    } else {
        Show(panel);
    }
}

void AnimationManager::SoundOff(ark::GameObject* marker) {
    Click();
    if (!marker) return;
    // The marker itself is the switch here: shown means the sound is off, so a press turns it on.
    // Without a marker nothing changes.
    const bool turnOn = marker->activeSelf();
    marker->SetActive(!turnOn);
    AudioSettings::SetSound(turnOn);
}

void AnimationManager::MusicOff(ark::GameObject* marker) {
    Click();
    // Read from the stored setting, not from the marker, so the switch works without one.
    const bool turnOn = !AudioSettings::MusicOn();
    if (marker) marker->SetActive(!turnOn);
    AudioSettings::SetMusic(turnOn);
}

void AnimationManager::SymbolsOff(ark::GameObject* marker) {
    Click();
    const bool turnOn = !AudioSettings::SymbolsOn();
    if (marker) marker->SetActive(!turnOn);
    AudioSettings::SetSymbols(turnOn);
}

// The game-over panel is looked up by name under the canvas and opened before this one closes; if
// it is not found, this panel still closes.
void AnimationManager::ShowGameOver() {
    SoundBase::Play(&SoundBase::gameOver);
    if (ark::GameObject* canvas = ark::GameObject::Find(GameEvent::kCanvasName))
        if (ark::Transform* panel = canvas->transform().Find("MenuGameOver"))
            Show(&panel->gameObject());
    Hide();
}

// The offer banner stays open; other panels close with all that CloseMenu does for their name.
void AnimationManager::ShowAds() {
    if (gameObject().name() != "PreFailedBanner") CloseMenu();
}

// Opens the offer over this panel, which stays open; Play on the offer later hides the failed menu
// as well.
void AnimationManager::WatchAdsButtonPressed() {
    Click();
    if (MenuManager* menus = Menus()) Show(menus->PreFailedBanner.get());
}

void AnimationManager::ShowLoading(ark::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

// ---- scene changes ---------------------------------------------------------------------------

ark::Sequence AnimationManager::CoverThenLoad(std::string scene, int openLevelStep) {
    FadeScreen::Fadein();
    // `scene` is taken by value because the sequence sleeps here, and a reference could outlive
    // the caller's string.
    co_await ark::WaitForSeconds(kFadeWait);
    if (openLevelStep != 0) {
        // Stored after the wait but before the load, so the next scene already reads the new
        // number: 7 with a step of 1 becomes 8.
        ark::PlayerPrefs::SetInt("OpenLevel", OpenLevel() + openLevelStep);
        ark::PlayerPrefs::Save();
    }
    // A level file given on the command line is played once; what follows is packaged.
    if (openLevelStep != 0 || scene == "map") creatorBall::levelLoader = nullptr;
    // An empty scene with step 0 leaves both the level number and the level loader alone, so the
    // same level comes back.
    ark::Engine& engine = ark::Engine::Get();
    engine.LoadScene(scene.empty() ? engine.activeSceneName() : scene);
}

ark::Sequence AnimationManager::GoToMapEnum() {
    co_await CoverThenLoad("map", 0);
}

ark::Sequence AnimationManager::GoToGame() {
    co_await CoverThenLoad("game", 0);
}

ark::Sequence AnimationManager::NextLevelEnum() {
    co_await CoverThenLoad("", 1);
}

ark::Sequence AnimationManager::RestartLevelEnum() {
    co_await CoverThenLoad("", 0);
}

ark::Sequence AnimationManager::ReloadLevelEnum() {
    co_await CoverThenLoad("", 0);
}
