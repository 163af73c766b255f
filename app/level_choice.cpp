#include "app/level_choice.h"

#include "app/level_file_input.h"
#include "grid/creator_ball.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "round/game_event.h"

#include <functional>
#include <string_view>

namespace ark::app {
namespace {

/// Runs `load` with the reader's own error lines kept back: the caller prints the message
/// once, as the binary's error.
LevelLoadResult Quietly(const std::function<LevelLoadResult()>& load) {
    log::SetSink([](log::Level, std::string_view) {});
    LevelLoadResult result = load();
    log::SetSink({});
    return result;
}

}  // namespace

bool PrepareChosenLevel(const Options& options, std::string& error) {
    if (!options.level && options.levelFile.empty()) return true;
    // The reader checks every code against the catalogue, so the settings come first.
    if (!LevelEditorBase::THIS && !LevelEditorBase::CreateFromResource()) {
        error = "the game settings cannot be loaded (see the lines above)";
        return false;
    }
    // A level file stands for no level of the map unless --level says which: its stars and
    // score must not land on whatever level "OpenLevel" happens to hold.
    GameEvent::keepProgress = !options.levelFile.empty() ? options.level.has_value() : true;
    if (options.levelFile.empty()) {
        const int level = *options.level;
        const LevelLoadResult checked =
            Quietly([level] { return LevelData::LoadDataFromLocal(level); });
        if (!checked) {
            error = checked.error;
            return false;
        }
        // Stored only once the level is known to load: a refused choice must not become the
        // level every later plain launch opens.
        PlayerPrefs::SetInt("OpenLevel", level);
        PlayerPrefs::Save();
        return true;
    }

    std::string content;
    if (!ReadLevelFile(options.levelFile, content, error)) return false;
    const std::string source = log::Printable(options.levelFile);
    const LevelLoadResult checked =
        Quietly([&] { return LevelData::ProcessGameDataFromString(content, source); });
    if (!checked) {
        error = checked.error;
        return false;
    }
    // The round loads the same text through the same reader when its builder starts.
    creatorBall::levelLoader = [content, source](const std::function<void(int, int)>& done) {
        LevelLoadResult loaded = LevelData::ProcessGameDataFromString(content, source);
        if (loaded && done) done(LevelData::maxRows, LevelData::maxCols);
        return loaded;
    };
    // The level the file stands for, stored only once the file is accepted.
    if (options.level) {
        PlayerPrefs::SetInt("OpenLevel", *options.level);
        PlayerPrefs::Save();
    }
    return true;
}

}  // namespace ark::app
