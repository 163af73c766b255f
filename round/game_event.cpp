#include "round/game_event.h"

#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "utils/crash_helper.h"
#include "utils/logs_manager.h"

#include <string>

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

void GameEvent::GameStatus(GameState value) {
    if (value != gameStatus) {
        ark::CrashReports::SetCustomKey(Vennic::Utils::CrashHelper::kGameStatusKey,
                                        NameOf(gameStatus));
        // The tutorial is played like a round: listeners and the store see Playing.
        if (value == GameState::Tutorial) {
            value = GameState::Playing;
            gameStatus = value;
        }
        Vennic::Utils::Logs::LogsManager::Log("GameStatus: " + std::string(NameOf(value)));
        OnStatus.Invoke(value);
    }
    gameStatus = value;
}

GameState GameEvent::Current() {
    const GameEvent* instance = Instance.get();
    return instance ? instance->gameStatus : GameState::Loading;
}

void GameEvent::SetCurrent(GameState value) {
    if (GameEvent* instance = Instance.get()) instance->GameStatus(value);
}

void GameEvent::Awake() {
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        ark::Destroy(&gameObject());
}

void GameEvent::OnDestroy() {
    if (Instance == this) Instance.reset();
}
