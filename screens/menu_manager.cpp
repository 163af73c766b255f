/*
 * Opens the game's panels and starts its scene changes. While enabled it listens for status
 * changes, and OnStatusChanged answers them with a panel, a sound or the loss of a life. The
 * buttons that leave or restart a level all go through Change, which lets one change run at a
 * time. Enabling the manager in the map or game scene starts StartupShow, which lifts the cover
 * and, on the map, leads on to the daily reward.
 */
#include "screens/menu_manager.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/boost_type.h"
#include "progress/daily_reward.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/sound/sound_base.h"
#include "screens/animation_manager.h"
#include "screens/coins_animation.h"
#include "screens/fade_screen.h"
#include "screens/panel_parts.h"
#include "screens/startup.h"

namespace {

int OpenLevel() {
    // A store without this key counts as level 1.
    return ark::PlayerPrefs::GetInt("OpenLevel", 1);
}

void SetShown(const ark::Handle<ark::GameObject>& panel, bool shown) {
    if (ark::GameObject* object = panel.get()) object->SetActive(shown);
}

}  // namespace

void MenuManager::Awake() {
    Instance = this;
    if (ark::GameObject* canvas = ark::GameObject::Find("CanvasLoading"))
        if (ark::Transform* first = canvas->transform().GetChild(0)) Loading = &first->gameObject();
    // With development keys on, a testUnlockLevels of 3 writes three stars to levels 1, 2 and 3
    // and saves them, replacing the stars stored there before.
    if (GameEvent::developmentKeys && testUnlockLevels > 0) {
        for (int level = 1; level <= testUnlockLevels; ++level)
            ark::PlayerPrefs::SetInt(GameEvent::StarsKey(level), 3);
        ark::PlayerPrefs::Save();
    }
}

void MenuManager::OnEnable() {
    // The lambda captures this, so the subscription must not outlive the object. Passing the
    // manager as owner lets OnDisable and OnDestroy remove it.
    GameEvent::OnStatus.Subscribe([this](GameState state) { OnStatusChanged(state); }, this);
    const std::string& scene = ark::Engine::Get().activeSceneName();
    if (scene == "map") {
        UpdateCoinCounter();
        StartCoroutine(StartupShow(true));
        ark::PlayerPrefs::SetInt("LAST_LEVEL", -1);
        ark::PlayerPrefs::Save();
    } else if (scene == "game") {
        StartCoroutine(StartupShow(false));
    }
}

void MenuManager::OnDisable() {
    GameEvent::OnStatus.UnsubscribeOwner(this);
}

void MenuManager::OnDestroy() {
    GameEvent::OnStatus.UnsubscribeOwner(this);
    if (Instance == this) Instance.reset();
}

bool MenuManager::ExtraEffect() {
    const MenuManager* menus = Instance.get();
    return menus && menus->extraEffect;
}

void MenuManager::ExtraEffect(bool value) {
    if (MenuManager* menus = Instance.get()) menus->extraEffect = value;
}

void MenuManager::ChangeHardLevel(bool isHard) {
    // The play menu's header: the other variant is left as it is.
    SetShown(isHard ? HardLevelBar : normalBar, true);
}

void MenuManager::UpdateCoinCounter() {
    if (ark::Text* label = coinsCount.get())
        label->text = std::to_string(ark::PlayerPrefs::GetInt("Coins"));
}

void MenuManager::ShowCurrencyShop() {
    AnimationManager::Show(MenuCurrencyShop.get());
}

void MenuManager::ShowLifeShop() {
    AnimationManager::Show(MenuLifeShop.get());
}

void MenuManager::ShowPurchased(int boostType) {
    ark::GameObject* panel = MenuPurchased.get();
    if (!panel) return;
    // Present runs before Show, so the menu has its boost type by the time the panel opens. A
    // panel without a PurchasedMenu is still shown.
    if (PurchasedMenu* menu = panel->GetComponent<PurchasedMenu>()) menu->Present(boostType);
    AnimationManager::Show(panel);
}

void MenuManager::PlayCoinAnim() {
    if (coinsAnimation* flight = coinsAnimation::instance.get()) flight->AnimateCoins();
}

void MenuManager::OnStatusChanged(GameState state) {
    switch (state) {
        case GameState::PlayMenu:
            AnimationManager::Show(MenuPlay.get());
            break;
        // Each report of this status takes a life, so it must be raised only once for a lost
        // round.
        case GameState::GameOver:
            AnimationManager::Show(MenuFailed.get());
            SoundBase::Play(&SoundBase::gameOver);
            if (InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get())
                player->SpendLife(1);
            break;
        // The status moves straight on to GameOver only when the current GameEvent has preFailed
        // set; otherwise nothing is opened here.
        case GameState::PreFailed:
            if (const GameEvent* machine = GameEvent::Instance.get(); machine && machine->preFailed)
                GameEvent::SetCurrent(GameState::GameOver);
            break;
        case GameState::Pause:
            AnimationManager::Show(MenuPause.get());
            break;
        case GameState::WinMenu:
            if (ark::GameObject* win = MenuWin.get()) {
                // The button is set both ways, so a panel that once hid it shows it again. With
                // maxLevel 50, winning level 49 shows Next and winning level 50 hides it.
                if (ark::Transform* next = win->transform().Find("Image/Buttons/Next"))
                    next->gameObject().SetActive(OpenLevel() != maxLevel);
                AnimationManager::Show(win);
            }
            // The last level: the congratulations come with the win menu, since the round has
            // no map to return to first.
            if (OpenLevel() == maxLevel) AnimationManager::Show(CongratulationsMenu.get());
            SoundBase::Play(&SoundBase::win);
            break;
        default:
            break;
    }
}

void MenuManager::GoToMapEnum() {
    StartCoroutine(Change("map", 0));
}

void MenuManager::GoToGame() {
    StartCoroutine(Change("game", 0));
}

void MenuManager::NextLevelEnum() {
    StartCoroutine(Change("", 1));
}

void MenuManager::RestartLevelEnum() {
    StartCoroutine(Change("", 0));
}

void MenuManager::ReloadLevelEnum() {
    StartCoroutine(Change("", 0));
}

ark::Sequence MenuManager::Change(std::string scene, int levelStep) {
    // Two buttons pressed in the same wait would load twice.
    if (changing_) co_return;
    // The flag goes up before the first wait, so a second coroutine finds it set and ends at once.
    // It comes down only after CoverThenLoad has finished.
    changing_ = true;
    if (ark::GameObject* loading = Loading.get()) loading->SetActive(true);
    co_await AnimationManager::CoverThenLoad(std::move(scene), levelStep);
    changing_ = false;
}

ark::Sequence MenuManager::StartupShow(bool checkReward) {
    co_await ark::WaitForSeconds(1);
    // The scene name is read after the wait and decides the route: outside the map the cover lifts
    // and everything below is skipped, whatever checkReward says.
    if (ark::Engine::Get().activeSceneName() != "map") {
        FadeScreen::Fadeout();
        co_return;
    }
    // The answer is fetched while the screen is still covered and kept for the wait below.
    const bool animation = Startup::CheckAnimation();
    FadeScreen::Fadeout();
    if (animation) {
        // The animation has 3.5 seconds from the start of the uncovering before its object is
        // switched off, so the reward check comes 4.5 seconds after enabling at the earliest.
        // Startup is looked up only after the wait, as it may have gone by then.
        co_await ark::WaitForSeconds(3.5f);
        if (Startup* startup = Startup::instance.get())
            if (ark::GameObject* shown = startup->startAnimation.get()) shown->SetActive(false);
    }
    if (!checkReward) co_return;
    // The coins-for-an-advertisement popup comes with the map; the daily reward waits until
    // the player has answered it, so the two are never up together.
    co_await ark::WaitWhile([] { return Startup::PopupShown(); });
    if (DailyRewardOffer* daily = DailyRewardOffer::Instance.get()) daily->CheckForDailyReward();
}
