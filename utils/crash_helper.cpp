/*
 * Keeps the crash reports' custom keys in step with the game and reports failures that were
 * caught. Awake writes the first values and subscribes to scene changes; after that OnSceneChanged
 * updates the scene keys, while Update polls the selection and the level and writes a key only
 * when its value differs from the last one written. OnDestroy ends the subscription.
 * ReportCaughtFailure is static and uses none of this state, so it works without an instance.
 */
#include "utils/crash_helper.h"

#include "platform/crash_reports.h"
#include "platform/engine.h"
#include "platform/ui_events.h"
#include "utils/logs_manager.h"

#include <string>

namespace Vennic::Utils {
namespace {

// A report that says "Invalid" is easier to read than one with an empty value.
std::string SceneText(const std::string& scene) {
    return scene.empty() ? "Invalid" : scene;
}

}  // namespace

bool CrashHelper::StartCrashReports() {
    const auto status = ark::CrashReports::Start();
    if (status == ark::CrashReports::DependencyStatus::Available) return true;
    Logs::LogsManager::LogError(std::string("Could not resolve all crash report dependencies: ") +
                                ark::CrashReports::ToString(status));
    return false;
}

std::string CrashHelper::CaughtFailureLine(std::string_view className, std::string_view methodName,
                                           std::string_view objectName,
                                           std::initializer_list<CrashField> fields,
                                           std::string_view message) {
    std::string line;
    line += className;
    line += ".";
    line += methodName;
    line += "() exception in gameobject ";
    line += objectName;
    line += ": ";
    // With no fields, the message follows the object name after the colon and spaces.
    for (const CrashField& field : fields) line += "   " + field.name + ": " + field.value;
    line += "   ";
    line += message;
    return line;
}

void CrashHelper::ReportCaughtFailure(std::string_view className, std::string_view methodName,
                                      std::string_view objectName,
                                      std::initializer_list<CrashField> fields,
                                      const std::exception& failure) {
    const std::string line =
        CaughtFailureLine(className, methodName, objectName, fields, failure.what());
    // Straight to the engine log rather than through LogsManager, which would put a second
    // copy of the line into the crash log.
    ark::log::Error(line);
    // The line is logged before the failure is recorded, so it is already in the crash log by
    // then.
    ark::CrashReports::Log(line);
    ark::CrashReports::RecordNonFatal(failure);
}

void CrashHelper::Awake() {
    SingletonMono::Awake();
    // The base class decides who is the instance, so it runs first. Any other copy stops here and
    // neither writes keys nor subscribes.
    if (!isInstance()) return;
    // The app may have started the reports already.
    if (!ark::CrashReports::writingFiles()) StartCrashReports();

    ark::Engine& engine = ark::Engine::Get();
    const std::string scene = SceneText(engine.activeSceneName());
    ark::CrashReports::SetCustomKey(kCurrentSceneKey, scene);
    // No scene came before this one yet, so both keys begin with the active scene.
    ark::CrashReports::SetCustomKey(kLastSceneKey, scene);
    ark::CrashReports::SetCustomKey(kSelectedObjectKey, "null");
    // The this passed last marks the subscription's owner. OnDestroy unsubscribes by it, as the
    // lambda must not be called once the object is gone.
    engine.activeSceneChanged.Subscribe(
        [this](const std::string& previous, const std::string& next) {
            OnSceneChanged(previous, next);
        },
        this);
}

void CrashHelper::OnSceneChanged(const std::string& previous, const std::string& next) {
    ark::CrashReports::SetCustomKey(kCurrentSceneKey, SceneText(next));
    ark::CrashReports::SetCustomKey(kLastSceneKey, SceneText(previous));
}

void CrashHelper::Update() {
    ark::GameObject* selected = ark::UiEvents::selectedObject().get();
    // A selected object that has since been destroyed counts as a change to none.
    if (selected != m_lastSelectedObj.get() || (!selected && m_lastSelectedObj.id())) {
        m_lastSelectedObj = selected;
        ark::CrashReports::SetCustomKey(kSelectedObjectKey, selected ? selected->name() : "null");
    }

    // The provider is empty when no round controller has set it, and calling an empty
    // std::function throws. Without a level the key keeps the last one played.
    if (!currentLevelProvider) return;
    if (const std::optional<int> level = currentLevelProvider(); level && *level != m_lastLevel) {
        m_lastLevel = *level;
        ark::CrashReports::SetCustomKey(kCurrentLevelKey, std::to_string(*level));
    }
}

void CrashHelper::OnDestroy() {
    ark::Engine::Get().activeSceneChanged.UnsubscribeOwner(this);
    SingletonMono::OnDestroy();
}

}  // namespace Vennic::Utils
