/*
 * Judges the game from snapshots, giving a message for the first problem found or nothing when all
 * is well. ViewProblem needs one snapshot alone; StallWatch remembers times between calls, so its
 * snapshots must come in time order. Monkey::Next runs the watch only after the first check
 * passes, and ends the run on a message from either.
 */
#include "tools/monkey/monkey_checks.h"

#include <cstdio>

namespace ark::monkey {
namespace {

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

std::optional<std::string> ViewProblem(const View& view) {
    if (!view.sceneKnown) return "the game is in a scene it does not know: '" + view.scene + "'";
    if (view.state == "unknown")
        return "the round state is outside the list in the scene '" + view.scene + "'";
    // The map has only its own states (and the first one, before the map sets its own); a
    // round never has those of the map.
    const bool mapState =
        view.state == "Map" || view.state == "PlayMenu" || view.state == "Loading";
    // "Loading" passes in both scenes, whereas "PlayMenu" passes on the map and fails in a round.
    if ((view.scene == "map" && !mapState) ||
        (view.scene == "game" && mapState && view.state != "Loading"))
        return "the scene '" + view.scene + "' is in the state " + view.state +
               ", which is not one of its own";
    const struct {
        const char* name;
        int64_t value;
    } wallet[] = {{"lives", view.lives}, {"coins", view.coins}, {"gems", view.gems}};
    for (const auto& [name, value] : wallet)
        if (value < 0)
            return std::string(name) + " went negative (" + std::to_string(value) +
                   ") in the scene '" + view.scene + "', state " + view.state;
    return std::nullopt;
}

std::optional<std::string> StallWatch::Observe(const View& view) {
    if (!started_) answered_ = view.time;
    // A new scene restarts the progress clock even when the text is unchanged, so a round doesn't
    // inherit idle time from the map.
    if (!started_ || view.scene != scene_ || view.progress != progress_) {
        started_ = true;
        scene_ = view.scene;
        progress_ = view.progress;
        changed_ = view.time;
    }
    // Being ready to shoot counts as an answer, as a shot needs no tap target.
    if (view.targets > 0 || view.readyToShoot) answered_ = view.time;
    if (view.inRound && view.time - changed_ > kRoundSeconds)
        return "the round has made no progress for " + Seconds(view.time - changed_) + " (state " +
               view.state + ")";
    if (view.time - answered_ > kScreenSeconds)
        return "nothing on the screen has taken a tap for " + Seconds(view.time - answered_) +
               " (scene '" + view.scene + "', state " + view.state + ")";
    return std::nullopt;
}

}  // namespace ark::monkey
