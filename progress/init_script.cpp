/*
 * Holds the player's lives and gems in static fields and keeps them in step with PlayerPrefs.
 * Awake loads them, or sets the starting values on the first launch; the methods that change them
 * store the result at once, and Save writes the whole state when the object is disabled or the app
 * pauses. Coins have no field here and are read from the store each time. While enabled, it also
 * listens to the map and turns a level tap into the play menu.
 */
#include "progress/init_script.h"

#include "daily/daily_round.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/wall_clock.h"
#include "progress/levels_map.h"
#include "round/game_event.h"
#include "utils/crash_helper.h"

#include <algorithm>
#include <exception>

namespace InitScriptName {
namespace {

// Saves on each call, so a changed balance does not wait for the next pause or scene change.
void StoreInt(const char* key, int value) {
    ark::PlayerPrefs::SetInt(key, value);
    ark::PlayerPrefs::Save();
}

}  // namespace

// These fields are static and outlive the component, so a fresh run within the same process needs
// them put back by hand.
void InitScript::ResetClassState() {
    Instance.reset();
    Lifes = 0;
    CapOfLife = 5;
    Gems = 0;
    RestLifeTimer = 0;
    DateOfExit.clear();
    openLevel = 0;
    FirstTime = false;
    sound = false;
    music = false;
}

std::string InitScript::NowText() {
    return ark::WallClock::Now().ToText();
}

// ---- lifecycle -------------------------------------------------------------------------------

void InitScript::Awake() {
    Instance = this;
    // Must come first: the life cap, the restore times and the first gems below are read from
    // these settings.
    if (!LevelEditorBase::THIS) LevelEditorBase::CreateFromResource();
    RestLifeTimer = ark::PlayerPrefs::GetFloat(kRestLifeTimerKey);
    DateOfExit = ark::PlayerPrefs::GetString(kDateOfExitKey, "");
    Gems = ark::PlayerPrefs::GetInt(kGemsKey);
    Lifes = ark::PlayerPrefs::GetInt(kLifesKey);
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    if (settings) {
        CapOfLife = settings->CapOfLife;
        TotalTimeForRestLifeHours = settings->TotalTimeForRestLifeHours;
        TotalTimeForRestLifeMin = settings->TotalTimeForRestLifeMin;
        TotalTimeForRestLifeSec = settings->TotalTimeForRestLifeSec;
    }
    // A missing key reads as 0, and the block stores 1, so it runs once per set of saved data. It
    // follows the settings because it needs CapOfLife, and it replaces the lives and gems loaded
    // above.
    if (ark::PlayerPrefs::GetInt(kLaunchedKey) == 0) {
        // The very first start: full lives, the first gems, music and sound on. The stored
        // lives read 10 and are brought to the cap the first time they are shown.
        FirstTime = true;
        Lifes = CapOfLife;
        Gems = settings ? settings->FirstGems : 0;
        ark::PlayerPrefs::SetInt(kGemsKey, Gems);
        ark::PlayerPrefs::SetInt(kLifesKey, kFirstStartStoredLifes);
        ark::PlayerPrefs::SetInt(kLaunchedKey, 1);
        ark::PlayerPrefs::SetFloat(kMusicKey, 1.0f);
        ark::PlayerPrefs::SetInt(kSoundKey, 1);
        ark::PlayerPrefs::Save();
    }
}

void InitScript::Start() {
    ark::Time::SetTargetFrameRate(60);
}

void InitScript::Save(bool onPause) {
    // On a pause, a timer that is not running leaves the stored value alone; on leaving the scene,
    // the value is written even when it is 0.
    if (!onPause || RestLifeTimer > 0) ark::PlayerPrefs::SetFloat(kRestLifeTimerKey, RestLifeTimer);
    ark::PlayerPrefs::SetInt(kLifesKey, Lifes);
    // Leaving the round keeps the moment the map was left, so the round's time counts as away.
    if (onPause || ark::Engine::Get().activeSceneName() != kGameSceneName)
        ark::PlayerPrefs::SetString(kDateOfExitKey, NowText());
    ark::PlayerPrefs::SetInt(kGemsKey, Gems);
    ark::PlayerPrefs::Save();
}

void InitScript::OnEnable() {
    LevelsMap::LevelSelected.Subscribe(
        [this](ark::Object* sender, const LevelReachedEventArgs& args) {
            OnLevelClicked(sender, args);
        },
        this);
}

// Unsubscribes before saving, so a failed save cannot leave a handler with a dangling `this`. The
// failure is reported here and not passed on, so that it does not break the scene's teardown.
void InitScript::OnDisable() {
    LevelsMap::LevelSelected.UnsubscribeOwner(this);
    try {
        Save(false);
    } catch (const std::exception& failure) {
        Vennic::Utils::CrashHelper::ReportCaughtFailure("InitScript", "OnDisable",
                                                        gameObject().name(), {}, failure);
    }
}

// Only going to the background saves; the call on return has nothing to store.
void InitScript::OnApplicationPause(bool paused) {
    if (!paused) return;
    try {
        Save(true);
    } catch (const std::exception& failure) {
        Vennic::Utils::CrashHelper::ReportCaughtFailure(
            "InitScript", "OnApplicationPause", gameObject().name(), {{"paused", paused}}, failure);
    }
}

void InitScript::OnApplicationFocus(bool) {
    if (ark::GameObject* music = ark::GameObject::Find("Music"))
        if (ark::AudioSource* source = music->GetComponent<ark::AudioSource>()) source->Play();
}

void InitScript::OnDestroy() {
    if (Instance == this) Instance.reset();
}

// ---- lives, gems and coins -------------------------------------------------------------------

void InitScript::AddLife(int count) {
    // Lives above the cap are dropped: with 4 lives and a cap of 5, adding 3 gives 5.
    Lifes = std::min(Lifes + count, CapOfLife);
    StoreInt(kLifesKey, Lifes);
}

void InitScript::SpendLife(int count) {
    // With no lives left, nothing is taken and nothing is written.
    if (Lifes <= 0) return;
    Lifes -= count;
    StoreInt(kLifesKey, Lifes);
}

void InitScript::RestoreLifes() {
    Lifes = CapOfLife;
    StoreInt(kLifesKey, Lifes);
}

// Reading can also write: a value above the cap, such as the 10 stored on the first start, is cut
// to the cap and stored. Code that reads Lifes directly misses this correction.
int InitScript::GetLife() {
    if (Lifes > CapOfLife) {
        Lifes = CapOfLife;
        StoreInt(kLifesKey, Lifes);
    }
    return Lifes;
}

// Does not check the balance, so callers compare it with the price beforehand, as the boost shop
// does.
void InitScript::SpendGems(int count) {
    Gems -= count;
    StoreInt(kGemsKey, Gems);
}

void InitScript::AddGems(int count) {
    Gems += count;
    StoreInt(kGemsKey, Gems);
}

void InitScript::SetGems(int count) {
    Gems = count;
    StoreInt(kGemsKey, Gems);
}

int InitScript::GetCoins() {
    return ark::PlayerPrefs::GetInt(kCoinsKey);
}

// Adds to the stored value, so changes made to that key elsewhere are included.
void InitScript::AddCoins(int count) {
    StoreInt(kCoinsKey, GetCoins() + count);
}

// ---- the map's choice ------------------------------------------------------------------------

bool InitScript::MenuShowing() {
    for (const char* menu : {"MenuPlay", "MenuCurrencyShop", "MenuLifeShop"})
        if (ark::GameObject::Find(menu)) return true;
    return false;
}

void InitScript::OnLevelClicked(ark::Object*, const LevelReachedEventArgs& args) {
    // A tap that lands on the interface, or comes while one of the menus is found, must not also
    // choose the level behind it.
    if (ark::EventSystem::IsPointerOverGameObject() || MenuShowing()) return;
    // A level of the map, not the daily level, is played next.
    daily::DailyRound::Stop();
    // The level is stored and put in openLevel before the state changes below, so whatever reacts
    // to PlayMenu already finds the chosen level.
    StoreInt(kOpenLevelKey, args.Number);
    openLevel = args.Number;
    // Only the target is wanted here; a level that cannot be read leaves it unknown.
    LevelData::GetTargetOnLevel(args.Number);
    GameEvent::SetCurrent(GameState::PlayMenu);
}

}  // namespace InitScriptName
