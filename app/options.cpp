/*
 * Turns command-line arguments into an Options value, or into an error message for the first
 * argument that cannot be used. ParseOptions walks the list once from left to right, taking the
 * following element where an option needs a value and sending numbers through ParseNumber. Rules
 * that involve several options wait until the walk is over, so the order of the arguments does not
 * affect them. HelpText is written by hand and shares nothing with the parser, so a changed option
 * has to be changed in both places.
 */
#include "app/options.h"

#include "daily/daily_level.h"
#include "platform/display.h"
#include "services/ad_setup.h"

#include <charconv>
#include <cmath>

namespace ark::app {
namespace {

// Succeeds only when the whole text is one number that fits T. std::from_chars skips no leading
// blanks and takes no plus sign, and the ptr == end test refuses trailing text: "12x" parses as 12
// but stops at the x. In that case `out` has already been overwritten, so callers must not use it
// after a false result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string HelpText() {
    return R"(usage: bubble-ark [OPTIONS]

  --headless          no window and no sound device; a fixed clock of exactly 1/60 s a frame,
                      run as fast as the CPU allows; in the game scene the run ends with the
                      round (or when the shots are used up and the field is still) and prints
                      one JSON line with its outcome
  --frames N          stop after N frames
  --seed S            seed the random generator (same seed, same game)
  --data-dir DIR      folder of the preference store and local reports
                      (default: $XDG_DATA_HOME/bubble-ark or ~/.local/share/bubble-ark); a
                      folder that cannot be created or written is refused with exit 2
  --assets DIR        folder of the packaged data (default: next to the binary)
  --scene NAME        start in that scene (splash, preload, map, game, gallery, demo,
                      economy); the game starts at the splash
  --level N           play level N: start in the game scene with the preference OpenLevel = N
  --level-file PATH   play the level file PATH (not packaged) in the game scene; a file the
                      level reader refuses is reported with its line and the game exits with 2.
                      The round stores no progress unless --level N names the level it stands
                      for
  --shots LIST        scripted shots: world points x,y separated by ';', each fired (press,
                      hold, release) as soon as a ball is loaded and the round is playing
  --script FILE       run the steps of FILE, one a line: wait SECONDS, tap NAME, drag X1,Y1
                      X2,Y2 SECONDS (screen fractions), shoot X,Y (world point), key escape,
                      screenshot FILE; a step that cannot be done names its line and the game
                      exits with 1. Headless, the run ends with the script and prints one JSON
                      line: the round's outside a round ("scene":"map", lives, gems, coins,
                      open_level, stars), the round's own line with "scene":"game" inside one
  --daily YYYY-MM-DD  play that day's daily level in the game scene (proven first unless the
                      store keeps it); its stars and best score are kept for that day
  --auto-start        skip the round's start banner
  --now "YYYY-MM-DD HH:MM:SS"
                      the wall clock (lives refilled while away) starts at that local time
  --clock-offset S    seconds added to the wall clock (negative sets it back)
  --ads MODE          house advertisements load normally, fail, slow or not at all
                      (normal|fail|slow|none; default from the settings)
  --dev               development keys: W wins, L loses, D clears the field, M leaves one move;
                      a DEV button opens shortcuts (review prompt, test notification, ...)
  --reminders on|off  switch the daily reminder notification on or off (kept for later runs)
  --analytics on|off  switch the local analytics file on or off (kept for later runs)
  --show-due-reminders
                      show the reminders that are due on the desktop and exit (what the
                      reminder timer runs while the game is closed); with --headless
                      it only updates the schedule
  --screenshot FILE   write the last frame as PNG
  --size WxH          window or off-screen size in pixels (default 540x960)
  --renderer NAME     auto (default: SDL's software renderer where OpenGL draws on the CPU),
                      software or accelerated; kept as the preference "Renderer"
  --frame-stats       in a window: print when the first frame is shown, and at the end the
                      frames shown per second and the frame times after the first second
  --verbose           print information lines too
  --debug             print debug lines as well (many a second, one per new ball)
  --help              this text
)";
}

// `args` must not contain the program name, because element 0 is already read as an option. When
// an option with a value is repeated, the later one wins. `error` is written only on failure and
// is otherwise left as the caller passed it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next element by advancing the loop's own index, so the loop does not see
        // the value again as an option. The element is taken even when it starts with a dash,
        // which is what lets "--clock-offset -3600" work. The pointer refers into `args`, and null
        // means `error` is already filled and the caller just returns.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--debug") {
            // Debug switches verbose on too. No option switches either of them off, so the order
            // of --debug and --verbose makes no difference.
            o.verbose = o.debug = true;
        } else if (a == "--auto-start") {
            o.autoStart = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--show-due-reminders") {
            o.showDueReminders = true;
        } else if (a == "--reminders" || a == "--analytics") {
            const std::string* v = value("on or off");
            if (!v) return std::nullopt;
            // Has to come before the comparison with "on" below, which would otherwise turn a
            // typing mistake such as "onn" into off. The fields are optional booleans with three
            // states: not given, on and off.
            if (*v != "on" && *v != "off") {
                error = a + " needs on or off, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--reminders" ? o.reminders : o.analytics) = *v == "on";
        } else if (a == "--shots") {
            // Kept as raw text: only the presence of a value is checked here, so a malformed list
            // still passes this function. ScriptedRound::ParseShots is the reader that checks the
            // points.
            const std::string* v = value("a list of shots like 0.5,2;-1,3");
            if (!v) return std::nullopt;
            o.shots = *v;
        } else if (a == "--script") {
            const std::string* v = value("the path of a script file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--now") {
            const std::string* v = value("a date and time like \"2026-12-24 18:30:00\"");
            if (!v) return std::nullopt;
            // Parse gives an empty optional for text it cannot read. That would look the same as
            // --now not being given, so it is turned into an error at once.
            o.now = DateTime::Parse(*v);
            if (!o.now) {
                error =
                    "--now needs a date and time like \"2026-12-24 18:30:00\", not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            const std::string* v = value("normal, fail, slow or none");
            if (!v) return std::nullopt;
            if (!ark::ads::IsAdMode(*v)) {
                error = "--ads needs normal, fail, slow or none, not '" + *v + "'";
                return std::nullopt;
            }
            o.ads = *v;
        } else if (a == "--clock-offset") {
            const std::string* v = value("a number of seconds");
            if (!v) return std::nullopt;
            // The finiteness test is needed because from_chars reads "inf" and "nan" as valid
            // doubles. Negative values pass and set the clock back.
            if (!ParseNumber(*v, o.clockOffset) || !std::isfinite(o.clockOffset)) {
                error = "--clock-offset needs a number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag, so the arguments after it are still checked and a bad one still
            // gives an error.
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            int n = 0;
            if (!v) return std::nullopt;
            // The text "-3" is a valid int, so the lower limit needs its own test. Zero is
            // accepted and stored as a present value, which differs from leaving the option out.
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames needs a whole number of at least 0, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seed") {
            const std::string* v = value("a seed");
            uint64_t s = 0;
            if (!v) return std::nullopt;
            // The type is unsigned, so from_chars refuses a minus sign by itself and no range test
            // is needed. Values from 0 up to the largest 64-bit number pass; a larger one is
            // reported as out of range and refused.
            if (!ParseNumber(*v, s)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--level") {
            const std::string* v = value("a level number");
            int n = 0;
            if (!v) return std::nullopt;
            // Level numbers start at 1, so 0 is refused although it parses.
            if (!ParseNumber(*v, n) || n < 1) {
                error = "--level needs a level number of at least 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--daily") {
            const std::string* v = value("a day like 2027-01-01");
            if (!v) return std::nullopt;
            // Parsed only to check that the day exists; the result is dropped and the text is what
            // Options keeps, so whoever uses it has to parse it again.
            if (!daily::Day::Parse(*v)) {
                error = "--daily needs a day like 2027-01-01 that exists, not '" + *v + "'";
                return std::nullopt;
            }
            o.daily = *v;
        } else if (a == "--level-file") {
            const std::string* v = value("the path of a level file");
            if (!v) return std::nullopt;
            // An empty path has to be refused here, because the checks after the loop read an
            // empty levelFile as "option not given".
            if (v->empty()) {
                error = "--level-file needs the path of a level file";
                return std::nullopt;
            }
            o.levelFile = *v;
        } else if (a == "--data-dir" || a == "--assets" || a == "--scene" || a == "--screenshot") {
            const std::string* v = value("a value");
            if (!v) return std::nullopt;
            // An unset variable in a script must not quietly mean "the default folder".
            if (v->empty()) {
                error = a + " needs a value, not an empty one";
                return std::nullopt;
            }
            (a == "--data-dir" ? o.dataDir
             : a == "--assets" ? o.assetsDir
             : a == "--scene"  ? o.scene
                               : o.screenshot) = *v;
        } else if (a == "--renderer") {
            const std::string* v = value("auto, software or accelerated");
            if (!v) return std::nullopt;
            // `choice` is a throwaway that the parser function needs as its output. Options keeps
            // the text, where an empty string means that the preference decides.
            if (RendererChoice choice; !Display::ParseRendererChoice(*v, choice)) {
                error = "--renderer needs auto, software or accelerated, not '" + *v + "'";
                return std::nullopt;
            }
            o.renderer = *v;
        } else if (a == "--size") {
            const std::string* v = value("a size like 540x960");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            // Splits at the first x: "540x960" gives x = 3, so the parts are "540" and "960". A
            // second x stays in the height part and makes it fail, as does a missing number. The
            // limits are inclusive, so 64 and 8192 pass. Width and height are written straight
            // into `o`, which is harmless on failure because `o` is then discarded.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Done after the loop so that the conflict is found whichever option comes first. --level and
    // --level-file may be given together: the file is what is played and the number names the
    // level it stands for.
    if (!o.daily.empty() && (o.level || !o.levelFile.empty())) {
        error = "--daily plays the day's level: give no --level or --level-file with it";
        return std::nullopt;
    }
    // Fills in the scene only when none was named, so "--level 7" starts in "game" while "--level
    // 7 --scene map" keeps "map". With none of these options the scene stays empty.
    if ((o.level || !o.levelFile.empty() || !o.daily.empty()) && o.scene.empty()) o.scene = "game";
    return o;
}

}  // namespace ark::app
