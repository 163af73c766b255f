#pragma once
// Developer shortcuts for trying out the game: unlock levels, and call up the review prompt,
// a notification or the level map without playing up to them.
#include "utils/base_class.h"

#include <functional>
#include <string>

namespace Vennic::Utils {

class GameDebugScript final : public BaseClass {
  public:
    /// The preference key holding the stars won on a level: "Level.001.StarsCount".
    static std::string StarsKey(int levelNumber);

    /// Gives levels 1..levelNumber three stars each and saves the preferences, so every one
    /// of them reads as played and the next one opens.
    void UnlockByThisLevelNumber(int levelNumber);

    // The three below forward to the review prompt, the notification service and the level
    // map; while a system is missing they only log that they were asked for.

    /// What the two below call; the services set them when they start.
    static inline std::function<void()> reviewPrompt;
    static inline std::function<void()> testNotification;

    /// Asks the review prompt to request the store dialog now, as after level 3.
    void ShowReviewPrompt();
    /// Asks the notification service to send a test notification now.
    void SendTestNotification();
    /// Asks the level map to redraw from the saved progress (after UnlockByThisLevelNumber).
    void RefreshLevelMap();
};

}  // namespace Vennic::Utils
