#pragma once
// The one game state of the application and the class-wide event that tells everyone when it
// changes. Components never call each other to say that a round is over or a menu closed: they
// set GameStatus, and the setter and the listeners of OnStatus do the rest.
//
// This is the core of the state machine: the value, the single instance and the change event.
// The round-closing sequences (win, lose, wait-after-close) and the per-state side effects are
// added by the round work; until then setting those states only stores them and raises OnStatus.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"

#include <cstdint>
#include <string_view>

/// Stored and compared as integers (ad settings keep these numbers), so they never change.
enum class GameState : int32_t {
    Loading = 0,  ///< initial value; never set afterwards
    Map = 1,
    PlayMenu = 2,
    Playing = 3,
    Highscore = 4,
    OutOfMoves = 5,
    GameOver = 6,
    PreFailed = 7,
    Pause = 8,
    WinProccess = 9,
    WinBanner = 10,
    WinMenu = 11,
    WaitForPopup = 12,  ///< the game scene is starting: the level is being built and scrolled in
    WaitAfterClose = 13,
    BlockedGame = 14,  ///< a shot is in flight or being resolved
    Tutorial = 15,     ///< never stored: setting it stores Playing
    PrePlayBanner = 16,
    WaitForTarget2 = 17,
};

/// The enumeration name of a state ("Playing"); "unknown" for numbers outside the list.
std::string_view NameOf(GameState state);

class GameEvent final : public ark::Component {
  public:
    using OnStatusChanged = ark::Event<GameState>;
    using GameStateEvents = ark::Event<>;

    /// The live state machine of the scene; none before one wakes and after it is gone.
    static inline ark::Handle<GameEvent> Instance;

    /// Raised once for every change of state, before the new value is stored, with the new
    /// value (Playing, never Tutorial).
    static inline OnStatusChanged OnStatus;
    /// Raised when the state becomes Map (by the round work).
    static inline GameStateEvents OnMapState;
    /// Raised when the scene "game" has finished loading (by the round work).
    static inline GameStateEvents OnEnterGame;

    bool winStarted = false;  ///< the win sequence ran in this scene (round work)
    bool preFailed = false;   ///< set by the lose sequence (round work)

    /// The current state of this instance.
    GameState GameStatus() const { return gameStatus; }
    /// Stores `value`. When it differs from the current state: writes the state being left to
    /// the crash reports' "GameStatus" key, logs the new state and raises OnStatus first.
    void GameStatus(GameState value);

    /// The state of Instance, or Loading when there is none.
    static GameState Current();
    /// Sets the state of Instance; nothing when there is none.
    static void SetCurrent(GameState value);

    /// On creation: the first GameEvent becomes Instance; a second one destroys its own object.
    void Awake() override;
    void OnDestroy() override;

  private:
    GameState gameStatus = GameState::Loading;
};
