#pragma once
// The daily level being played: chosen with the map's "Daily" button or --daily, it is played
// as an ordinary level (the play menu, lives, the round and its menus), but the round builds the
// day's text and its win keeps the day's stars and best score instead of a map level's.
#include "daily/daily_level.h"
#include "level/target_type.h"

#include <optional>
#include <string>

namespace daily {

class DailyRound {
  public:
    /// The next rounds play `day`'s level `text` until Stop.
    static void Start(const Day& day, std::string text);
    /// Back to the map's levels.
    static void Stop();
    /// The day being played; none while a map level is.
    static const std::optional<Day>& Playing() { return day_; }
    static const std::string& Text() { return text_; }
    /// The target of the level being played, read from its MODE line.
    static std::optional<TargetType> Target();
    /// The title of the play menu and the round's start banner.
    static std::string Title();
    /// Checks the level with the level reader; false with its message.
    static bool CanBePlayed(std::string& error);
    static bool CanBePlayed(const std::string& text, std::string& error);
    /// The round scene builds `text` (through the level reader) instead of "OpenLevel".
    static void BuildFromText(std::string text);
    static void ResetState();

  private:
    static inline std::optional<Day> day_;
    static inline std::string text_;
};

}  // namespace daily
