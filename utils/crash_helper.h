#pragma once
// The context a crash report carries: which scene was running and which one came before, the
// last selected UI object and the level being played. One lives across every scene.
//
// Caught failures go through ReportCaughtFailure everywhere, so reports read the same wherever
// they come from.
#include "platform/game_object.h"
#include "platform/object.h"
#include "utils/message_text.h"
#include "utils/singleton_mono.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Vennic::Utils {

/// One labelled value shown in a caught-failure line, e.g. {"paused", paused}.
struct CrashField {
    template <class V>
    CrashField(std::string fieldName, const V& fieldValue)  // NOLINT: reads as a pair
        : name(std::move(fieldName)), value(Logs::MessageText(fieldValue)) {}
    std::string name;
    std::string value;
};

class CrashHelper final : public SingletonMono<CrashHelper> {
  public:
    // The custom keys of the crash reports.
    static constexpr std::string_view kCurrentSceneKey = "Current Scene";
    static constexpr std::string_view kLastSceneKey = "Last Scene";
    static constexpr std::string_view kSelectedObjectKey = "Selected GameObject";
    static constexpr std::string_view kCurrentLevelKey = "Current Level";
    static constexpr std::string_view kGameStatusKey = "GameStatus";
    static constexpr std::string_view kUsingAdsKey = "Using Ads";
    static constexpr std::string_view kRewardVideoKey = "Reward Video";

    /// The level the round controller is playing, or nothing when there is no round. The round
    /// controller sets this when it is created and clears it when it goes.
    static inline std::function<std::optional<int>()> currentLevelProvider;

    /// The last selected UI object written to the keys.
    ark::Handle<ark::GameObject> m_lastSelectedObj;
    /// The last level written to the keys.
    int m_lastLevel = 0;

    /// Checks what the crash-report service needs (its folder can be written) and starts it;
    /// logs an error naming the status when something is missing. Returns whether it started.
    /// The app calls this at start-up; the first CrashHelper to wake calls it too.
    static bool StartCrashReports();

    /// Reports a failure a handler caught and survived: one crash-log line, then a non-fatal
    /// report. The line reads "InitScript.OnApplicationPause() exception in gameobject
    /// MainCamera: " followed by "   field: value" for each field and "   " + the message.
    static void ReportCaughtFailure(std::string_view className, std::string_view methodName,
                                    std::string_view objectName,
                                    std::initializer_list<CrashField> fields,
                                    const std::exception& failure);
    /// The crash-log line ReportCaughtFailure writes.
    static std::string CaughtFailureLine(std::string_view className, std::string_view methodName,
                                         std::string_view objectName,
                                         std::initializer_list<CrashField> fields,
                                         std::string_view message);

    /// Becomes the instance (see SingletonMono), starts the reports and writes the scene keys;
    /// from then on it follows every scene change.
    void Awake() override;
    /// Writes the selected object and the current level when they changed.
    void Update() override;
    void OnDestroy() override;

  private:
    void OnSceneChanged(const std::string& previous, const std::string& next);
};

}  // namespace Vennic::Utils
