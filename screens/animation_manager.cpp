#include "screens/animation_manager.h"

#include "grid/creator_ball.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progress/init_script.h"
#include "round/game_event.h"
#include "scenes/sound/sound_base.h"
#include "screens/fade_screen.h"
#include "screens/menu_play.h"
#include "services/ad_manager.h"

#include <algorithm>
#include <string>

namespace {

int OpenLevel() {
    return ark::PlayerPrefs::GetInt("OpenLevel");
}

}  // namespace

void AnimationManager::OnEnable() {
    instance = this;
    if (PlayOnEnable) SoundBase::PlayFirst(&SoundBase::swish);
    StartCoroutine(Open());
}

ark::Sequence AnimationManager::Open() {
    const ark::Vector3 size = transform().localScale();
    for (float t = 0; t < kOpenTime; t += ark::Time::deltaTime()) {
        const float k = 0.6f + 0.4f * std::min(t / kOpenTime, 1.0f);
        transform().SetLocalScale(size * k);
        co_await ark::NextFrame();
    }
    transform().SetLocalScale(size);
    OnFinished();
}

void AnimationManager::OnFinished() {
    if (MenuPlay* menu = GetComponent<MenuPlay>()) menu->OnAnimationFinished();
}

void AnimationManager::ShowInterstitialFor(int level) {
    AdManager* ads = AdManager::Instance();
    if (ads && ads->canShowAds(level) && showInterstitial) showInterstitial();
}

void AnimationManager::Play() {
    ShowInterstitialFor(OpenLevel());
    SoundBase::Play(&SoundBase::click);
    const std::string& panel = gameObject().name();
    if (panel == "MenuGameOver" || panel == "PlayMain") {
        StartCoroutine(GoToMapEnum());
    } else if (panel == "MenuPlay") {
        const InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
        if (player && player->Lifes <= 0) {
            BuyLifeShop();
            return;
        }
        // A level the reader refuses is told on the map; the round would only come back.
        if (MenuPlay* menu = GetComponent<MenuPlay>(); menu && !menu->LevelCanBePlayed()) return;
        StartCoroutine(GoToGame());
    }
}

void AnimationManager::BuyLifeShop() {
    InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    if (player && player->Lifes < player->CapOfLife) player->Lifes = 10;
}

void AnimationManager::CloseMenu() {
    SoundBase::Play(&SoundBase::click);
    const std::string& panel = gameObject().name();
    if (panel == "MenuComplete" || panel == "MenuGameOver") StartCoroutine(GoToMapEnum());
    if (ark::Engine::Get().activeSceneName() == "game" && GameEvent::Current() == GameState::Pause)
        GameEvent::SetCurrent(GameState::WaitAfterClose);
    if (SoundBase* sounds = SoundBase::Instance.get(); sounds && sounds->swish.size() > 1)
        sounds->PlayOneShot(sounds->swish[1]);
    gameObject().SetActive(false);
}

void AnimationManager::GoToMap() {
    StartCoroutine(GoToMapEnum());
}

void AnimationManager::RestartLevel() {
    const InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
    if (player && player->Lifes <= 0) {
        BuyLifeShop();
        return;
    }
    StartCoroutine(RestartLevelEnum());
}

void AnimationManager::ReloadLevel() {
    ShowInterstitialFor(OpenLevel());
    StartCoroutine(ReloadLevelEnum());
    SoundBase::Play(&SoundBase::click);
}

void AnimationManager::NextLevel() {
    ShowInterstitialFor(OpenLevel() + 1);
    StartCoroutine(NextLevelEnum());
}

ark::Sequence AnimationManager::CoverThenLoad(const char* scene, int openLevelStep) {
    FadeScreen::Fadein();
    co_await ark::WaitForSeconds(kFadeWait);
    if (openLevelStep != 0) {
        ark::PlayerPrefs::SetInt("OpenLevel", OpenLevel() + openLevelStep);
        ark::PlayerPrefs::Save();
    }
    // A level file given on the command line is played once; what follows is packaged.
    if (openLevelStep != 0 || std::string(scene) == "map") creatorBall::levelLoader = nullptr;
    ark::Engine& engine = ark::Engine::Get();
    engine.LoadScene(scene[0] ? std::string(scene) : engine.activeSceneName());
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
