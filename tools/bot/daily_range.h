#pragma once
// The bot's --daily: generates and proves the daily level of every day of a range, as the game
// does before it offers one, and prints one JSON line per day.
#include "tools/bot/bot_options.h"

namespace ark::bot {

/// Proves the days of options.dailyFirst .. options.dailyLast; 1 when a day has no level.
int ProveDailyRange(const BotOptions& options);

}  // namespace ark::bot
