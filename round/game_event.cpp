/*
 * Holds the current state and reacts to each change: the setter runs the new state's side effects,
 * tells the listeners, and normally stores the value only then. Entering OutOfMoves, WinProccess
 * or WaitAfterClose can start a coroutine which, after timed waits, sets the next state through
 * the same setter. The coroutines keep handles or look objects up again, because a scene object
 * may be gone after a wait. Scene loads and the development keys go through that setter too.
 */
#include "round/game_event.h"

#include "ball/ball.h"
#include "grid/square.h"
#include "level/level_data.h"
#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "progress/boost_variables.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "round/mainscript.h"
#include "scenes/sound/sound_base.h"
#include "services/ad_manager.h"
#include "utils/crash_helper.h"
#include "utils/logs_manager.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

std::string_view NameOf(GameState state) {
    switch (state) {
        case GameState::Loading:
            return "Loading";
        case GameState::Map:
            return "Map";
        case GameState::PlayMenu:
            return "PlayMenu";
        case GameState::Playing:
            return "Playing";
        case GameState::Highscore:
            return "Highscore";
        case GameState::OutOfMoves:
            return "OutOfMoves";
        case GameState::GameOver:
            return "GameOver";
        case GameState::PreFailed:
            return "PreFailed";
        case GameState::Pause:
            return "Pause";
        case GameState::WinProccess:
            return "WinProccess";
        case GameState::WinBanner:
            return "WinBanner";
        case GameState::WinMenu:
            return "WinMenu";
        case GameState::WaitForPopup:
            return "WaitForPopup";
        case GameState::WaitAfterClose:
            return "WaitAfterClose";
        case GameState::BlockedGame:
            return "BlockedGame";
        case GameState::Tutorial:
            return "Tutorial";
        case GameState::PrePlayBanner:
            return "PrePlayBanner";
        case GameState::WaitForTarget2:
            return "WaitForTarget2";
    }
    return "unknown";
}

std::string GameEvent::StarsKey(int level) {
    // Large enough for any int: 6 characters, up to 11 for the number, 11 more and the terminator
    // make 29. The 3 is a minimum width, so level 1234 is written in full.
    char key[32];
    std::snprintf(key, sizeof key, "Level.%03d.StarsCount", level);
    return key;
}

std::string GameEvent::ScoreKey(int level) {
    return "Score" + std::to_string(level);
}

void GameEvent::GameStatus(GameState value) {
    if (value != gameStatus) {
        ark::CrashReports::SetCustomKey(Vennic::Utils::CrashHelper::kGameStatusKey,
                                        NameOf(gameStatus));
        switch (value) {
            case GameState::Map:
                if (ark::PlayerPrefs::GetInt(kWonKey) == 1) {
                    ark::PlayerPrefs::SetInt(kWonKey, 0);
                    ark::PlayerPrefs::Save();
                }
                OnMapState.Invoke();
                break;
            case GameState::OutOfMoves:
                AdManager::MatchFinished();
                StartCoroutine(LoseAction());
                break;
            case GameState::GameOver:
                AdManager::MatchFinished();
                BoostVariables::ResetBoosts();
                break;
            case GameState::WinProccess:
                BoostVariables::ResetBoosts();
                AdManager::MatchFinished();
                // WinAction sets winStarted, so entering WinProccess again on this component does
                // not add another life or throw the bonus balls twice.
                if (!winStarted) StartCoroutine(WinAction());
                break;
            case GameState::Tutorial:
                // The tutorial is played like a round: listeners and the store see Playing.
                value = GameState::Playing;
                // Stored before OnStatus is raised, so here, unlike for the other states,
                // listeners reading Current() already get the new value. Setting Tutorial during
                // Playing still counts as a change and raises OnStatus with Playing once more.
                gameStatus = value;
                break;
            default:
                break;
        }
        Vennic::Utils::Logs::LogsManager::Log("GameStatus: " + std::string(NameOf(value)));
        OnStatus.Invoke(value);
    }
    if (value == GameState::WaitAfterClose) StartCoroutine(WaitAfterClose());
    gameStatus = value;
}

GameState GameEvent::Current() {
    const GameEvent* instance = Instance.get();
    return instance ? instance->gameStatus : GameState::Loading;
}

void GameEvent::SetCurrent(GameState value) {
    if (GameEvent* instance = Instance.get()) instance->GameStatus(value);
}

void GameEvent::UpdateCombineScore(int score) {
    ark::PlayerPrefs::SetFloat(kCombineScoreKey, ark::PlayerPrefs::GetFloat(kCombineScoreKey, 0) +
                                                     static_cast<float>(score));
}

ark::GameObject* GameEvent::CanvasChild(const char* name) {
    // A missing canvas or child gives null, and the callers then skip their step. The lookup runs
    // by name on each call, so no pointer is kept across a scene change.
    ark::GameObject* canvas = ark::GameObject::Find(kCanvasName);
    ark::Transform* child = canvas ? canvas->transform().Find(name) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

void GameEvent::ShowPreTutorial() {
    if (ark::GameObject* panel = CanvasChild(kPreTutorialName)) panel->SetActive(true);
}

// ---- lifecycle -------------------------------------------------------------------------------

void GameEvent::Awake() {
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        ark::Destroy(&gameObject());
}

void GameEvent::OnEnable() {
    // The callback captures this, so it must not outlive the component; OnDisable removes it by
    // owner.
    sceneToken_ = ark::Engine::Get().sceneLoaded.Subscribe(
        [this](const std::string& scene) { OnSceneLoaded(scene); }, this);
}

void GameEvent::OnDisable() {
    ark::Engine::Get().sceneLoaded.UnsubscribeOwner(this);
    sceneToken_ = 0;
}

void GameEvent::OnDestroy() {
    // A duplicate that Awake had destroyed must not clear the handle to the live instance.
    if (Instance == this) Instance.reset();
}

void GameEvent::OnSceneLoaded(const std::string& scene) {
    if (Instance != this) return;
    if (scene == "map") GameStatus(GameState::Map);
    if (scene == "game") OnEnterGame.Invoke();
}

void GameEvent::Update() {
    if (!developmentKeys || Instance != this) return;
    using ark::Input;
    using ark::KeyCode;
    if (Input::GetKey(KeyCode::W)) GameStatus(GameState::WinProccess);
    if (Input::GetKey(KeyCode::L)) {
        // The moves go to zero first, because LoseAction sets PreFailed only when none are left
        // after its banner.
        LevelData::LimitAmount(0);
        GameStatus(GameState::OutOfMoves);
    }
    if (Input::GetKey(KeyCode::D))
        if (mainscript* round = mainscript::Instance()) round->destroyAllballs();
    if (Input::GetKey(KeyCode::M)) LevelData::LimitAmount(1);
}

// ---- the round's closing sequences -----------------------------------------------------------

ark::Sequence GameEvent::WaitAfterClose() {
    co_await ark::WaitForSeconds(1);
    GameStatus(GameState::Playing);
}

ark::Sequence GameEvent::WinAction() {
    winStarted = true;
    if (InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get())
        player->AddLife(1);

    if (!ark::GameObject::Find(kCanvasName)) co_await ark::NextFrame();
    if (ark::GameObject* cleared = CanvasChild(kLevelClearedName)) cleared->SetActive(true);
    if (ark::GameObject* music = ark::GameObject::Find("Music")) music->SetActive(false);
    co_await ark::WaitForSeconds(1);

    // The grid balls drop; whatever else is tagged "Ball" (the launcher balls) is thrown up
    // at the end.
    std::vector<ark::Handle<Ball>> snapshot;
    for (ark::GameObject* object : ark::GameObject::FindGameObjectsWithTag("Ball"))
        if (Ball* ball = object->GetComponent<Ball>()) snapshot.emplace_back(ball);
    for (const ark::Handle<Ball>& entry : snapshot)
        if (Ball* ball = entry.get(); ball && !ball->enabled()) ball->StartFall();
    co_await ark::WaitForSeconds(1);

    if (ark::GameObject* parent = ark::GameObject::Find(Ball::kBallParentName)) {
        std::vector<ark::Handle<Ball>> children;
        // The children are listed before the first one falls, so a fall that changes the parent's
        // child list cannot disturb the iteration.
        for (ark::Transform* child : parent->transform().children())
            if (Ball* ball = child->gameObject().GetComponent<Ball>()) children.emplace_back(ball);
        for (const ark::Handle<Ball>& entry : children)
            if (Ball* ball = entry.get()) ball->StartFall();
    }
    mainscript* round = mainscript::Instance();
    ark::Handle<Square> spare;
    ark::Handle<ark::GameObject> ballParent;
    if (round) {
        if (ark::GameObject* cell = round->boxSecond.get()) spare = cell->GetComponent<Square>();
        ballParent = round->Balls;
    }

    // Every move left throws one more ball from the spare cell, which the launcher keeps
    // refilling while moves remain; past the first few, the rest score what the last throw
    // scores, all at once.
    int thrown = 0;
    int eachThrow = 0;
    while (LevelData::LimitAmount() > 0) {
        // With 12 moves left, five balls are thrown and 7 moves remain. If the fifth ball had
        // score 10 and combo 2, eachThrow is 20 and the rest add 140. The product is taken in 64
        // bits, so a huge move limit does not overflow an int.
        if (thrown == kMaxBonusThrows) {
            mainscript::AddScore(int64_t{LevelData::LimitAmount()} * eachThrow);
            LevelData::LimitAmount(0);
            break;
        }
        // Each throw gets a fresh deadline. The wait ends early once the cell holds a ball, and it
        // must yield every frame so that other code can fill the cell.
        const float deadline = ark::Time::time() + kBonusBallWait;
        while (!(spare && spare->Busy()) && ark::Time::time() < deadline)
            co_await ark::WaitForEndOfFrame();
        if (!(spare && spare->Busy())) break;
        co_await ark::WaitForSeconds(0.1f);
        Square* cell = spare.get();
        Ball* bonus = cell ? cell->Busy() : nullptr;
        // The ball can be gone after the short pause; going round again waits for the next one
        // without using up a move.
        if (!bonus) continue;
        // The move is taken before the cell is emptied, so a refill prompted by the empty cell
        // already sees the reduced count: on the last throw, zero.
        LevelData::LimitAmount(LevelData::LimitAmount() - 1);
        ++thrown;
        eachThrow = bonus->ItemKind ? bonus->ItemKind->score * bonus->scoreCombo : 0;
        cell->Busy(nullptr);
        if (ark::GameObject* parent = ballParent.get())
            bonus->transform().SetParent(&parent->transform(), true);
        bonus->gameObject().SetTag("Ball");
        bonus->PushBallAFterWin();
        co_await ark::WaitForEndOfFrame();
    }

    // Runs once at most, since the list is cleared at the end; with an empty list the short pause
    // is skipped too. Balls destroyed or already falling are passed over, so only those still
    // standing are thrown up.
    while (!snapshot.empty()) {
        co_await ark::WaitForSeconds(0.1f);
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            Ball* ball = it->get();
            if (!ball || ball->falling) continue;
            ball->gameObject().SetTag("Destroy");
            ball->PushBallAFterWin();
        }
        snapshot.clear();
    }
    co_await ark::WaitForSeconds(1);

    GameStatus(GameState::WinBanner);
    ark::PlayerPrefs::SetInt(kWonKey, 1);
    // Looked up again because the waits above may have outlived the round; without one, no stars
    // or score are stored.
    round = mainscript::Instance();
    if (round && keepProgress) {
        const std::string starsKey = StarsKey(round->currentLevel);
        if (ark::PlayerPrefs::GetInt(starsKey, 0) < round->stars)
            ark::PlayerPrefs::SetInt(starsKey, round->stars);
        const std::string scoreKey = ScoreKey(round->currentLevel);
        const int best = ark::PlayerPrefs::GetInt(scoreKey, 0);
        if (best < mainscript::Score()) {
            // Only the improvement is added: a best of 300 beaten by 450 adds 150, so replaying a
            // level does not count its score twice. This needs the old best, read before the key
            // is overwritten.
            UpdateCombineScore(mainscript::Score() - best);
            ark::PlayerPrefs::SetInt(scoreKey, mainscript::Score());
        }
    } else if (round && keepOtherProgress) {
        keepOtherProgress(round->stars, mainscript::Score());
    }
    ark::PlayerPrefs::Save();
    if (ark::GameObject* cleared = CanvasChild(kLevelClearedName)) cleared->SetActive(false);
    // WinMenu comes after the save, so listeners that read the stars or the score from the
    // preferences find this round's results.
    GameStatus(GameState::WinMenu);
}

ark::Sequence GameEvent::LoseAction() {
    if (ark::GameObject* banner = CanvasChild(kOutOfMovesName)) banner->SetActive(true);
    SoundBase::Play(&SoundBase::lose);
    co_await ark::WaitForSeconds(1.5f);
    if (ark::GameObject* banner = CanvasChild(kOutOfMovesName)) banner->SetActive(false);
    if (LevelData::LimitAmount() <= 0) {
        RewardedAdController& ads = RewardedAdController::Get();
        // Every third loss in a row skips the offer to continue.
        if (ads.preFailedLives % 3 == 0) {
            // Restarts at 1, not 0, because 0 % 3 is also 0 and would pass the test again if
            // nothing had been counted since.
            ads.preFailedLives = 1;
            preFailed = true;
        }
        GameStatus(GameState::PreFailed);
    }
    co_await ark::WaitForSeconds(0.1f);
    GameStatus(GameState::GameOver);
}
