/*
 * Makes sure a day's level is proven before a round is set up to play it. The stored result is
 * used when there is one; otherwise candidates are generated and proven, and the outcome is stored
 * and read back, so both paths return what the cache holds. The --daily path builds on this and
 * starts the round only after its reader accepts the text. The preference store must be open on
 * entry.
 */
#include "app/daily_start.h"

#include "daily/daily_proof.h"
#include "daily/daily_round.h"
#include "items/level_editor_base.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"

namespace ark::app {

daily::Cached PrepareDailyLevel(const daily::Day& day, uint64_t seed) {
    daily::Cached cached = daily::ReadCache(day);
    if (cached.state != daily::Cached::State::Unknown) return cached;
    log::Info("proving the daily level of " + day.ToText());
    // ReadCache may have deleted a damaged entry: that is kept before the store closes.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    const daily::Found found = daily::FindLevel(
        day, daily::GenerateLevel, [](const std::string& text) { return daily::ProveLevel(text); });
    PlayerPrefs::OpenDefault();
    // Seeding again keeps the later random sequence independent of whether a proof ran in this
    // start.
    Random::InitState(seed);
    // A failed search (negative candidate) is handed to the cache too, not only a success.
    daily::WriteCache(day, found);
    PlayerPrefs::Save();
    if (found.candidate < 0)
        log::Warning("no daily level of " + day.ToText() + " could be proven; the day has none");
    return daily::ReadCache(day);
}

bool PrepareChosenDay(const Options& options, uint64_t seed, std::string& error) {
    if (options.daily.empty()) return true;
    const auto day = daily::Day::Parse(options.daily);
    if (!day) {
        error = "--daily needs a day like 2027-01-01";
        return false;
    }
    const daily::Cached cached = PrepareDailyLevel(*day, seed);
    if (cached.state != daily::Cached::State::Proven) {
        error = "no daily level of " + day->ToText() + " could be proven";
        return false;
    }
    if (!LevelEditorBase::THIS && !LevelEditorBase::CreateFromResource()) {
        error = "the game settings cannot be loaded (see the lines above)";
        return false;
    }
    if (!daily::DailyRound::CanBePlayed(cached.text, error)) return false;
    daily::DailyRound::Start(*day, cached.text);
    return true;
}

}  // namespace ark::app
