#pragma once
// The one game state of the application and the class-wide event that tells everyone when it
// changes. Components never call each other to say that a round is over or a menu closed: they
// set GameStatus, and the setter and the listeners of OnStatus do the rest.
//
// The state machine also runs the sequences that close a round: the win (bonus throws for the
// moves left, then the stars and the best score are stored), the loss (the out-of-moves
// banner, then game over) and the one-second wait after a menu over the round closed.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <cstdint>
#include <functional>
#include <string>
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

    // Preference keys of the round's outcome.
    static constexpr const char* kWonKey = "Won";
    static constexpr const char* kCombineScoreKey = "CombineScore";
    /// "Level.007.StarsCount" for level 7.
    static std::string StarsKey(int level);
    /// "Score7" for level 7.
    static std::string ScoreKey(int level);

    // Children of the scene object "Canvas" the sequences show and hide.
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr const char* kLevelClearedName = "LevelCleared";
    static constexpr const char* kOutOfMovesName = "OutOfMoves";
    static constexpr const char* kPreTutorialName = "PreTutorial";

    /// The win sequence waits at most this long for the spare cell to be refilled before it
    /// gives up on the remaining bonus throws, so a launcher that cannot refill never keeps
    /// the round from ending.
    static constexpr float kBonusBallWait = 5.0f;
    /// The win throws at most this many of the moves left; the others score at once, so a
    /// level with a huge move limit still ends its win within seconds.
    static constexpr int kMaxBonusThrows = 5;

    /// The live state machine of the scene; none before one wakes and after it is gone.
    static inline ark::Handle<GameEvent> Instance;

    /// Raised once for every change of state, before the new value is stored, with the new
    /// value (Playing, never Tutorial).
    static inline OnStatusChanged OnStatus;
    /// Raised when the state becomes Map.
    static inline GameStateEvents OnMapState;
    /// Raised when the scene "game" has finished loading.
    static inline GameStateEvents OnEnterGame;

    /// The development keys W (win), L (lose), D (destroy the field) and M (one move left) are
    /// read only when this is set: the game binary's --dev flag sets it.
    static inline bool developmentKeys = false;
    /// The win sequence stores the level's stars and best score only when this is set; a
    /// level file played from the command line without --level clears it.
    static inline bool keepProgress = true;
    /// Where a won round that keeps no map level's progress keeps its stars and score instead
    /// (the daily level's record); empty keeps them nowhere.
    static inline std::function<void(int stars, int score)> keepOtherProgress;
    /// The class-wide state as a fresh process has it: no listeners, no development keys, and
    /// progress kept.
    static void ResetState() {
        OnStatus.Clear();
        OnMapState.Clear();
        OnEnterGame.Clear();
        developmentKeys = false;
        keepProgress = true;
        keepOtherProgress = nullptr;
    }

    bool winStarted = false;  ///< the win sequence ran in this scene; it never runs twice
    bool preFailed = false;   ///< the lose sequence reached the third loss in a row

    /// The current state of this instance.
    GameState GameStatus() const { return gameStatus; }
    /// Stores `value`. When it differs from the current state: writes the state being left to
    /// the crash reports' "GameStatus" key, runs the state's side effects (the lose sequence on
    /// OutOfMoves, the win sequence on WinProccess, the boosts cleared and the round counted
    /// when a round ends), logs the new state and raises OnStatus first. WaitAfterClose always
    /// (re)starts the one-second wait that leads back to Playing.
    void GameStatus(GameState value);

    /// The state of Instance, or Loading when there is none.
    static GameState Current();
    /// Sets the state of Instance; nothing when there is none.
    static void SetCurrent(GameState value);

    /// Adds `score` to the preference "CombineScore".
    static void UpdateCombineScore(int score);
    /// Shows the child "PreTutorial" of "Canvas".
    void ShowPreTutorial();

    /// On creation: the first GameEvent becomes Instance; a second one destroys its own object.
    void Awake() override;
    /// Follows the scene loads: "map" sets Map, "game" raises OnEnterGame.
    void OnEnable() override;
    void OnDisable() override;
    /// Every frame: the development keys, while they are on.
    void Update() override;
    void OnDestroy() override;

    /// The round's closing sequences; only the setter starts them.
    ark::Sequence WinAction();
    ark::Sequence LoseAction();
    ark::Sequence WaitAfterClose();

  private:
    void OnSceneLoaded(const std::string& scene);
    static ark::GameObject* CanvasChild(const char* name);

    GameState gameStatus = GameState::Loading;
    ark::Event<const std::string&>::Token sceneToken_ = 0;
};
