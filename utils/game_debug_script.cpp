/*
 * Writes three-star results straight into the player preferences, and hands review and
 * notification requests to their callbacks, or logs a line when a callback is not set.
 */
#include "utils/game_debug_script.h"

#include "platform/player_prefs.h"
#include "utils/logs_manager.h"

#include <cstdio>

namespace Vennic::Utils {

using Logs::LogsManager;

std::string GameDebugScript::StarsKey(int levelNumber) {
    char key[40];
    // Pads to three digits, so level 7 gives "Level.007.StarsCount"; larger numbers simply take
    // more digits.
    std::snprintf(key, sizeof key, "Level.%03d.StarsCount", levelNumber);
    return key;
}

void GameDebugScript::UnlockByThisLevelNumber(int levelNumber) {
    for (int level = 1; level <= levelNumber; ++level) ark::PlayerPrefs::SetInt(StarsKey(level), 3);
    // One save after the loop covers all the levels. A level number below 1 sets no stars.
    ark::PlayerPrefs::Save();
    LogsManager::LogInLine(ClassMethodName(), "unlocked levels up to", levelNumber);
}

void GameDebugScript::ShowReviewPrompt() {
    if (reviewPrompt) return reviewPrompt();
    LogsManager::LogInLine(ClassMethodName(), "no review prompt in this build");
}

void GameDebugScript::SendTestNotification() {
    if (testNotification) return testNotification();
    LogsManager::LogInLine(ClassMethodName(), "no notification service in this build");
}

void GameDebugScript::RefreshLevelMap() {
    LogsManager::LogInLine(ClassMethodName(), "no level map in this build");
}

}  // namespace Vennic::Utils
