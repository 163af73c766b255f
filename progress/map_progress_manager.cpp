/*
 * Keeps each level's stars as an integer in the preference store. Loading, saving and clearing all
 * take their name from Key, so changing its format would orphan stars already stored.
 */
#include "progress/map_progress_manager.h"

#include "platform/player_prefs.h"

#include <cstdio>
#include <stdexcept>

std::string PreferenceMapProgressManager::Key(int level) {
    // The longest int takes 11 characters, so a key needs at most 6 + 11 + 11 + 1 = 29 bytes.
    char key[40];
    std::snprintf(key, sizeof key, "Level.%03d.StarsCount", level);
    return key;
}

int PreferenceMapProgressManager::LoadLevelStarsCount(int level) {
    return ark::PlayerPrefs::GetInt(Key(level), 0);
}

void PreferenceMapProgressManager::SaveLevelStarsCount(int level, int starsCount) {
    ark::PlayerPrefs::SetInt(Key(level), starsCount);
    if (!ark::PlayerPrefs::Save())
        throw std::runtime_error("the preference store refused the stars of level " +
                                 std::to_string(level));
}

void PreferenceMapProgressManager::ClearLevelProgress(int level) {
    ark::PlayerPrefs::DeleteKey(Key(level));
    ark::PlayerPrefs::Save();
}
