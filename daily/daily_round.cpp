/*
 * Swaps the day's level in for the map's by installing hooks in shared static state. Start
 * remembers the day and text, redirects the win to KeepWin and hands creatorBall a loader; Stop
 * takes all of this back. Target and Title work from the remembered text and day, so after Stop
 * they return nullopt and an empty string.
 */
#include "daily/daily_round.h"

#include "daily/daily_cache.h"
#include "grid/creator_ball.h"
#include "level/level_data.h"
#include "round/game_event.h"

#include <sstream>

namespace daily {
namespace {

constexpr const char* kSource = "the daily level";

}  // namespace

void DailyRound::Start(const Day& day, std::string text) {
    day_ = day;
    text_ = std::move(text);
    // A daily level stands for no level of the map: its win goes to the day's record.
    GameEvent::keepProgress = false;
    // The day is captured by value, so the win is filed under the day that was started even if
    // day_ has changed since.
    GameEvent::keepOtherProgress = [day](int stars, int score) { KeepWin(day, stars, score); };
    BuildFromText(text_);
}

void DailyRound::BuildFromText(std::string text) {
    // The loader owns its copy of the text and reads it anew on each call; done hears the grid
    // size only when the level was accepted.
    creatorBall::levelLoader = [text = std::move(text)](const std::function<void(int, int)>& done) {
        LevelLoadResult loaded = LevelData::ProcessGameDataFromString(text, kSource);
        if (loaded && done) done(LevelData::maxRows, LevelData::maxCols);
        return loaded;
    };
}

void DailyRound::Stop() {
    if (!day_) return;
    ResetState();
    GameEvent::keepProgress = true;
    GameEvent::keepOtherProgress = nullptr;
    creatorBall::levelLoader = nullptr;
}

std::optional<TargetType> DailyRound::Target() {
    std::istringstream lines(text_);
    std::string line;
    // The first fitting line wins and must be exactly six characters: "MODE 1" gives target 1,
    // while "MODE 12" is passed over.
    while (std::getline(lines, line))
        if (line.rfind("MODE ", 0) == 0 && line.size() == 6 && line[5] >= '0' && line[5] <= '2')
            return static_cast<TargetType>(line[5] - '0');
    return std::nullopt;
}

std::string DailyRound::Title() {
    // Short, so the round's start banner holds it: the day and the month.
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!day_) return "";
    return "Daily " + std::to_string(day_->day) + " " + kMonths[(day_->month - 1) % 12];
}

bool DailyRound::CanBePlayed(std::string& error) {
    return CanBePlayed(text_, error);
}

bool DailyRound::CanBePlayed(const std::string& text, std::string& error) {
    const LevelLoadResult loaded = LevelData::ProcessGameDataFromString(text, kSource);
    if (!loaded) error = loaded.error;
    return static_cast<bool>(loaded);
}

void DailyRound::ResetState() {
    day_.reset();
    text_.clear();
}

}  // namespace daily
