#include "tools/bot/daily_range.h"

#include "daily/daily_level.h"
#include "daily/daily_proof.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace ark::bot {

int ProveDailyRange(const BotOptions& options) {
    int status = 0;
    const auto first = daily::Day::Parse(options.dailyFirst);
    const auto last = daily::Day::Parse(options.dailyLast);
    if (!first || !last) return 2;
    for (daily::Day day = *first; day <= *last; day = day.Next()) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const daily::Found found =
            daily::FindLevel(day, daily::GenerateLevel,
                             [](const std::string& text) { return daily::ProveLevel(text); });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        int games = 0, frames = 0;
        for (const daily::Proof& proof : found.tries) {
            games += proof.games;
            frames += proof.frames;
        }
        const daily::Proof* kept = found.candidate >= 0 ? &found.tries.back() : nullptr;
        std::ostringstream line;
        line << "{\"day\":\"" << day.ToText() << "\",\"proven\":" << (kept ? 1 : 0)
             << ",\"candidate\":" << found.candidate << ",\"tries\":" << found.tries.size()
             << ",\"wins\":" << (kept ? kept->wins : 0) << ",\"games\":" << (kept ? kept->games : 0)
             << ",\"all_games\":" << games << ",\"frames\":" << frames << ",\"ms\":" << int(ms)
             << ",\"cpu_ms\":" << int(cpuMs);
        if (kept) {
            std::istringstream text(found.text);
            std::string keyword;
            text >> keyword;
            int mode = -1;
            text >> mode;
            line << ",\"mode\":" << mode;
        }
        if (!found.tries.empty() && !found.tries.back().error.empty())
            line << ",\"error\":\"refused\"";
        if (kept && options.logShots) {
            std::string escaped;
            for (char c : found.text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
            line << ",\"level\":\"" << escaped << "\"";
        }
        line << "}";
        std::printf("%s\n", line.str().c_str());
        std::fflush(stdout);
        if (!kept) status = 1;
        if (day == *last) break;
    }
    return status;
}

}  // namespace ark::bot
