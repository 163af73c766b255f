#pragma once
// The player state: lives with their cap and refill timer, gems, the moment the game was last
// left, the level chosen on the map and the sound switches. The state is class-wide so that it
// outlives scenes; each scene's component loads it from the preference store when it is created
// and writes it back when the app is paused and when the component is disabled (every scene
// change), so the state passes from scene to scene through the store.
//
// Every operation that changes a value writes its key and saves the store at once.
#include "platform/component.h"
#include "platform/object.h"
#include "progress/level_reached_event_args.h"

#include <cstdint>
#include <string>

namespace InitScriptName {

class InitScript final : public ark::Component {
  public:
    /// The most recently created player state; every scene makes its own.
    static inline ark::Handle<InitScript> Instance;

    // The preference keys this component keeps.
    static constexpr const char* kLifesKey = "Lifes";
    static constexpr const char* kGemsKey = "Gems";
    static constexpr const char* kCoinsKey = "Coins";
    static constexpr const char* kRestLifeTimerKey = "RestLifeTimer";
    static constexpr const char* kDateOfExitKey = "DateOfExit";
    static constexpr const char* kLaunchedKey = "Lauched";
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kOpenLevelKey = "OpenLevel";
    /// The scene whose exit leaves "DateOfExit" alone, so that the time spent in a round
    /// counts towards the refill when the map comes back.
    static constexpr const char* kGameSceneName = "game";
    /// The lives stored at the very first start (brought to the cap the first time they are
    /// shown).
    static constexpr int32_t kFirstStartStoredLifes = 10;

    // Class-wide state, loaded on creation.
    static inline int32_t Lifes = 0;        ///< lives now; normally 0..CapOfLife
    static inline int32_t CapOfLife = 5;    ///< the most lives a player holds
    static inline int32_t Gems = 0;         ///< gems; callers check the balance before spending
    static inline float RestLifeTimer = 0;  ///< seconds until the next life
    /// The moment from which time away is counted (last pause, quit or exit of a scene other
    /// than the round), as ark::DateTime text.
    static inline std::string DateOfExit;
    static inline int32_t openLevel = 0;   ///< the level last chosen on the map ("OpenLevel")
    static inline bool FirstTime = false;  ///< this run performed the first-start set-up
    static inline bool sound = false;      ///< the sound switch as the settings menu last set it
    static inline bool music = false;      ///< the music switch as the settings menu last set it

    // The refill interval in parts, copied from the settings on creation; the countdown label
    // adds them up, and a non-zero hours part shows the countdown with hours.
    float TotalTimeForRestLifeHours = 0;
    float TotalTimeForRestLifeMin = 15;
    float TotalTimeForRestLifeSec = 60;
    /// A boost was activated for the next launch; the launch clears it.
    bool BoostActivated = false;

    /// The class-wide state of a fresh run, as a new process starts with: for tests and tools
    /// that start the game over inside one process.
    static void ResetClassState();

    /// On creation: becomes Instance, makes the settings if none exist yet, loads the lives,
    /// gems, timer and "DateOfExit", takes the cap and the refill interval from the settings
    /// and, on the very first start, hands out the first lives and gems and switches music and
    /// sound on.
    void Awake() override;
    /// Before the first frame: the frame rate of 60.
    void Start() override;
    /// Listens to the map's level choice while enabled.
    void OnEnable() override;
    /// Saves the state: the timer (whatever its value), the lives, the gems and, unless the
    /// running scene is the round, "DateOfExit" = now. A failure is reported and play goes on.
    void OnDisable() override;
    /// On pause (not on resume): the timer (when above 0), the lives, "DateOfExit" = now and
    /// the gems. A failure is reported and play goes on.
    void OnApplicationPause(bool paused) override;
    /// Either way the focus goes, the scene's "Music" starts again from the beginning.
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    /// Lifes += count, kept at or below the cap; stores "Lifes". The refill timer, a won round
    /// and quitting a round call it with 1.
    void AddLife(int count);
    /// With lives left: Lifes -= count; stores "Lifes". Nothing at all at 0 lives.
    void SpendLife(int count);
    /// Lifes = CapOfLife; stores "Lifes".
    void RestoreLifes();
    /// The lives, first brought down to the cap (and stored) when above it.
    int GetLife();
    /// Gems -= count, whatever the balance; stores "Gems".
    void SpendGems(int count);
    /// Gems += count; stores "Gems".
    void AddGems(int count);
    /// Gems = count; stores "Gems".
    void SetGems(int count);

    /// The coin balance: the preference "Coins", kept in the store only.
    static int GetCoins();
    /// "Coins" += count (negative spends); saved.
    static void AddCoins(int count);

    /// A level was chosen on the map. Ignored while the pointer is over a user-interface
    /// element or a menu that takes the map's clicks is showing (see MenuShowing); otherwise
    /// stores "OpenLevel" = args.Number, reads that level's target for the play menu and sets
    /// the game state PlayMenu.
    void OnLevelClicked(ark::Object* sender, const LevelReachedEventArgs& args);
    /// Whether the play menu, the currency shop or the life shop is showing: an active scene
    /// object named "MenuPlay", "MenuCurrencyShop" or "MenuLifeShop".
    static bool MenuShowing();

    /// Now, as the text "DateOfExit" holds.
    static std::string NowText();

  private:
    /// Writes the state on pause (`onPause`) or on disable, as the two hooks describe.
    void Save(bool onPause);
};

}  // namespace InitScriptName
