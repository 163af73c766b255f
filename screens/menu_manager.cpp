#include "screens/menu_manager.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/sound/sound_base.h"
#include "screens/fade_screen.h"
#include "screens/startup.h"

namespace {

void Show(const ark::Handle<ark::GameObject>& panel, bool shown = true) {
    if (ark::GameObject* o = panel.get()) o->SetActive(shown);
}

}  // namespace

void MenuManager::Awake() {
    Instance = this;
}

void MenuManager::OnEnable() {
    GameEvent::OnStatus.Subscribe([this](GameState state) { OnStatusChanged(state); }, this);
    const std::string& scene = ark::Engine::Get().activeSceneName();
    if (scene == "map") {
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
    if (Instance == this) Instance.reset();
}

void MenuManager::ChangeHardLevel(bool isHard) {
    Show(isHard ? HardLevelBar : normalBar);
}

void MenuManager::OnStatusChanged(GameState state) {
    switch (state) {
        case GameState::PlayMenu:
            Show(MenuPlay);
            break;
        case GameState::GameOver:
            Show(MenuFailed);
            SoundBase::Play(&SoundBase::gameOver);
            if (auto* player = InitScriptName::InitScript::Instance.get()) player->SpendLife(1);
            break;
        case GameState::WinMenu:
            Show(MenuWinNext, ark::PlayerPrefs::GetInt("OpenLevel") != maxLevel);
            Show(MenuWin);
            SoundBase::Play(&SoundBase::win);
            break;
        default:
            break;
    }
}

ark::Sequence MenuManager::StartupShow(bool /*checkReward*/) {
    co_await ark::WaitForSeconds(1);
    if (ark::Engine::Get().activeSceneName() != "map") {
        FadeScreen::Fadeout();
        co_return;
    }
    const bool animation = Startup::CheckAnimation();
    FadeScreen::Fadeout();
    if (animation) {
        co_await ark::WaitForSeconds(3.5f);
        if (Startup* startup = Startup::instance.get())
            if (ark::GameObject* shown = startup->startAnimation.get()) shown->SetActive(false);
    }
    // The daily reward is checked here once it exists.
}

bool MenuManager::ExtraEffect() {
    const MenuManager* menus = Instance.get();
    return menus && menus->extraEffect;
}

void MenuManager::ExtraEffect(bool value) {
    if (MenuManager* menus = Instance.get()) menus->extraEffect = value;
}
