/*
 * Turns the argument list into BotOptions in one pass from left to right, then checks the
 * combinations that no single argument can decide. The first problem ends the parse with a message
 * in the error string and no options. Two kinds of run come out of it: daily days, recognised
 * later by a non-empty first day, or seeds played on exactly one level source. Apart from the
 * seeds, an option given twice keeps its last value.
 */
#include "tools/bot/bot_options.h"

#include "daily/daily_level.h"

#include <charconv>
#include <string_view>

namespace ark::bot {
namespace {

// Accepts the text only when the number uses all of it: "12x" stops at the x and fails, as do an
// empty text and a value too large for the type. An unsigned target also refuses "-5". A failed
// call may still have written to the target, as "12x" leaves 12 there, so callers must check the
// result.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const char* BotUsage() {
    return "usage: bubble-ark-bot (--level N | --level-file PATH) [--seed S | --seeds A-B] "
           "[--skill 1|2|3] [--assets DIR] [--data-dir DIR] [--frames LIMIT] [--log-shots] "
           "[--until-won]\n"
           "       bubble-ark-bot --daily YYYY-MM-DD[..YYYY-MM-DD] [--assets DIR]";
}

std::optional<BotOptions> ParseBotOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    BotOptions options;
    bool seedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop index onto the value, so the loop does not read it again as an argument.
        // The next word is taken whatever it looks like: in "--level --seed", "--seed" becomes the
        // level text and is then refused as a number.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--log-shots") {
            options.logShots = true;
        } else if (arg == "--until-won") {
            options.untilWon = true;
        } else if (arg == "--level") {
            int n = 0;
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, n) || n < 1) {
                error = "--level needs a level number from 1, not '" + text + "'";
                return std::nullopt;
            }
            options.level = n;
        } else if (arg == "--daily") {
            if (!value(text)) return std::nullopt;
            // Without dots the position is npos, so the substring below is the whole text and a
            // single day serves as both ends of the range.
            const size_t dots = text.find("..");
            const auto first = daily::Day::Parse(std::string_view(text).substr(0, dots));
            const auto last = dots == std::string::npos
                                  ? first
                                  : daily::Day::Parse(std::string_view(text).substr(dots + 2));
            if (!first || !last || *last < *first) {
                error = "--daily needs a day YYYY-MM-DD or a range YYYY-MM-DD..YYYY-MM-DD, not '" +
                        text + "'";
                return std::nullopt;
            }
            options.dailyFirst = first->ToText();
            options.dailyLast = last->ToText();
        } else if (arg == "--level-file") {
            if (!value(options.levelFile)) return std::nullopt;
        } else if (arg == "--seed" || arg == "--seeds") {
            // Both spellings share this flag, because they write the same two fields.
            if (seedGiven) {
                error = "give one --seed or --seeds";
                return std::nullopt;
            }
            seedGiven = true;
            if (!value(text)) return std::nullopt;
            // The dash splits a range for --seeds alone. "--seeds 3-5" gives 3 and 5, "--seeds 7"
            // gives 7 and 7, while "--seed 3-5" stays whole and fails as a number.
            const size_t dash = arg == "--seeds" ? text.find('-') : std::string::npos;
            bool ok = false;
            if (dash == std::string::npos) {
                ok = ParseNumber(std::string_view(text), options.firstSeed);
                options.lastSeed = options.firstSeed;
            } else {
                // The order matters because the seeds are counted upwards until one equals the
                // last; a reversed range would run past it.
                ok = ParseNumber(std::string_view(text).substr(0, dash), options.firstSeed) &&
                     ParseNumber(std::string_view(text).substr(dash + 1), options.lastSeed) &&
                     options.firstSeed <= options.lastSeed;
            }
            if (!ok) {
                error = arg + " needs " +
                        (arg == "--seeds" ? "a range A-B with A <= B" : "a number") + ", not '" +
                        text + "'";
                return std::nullopt;
            }
        } else if (arg == "--skill") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, options.skill) || options.skill < 1 || options.skill > 3) {
                error = "--skill needs 1, 2 or 3, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, options.frames) || options.frames < 1) {
                error = "--frames needs a positive number, not '" + text + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    // The daily run returns before the level source check below, which it could not pass as it has
    // neither source.
    if (!options.dailyFirst.empty()) {
        if (options.level || !options.levelFile.empty()) {
            error = "--daily plays the daily levels: give no --level or --level-file with it";
            return std::nullopt;
        }
        return options;
    }
    // The two sides are equal when both sources are given (true, true) or neither is (false,
    // false). An empty file path counts as not given.
    if (options.level.has_value() == !options.levelFile.empty()) {
        error = "give exactly one of --level and --level-file";
        return std::nullopt;
    }
    return options;
}

}  // namespace ark::bot
