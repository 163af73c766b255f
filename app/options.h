#pragma once
// The game binary's command line.
#include "platform/wall_clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ark::app {

struct Options {
    bool headless = false;
    std::optional<int> frames;      // stop after this many frames
    std::optional<uint64_t> seed;   // seed of the random generator
    std::string dataDir;            // preference store and reports
    std::string assetsDir;          // packaged data
    std::string scene;              // first scene
    std::string screenshot;         // PNG of the last frame
    std::optional<int> level;       // start in the game scene with this level ("OpenLevel")
    std::string levelFile;          // play this level file instead of a packaged level
    std::string daily;              // play this day's daily level ("YYYY-MM-DD")
    std::string shots;              // scripted shots "x,y;x,y;..." in world units
    std::string script;             // a file of steps (wait, tap, drag, shoot, key, screenshot)
    bool autoStart = false;         // skip the round's start banner
    std::optional<DateTime> now;    // the wall clock starts at this moment
    double clockOffset = 0;         // seconds added to the wall clock
    bool dev = false;               // development keys W, L, D and M, and the development panel
    std::optional<bool> reminders;  // the player's reminder switch, stored when given
    std::optional<bool> analytics;  // the player's analytics switch, stored when given
    std::string renderer;           // auto, software or accelerated; empty: the preference
    bool showDueReminders = false;  // show the reminders that are due and exit (the user timer)
    std::string ads;                // house advertisements: normal, fail, slow or none
    int width = 540;
    int height = 960;
    bool frameStats = false;  // a window prints when its first frame shows, and frame times
    bool verbose = false;
    bool debug = false;  // debug lines too (implies verbose)
    bool help = false;
};

/// Parses argv. On a bad argument, returns nullopt and fills `error`. --level and --level-file
/// start in the game scene unless --scene names another.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The text of --help.
std::string HelpText();

}  // namespace ark::app
