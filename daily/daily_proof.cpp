/*
 * Decides whether a level text is winnable by letting a bot play it, and walks a day's candidates
 * until one passes. ProveLevel runs one bot round per seed and gathers wins, frames and processor
 * time; FindLevel knows nothing of bots and just calls the generator and prover handed to it. Each
 * game opens the shared preference store in memory and closes it again before its result is
 * counted.
 */
#include "daily/daily_proof.h"

#include "bot/bot_round.h"
#include "daily/daily_round.h"
#include "items/level_editor_base.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"

#include <ctime>

namespace daily {

Proof ProveLevel(const std::string& text, const ProofRules& rules) {
    Proof proof;
    for (int seed = 1; seed <= rules.seeds; ++seed) {
        // Sure either way: enough wins, or too few games left to reach them.
        const bool sure = proof.wins >= rules.winsNeeded ||
                          proof.wins + (rules.seeds - seed + 1) < rules.winsNeeded;
        // Zero stands for not yet known, so the first sure point sticks. With 4 seeds and 3 wins
        // needed, two losses leave 0 + 2 < 3 at seed 3, so sureAfter is 2.
        if (sure && !proof.sureAfter) proof.sureAfter = proof.games;
        if (sure && (!rules.everySeed || proof.wins < rules.winsNeeded)) break;
        const std::clock_t started = std::clock();
        ark::PlayerPrefs::OpenInMemory();
        ark::bot::BotRound round;
        round.skill = rules.skill;
        round.seed = static_cast<uint64_t>(seed);
        round.frames = rules.framesPerGame;
        round.prepare = [&text](std::string& error) {
            if (!LevelEditorBase::THIS && !LevelEditorBase::CreateFromResource()) {
                error = "the game settings cannot be loaded";
                return false;
            }
            GameEvent::keepProgress = false;
            ark::log::SetSink([](ark::log::Level, std::string_view) {});
            // The text is checked before the loader is installed; the log is muted here, so a
            // refusal travels back through error.
            const bool playable = DailyRound::CanBePlayed(text, error);
            ark::log::SetSink({});
            if (playable) DailyRound::BuildFromText(text);
            return playable;
        };
        const ark::bot::BotRoundResult played = ark::bot::PlayBotRound(round);
        ark::PlayerPrefs::Close();
        // A refused text is not counted as a game, and its message keeps proven false whatever was
        // won before.
        if (played.refused) {
            proof.error = played.error;
            break;
        }
        ++proof.games;
        proof.frames += played.frames;
        proof.cpuSeconds.push_back(double(std::clock() - started) / CLOCKS_PER_SEC);
        if (played.won) ++proof.wins;
    }
    if (!proof.sureAfter) proof.sureAfter = proof.games;
    proof.proven = proof.error.empty() && proof.wins >= rules.winsNeeded;
    return proof;
}

Found FindLevel(const Day& day, const Generator& generate, const Prover& prove, int candidates) {
    Found found;
    for (int k = 0; k < candidates; ++k) {
        std::string text = generate(day, k);
        found.tries.push_back(prove(text));
        if (found.tries.back().proven) {
            found.candidate = k;
            found.text = std::move(text);
            break;
        }
    }
    return found;
}

}  // namespace daily
