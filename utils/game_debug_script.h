#pragma once
// Developer shortcuts for trying out the game: unlock levels, and call up the review prompt,
// a notification or the level map without playing up to them.
#include "utils/base_class.h"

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
    // map once those systems exist; until then they only log that they were asked for.

    /// Asks the review prompt to show itself now.
    void ShowReviewPrompt();
    /// Asks the notification service to send a test notification.
    void SendTestNotification();
    /// Asks the level map to redraw from the saved progress (after UnlockByThisLevelNumber).
    void RefreshLevelMap();
};

}  // namespace Vennic::Utils
