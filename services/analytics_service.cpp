/*
 * Hands out one shared analytics service and, by default, writes each call as a JSON line to a
 * local file. GetInstance checks the on/off setting, then the key, and only then creates the
 * service, so nothing is built while analytics is off.
 */
#include "services/analytics_service.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/wall_clock.h"
#include "services/json_text.h"
#include "services/service_settings.h"

#include <fstream>

namespace {

// Shared by GetInstance and Use. An empty service means that the next successful GetInstance makes
// a JsonlAnalytics.
struct State {
    std::unique_ptr<AnalyticsService> service;
    bool warnedKey = false;
};

State& Shared() {
    static State state;
    return state;
}

/// A JSON string literal of `text`.

}  // namespace

bool AnalyticsService::IsValidKey(std::string_view key) {
    if (key.size() != 32) return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

AnalyticsService* AnalyticsService::GetInstance(std::string_view apiKey) {
    if (!ServiceSettings::AnalyticsOn()) return nullptr;
    State& state = Shared();
    // The key is checked on every call, so a service installed through Use is also withheld while
    // the key is not valid.
    if (!IsValidKey(apiKey)) {
        if (!state.warnedKey)
            ark::log::Warning(
                "analytics is off: the attributionApiKey setting must be 32 upper-case letters "
                "and digits");
        state.warnedKey = true;
        return nullptr;
    }
    if (!state.service) state.service = std::make_unique<JsonlAnalytics>();
    return state.service.get();
}

void AnalyticsService::Use(std::unique_ptr<AnalyticsService> service) {
    Shared().service = std::move(service);
    Shared().warnedKey = false;
}

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void JsonlAnalytics::Connect(std::string_view reason) {
    Append("connect", reason);
}

void JsonlAnalytics::SendEvent(std::string_view name) {
    Append("event", name);
}

void JsonlAnalytics::Append(std::string_view kind, std::string_view name) {
    // The data folder is looked up at each write rather than in the constructor, and only when no
    // file was given.
    const std::filesystem::path file = file_.empty() ? ark::paths::DataDir() / kFile : file_;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << "{\"time\":" << json_text::Quoted(ark::WallClock::Now().ToText())
        << ",\"kind\":" << json_text::Quoted(kind) << ",\"name\":" << json_text::Quoted(name)
        << "}\n";
    // Flushing here brings a write error to light before the test below. The stream is opened
    // afresh for each line, so a later call can succeed after a failed one.
    out.flush();
    if (!out && !warned_) {
        ark::log::Warning("analytics: cannot append to " + file.string() + "; events are dropped");
        warned_ = true;
    }
}
