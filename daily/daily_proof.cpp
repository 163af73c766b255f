#include "daily/daily_proof.h"

#include "bot/bot_round.h"
#include "daily/daily_round.h"
#include "items/level_editor_base.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"

namespace daily {

Proof ProveLevel(const std::string& text, const ProofRules& rules) {
    Proof proof;
    for (int seed = 1; seed <= rules.seeds; ++seed) {
        // Every seed is played while the level can still be proven, so the wins give the win
        // rate; a level that can no longer reach its wins stops there.
        if (proof.wins + (rules.seeds - seed + 1) < rules.winsNeeded) break;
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
            const bool playable = DailyRound::CanBePlayed(text, error);
            ark::log::SetSink({});
            if (playable) DailyRound::BuildFromText(text);
            return playable;
        };
        const ark::bot::BotRoundResult played = ark::bot::PlayBotRound(round);
        ark::PlayerPrefs::Close();
        if (played.refused) {
            proof.error = played.error;
            break;
        }
        ++proof.games;
        proof.frames += played.frames;
        if (played.won) ++proof.wins;
    }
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
