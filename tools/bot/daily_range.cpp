/*
 * Walks the days from first to last, searches each for a level that passes the proof, and prints
 * the result with its cost. FindLevel drives the search, with the generator and the prover passed
 * in, and its list of tries supplies the figures. A day without a level does not stop the walk; it
 * only changes the exit status.
 */
#include "tools/bot/daily_range.h"

#include "daily/daily_level.h"
#include "daily/daily_proof.h"

#include <chrono>
#include <cstdio>
#include <sstream>

namespace ark::bot {

// Returns the program's exit status: 0 when each day got a level, 1 when at least one did not, 2
// when a day's text does not parse.
int ProveDailyRange(const BotOptions& options) {
    int status = 0;
    const auto first = daily::Day::Parse(options.dailyFirst);
    const auto last = daily::Day::Parse(options.dailyLast);
    if (!first || !last) return 2;
    for (daily::Day day = *first; day <= *last; day = day.Next()) {
        const auto start = std::chrono::steady_clock::now();
        daily::ProofRules rules;
        rules.everySeed = true;
        const daily::Found found = daily::FindLevel(
            day, daily::GenerateLevel,
            [&rules](const std::string& text) { return daily::ProveLevel(text, rules); });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // What the game spends: the games until each candidate's answer was sure.
        int games = 0, frames = 0;
        // CPU time is added up to the game that settled each candidate, whereas games and frames
        // count the whole proof.
        double proofCpu = 0;
        for (const daily::Proof& proof : found.tries) {
            games += proof.games;
            frames += proof.frames;
            for (int g = 0; g < proof.sureAfter; ++g) proofCpu += proof.cpuSeconds[size_t(g)];
        }
        // A candidate number of 0 or more means success, and the level kept is the last one tried.
        const daily::Proof* kept = found.candidate >= 0 ? &found.tries.back() : nullptr;
        std::ostringstream line;
        line << "{\"day\":\"" << day.ToText() << "\",\"proven\":" << (kept ? 1 : 0)
             << ",\"candidate\":" << found.candidate << ",\"tries\":" << found.tries.size()
             << ",\"wins\":" << (kept ? kept->wins : 0) << ",\"games\":" << (kept ? kept->games : 0)
             << ",\"all_games\":" << games << ",\"frames\":" << frames << ",\"ms\":" << int(ms)
             << ",\"proof_cpu_ms\":" << int(proofCpu * 1000);
        if (kept) {
            // The mode is the second word of the level text, after a keyword that is skipped.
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
            // Line breaks become a backslash and an n, which keeps the day's output on one line.
            for (char c : found.text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
            line << ",\"level\":\"" << escaped << "\"";
        }
        line << "}";
        std::printf("%s\n", line.str().c_str());
        // Flushed per day, so a reader on a pipe gets each result as soon as it is ready.
        std::fflush(stdout);
        if (!kept) status = 1;
        if (day == *last) break;
    }
    return status;
}

}  // namespace ark::bot
