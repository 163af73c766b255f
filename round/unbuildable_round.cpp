/*
 * Turns a failed level build into a stored reason, an error log, a non-fatal report and a way out:
 * the map scene if there is one, else quitting.
 */
#include "round/unbuildable_round.h"

#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "utils/logs_manager.h"

namespace {

constexpr const char* kMapScene = "map";

}  // namespace

void UnbuildableRound::Refuse(const std::string& why) {
    reason_ = why;
    Vennic::Utils::Logs::LogsManager::LogError("the level cannot be built: " + why);
    ark::CrashReports::RecordNonFatal("LevelLoadException", why);
    ark::Engine& engine = ark::Engine::Get();
    if (engine.HasScene(kMapScene))
        engine.LoadScene(kMapScene);
    else
        engine.Quit();
}
