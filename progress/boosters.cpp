/*
 * Keeps each booster count in PlayerPrefs, with no copy in memory, and gives access to the economy
 * settings.
 */
#include "progress/boosters.h"

#include "platform/player_prefs.h"

namespace Boosters {

std::string Key(int id) {
    return "Booster" + std::to_string(id);
}

int Count(int id) {
    return ark::PlayerPrefs::GetInt(Key(id), kStartCount);
}

void Set(int id, int value) {
    ark::PlayerPrefs::SetInt(Key(id), value);
    ark::PlayerPrefs::Save();
}

void Add(int id, int n) {
    Set(id, Count(id) + n);
}

// Looked up on each call, so callers get the real settings as soon as they exist.
const EconomySettings& Economy() {
    static const EconomySettings defaults;
    const LevelEditorBase* settings = LevelEditorBase::THIS.get();
    return settings ? settings->economy : defaults;
}

}  // namespace Boosters
