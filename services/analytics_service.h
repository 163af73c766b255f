#pragma once
// The install-attribution analytics service, kept on the player's own machine: every call
// becomes one JSON line in analytics.jsonl in the data folder, which the player can read and
// delete. Nothing is sent anywhere, and the API key is never written or logged.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    /// Reports that the app is in use; `reason` is "start" or "resume".
    virtual void Connect(std::string_view reason) = 0;
    /// Records a named event.
    virtual void SendEvent(std::string_view name) = 0;

    /// An API key is 32 upper-case letters and digits.
    static bool IsValidKey(std::string_view key);

    /// The service for `apiKey`, or nullptr when analytics is switched off or the key is not a
    /// valid one (warned about once per run, without the key).
    static AnalyticsService* GetInstance(std::string_view apiKey);
    /// Replaces the service the game uses (tests install a RecordingAnalytics); nullptr goes
    /// back to the file in the data folder. Also forgets the warning about the key.
    static void Use(std::unique_ptr<AnalyticsService> service);
};

/// The real one: appends {"time":"YYYY-MM-DD HH:MM:SS","kind":"connect"|"event","name":...}
/// to a file. A write failure is logged once and the game goes on.
class JsonlAnalytics final : public AnalyticsService {
  public:
    static constexpr const char* kFile = "analytics.jsonl";
    /// Writes to `file`; the default is kFile in the data folder.
    explicit JsonlAnalytics(std::filesystem::path file = {});
    void Connect(std::string_view reason) override;
    void SendEvent(std::string_view name) override;

  private:
    void Append(std::string_view kind, std::string_view name);
    std::filesystem::path file_;
    bool warned_ = false;
};

/// The stand-in of tests: keeps the calls in memory.
class RecordingAnalytics final : public AnalyticsService {
  public:
    struct Call {
        std::string kind;  ///< "connect" or "event"
        std::string name;  ///< the reason of a connect, the name of an event
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    void Connect(std::string_view reason) override {
        calls.push_back({"connect", std::string(reason)});
    }
    void SendEvent(std::string_view name) override {
        calls.push_back({"event", std::string(name)});
    }
};
