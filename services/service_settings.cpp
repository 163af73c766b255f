/*
 * Keeps one settings object for the run, filled by the first Get from the packaged file or
 * directly by Use. Load collects the fields in a local object and hands it over once they have all
 * passed, so a refused file leaves no half-read mixture behind. The two switches are layered: a
 * number in the player preferences wins, and the packaged value is the fallback given to GetInt.
 */
#include "services/service_settings.h"

#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/player_prefs.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Empty means that nothing has been read yet. Being a static inside a function, the holder is
// built on the first call, whatever the order in which other globals start.
std::optional<ServiceSettings>& Current() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

std::string At(const ark::json::Value& v) {
    return "line " + std::to_string(v.position().line) + ", column " +
           std::to_string(v.position().column);
}

}  // namespace

std::string ServiceSettings::Load(const std::filesystem::path& file, ServiceSettings& into) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return name + ": cannot be read (" + file.string() + ")";
    std::ostringstream text;
    text << in.rdbuf();
    const ark::json::ParseResult parsed = ark::json::Parse(text.str());
    if (!parsed) return name + ": " + parsed.error->ToString();
    const auto* members = parsed.value.AsObject();
    if (!members) return name + ": line 1, column 1: expected an object of settings";

    ServiceSettings s;
    // A field that the file leaves out keeps the default of the fresh object.
    for (const ark::json::Member& m : *members) {
        std::string* text_field = m.key == "productName"           ? &s.productName
                                  : m.key == "packageIdentifier"   ? &s.packageIdentifier
                                  : m.key == "storeDetailsAddress" ? &s.storeDetailsAddress
                                  : m.key == "googlePlayURL"       ? &s.googlePlayURL
                                  : m.key == "attributionApiKey"   ? &s.attributionApiKey
                                                                   : nullptr;
        bool* switch_field = m.key == "reminders"   ? &s.reminders
                             : m.key == "analytics" ? &s.analytics
                                                    : nullptr;
        if (text_field) {
            const std::string* value = m.value.AsString();
            // The position given is that of the value, not of its key.
            if (!value) return name + ": " + At(m.value) + ": \"" + m.key + "\" must be a text";
            *text_field = *value;
        } else if (switch_field) {
            const std::optional<bool> value = m.value.AsBool();
            if (!value)
                return name + ": " + At(m.value) + ": \"" + m.key + "\" must be true or false";
            *switch_field = *value;
        } else if (m.key == "popupShowInterval") {
            const std::optional<int64_t> value = m.value.AsInteger();
            // The range is checked on the 64-bit value, before the cast, so a huge number is
            // refused instead of wrapping into range. -1 and 1000 pass; -2 and 1001 do not.
            if (!value || *value < -1 || *value > 1000)
                return name + ": " + At(m.value) +
                       ": \"popupShowInterval\" must be a whole number from -1 to 1000";
            s.popupShowInterval = static_cast<int>(*value);
        } else {
            // An unknown key refuses the whole file, so a misspelt name gets reported. A new
            // setting needs a branch above and a place in this list.
            return name + ": " + At(m.value) + ": unknown field \"" + m.key +
                   "\" (the fields are productName, packageIdentifier, storeDetailsAddress, "
                   "googlePlayURL, popupShowInterval, attributionApiKey, reminders, analytics)";
        }
    }
    into = std::move(s);
    return {};
}

const ServiceSettings& ServiceSettings::Get() {
    std::optional<ServiceSettings>& current = Current();
    if (!current) {
        ServiceSettings loaded;
        // After an error loaded still holds the built-in defaults, and these are stored too, so
        // the file is not tried again before Reload.
        if (std::string error = Load(ark::paths::AssetsDir() / kFile, loaded); !error.empty())
            ark::log::Warning(error +
                              "; the review, reminder and analytics services use their "
                              "defaults");
        current = std::move(loaded);
    }
    // The reference points into the holder: do not keep it across Reload, which destroys the
    // object.
    return *current;
}

void ServiceSettings::Use(const ServiceSettings& settings) {
    Current() = settings;
}

void ServiceSettings::Reload() {
    Current().reset();
}

bool ServiceSettings::RemindersOn() {
    // A stored 0 means off even when the file says true; with nothing stored, true in the file
    // becomes the fallback 1.
    return ark::PlayerPrefs::GetInt(kRemindersKey, Get().reminders ? 1 : 0) != 0;
}

bool ServiceSettings::AnalyticsOn() {
    return ark::PlayerPrefs::GetInt(kAnalyticsKey, Get().analytics ? 1 : 0) != 0;
}

void ServiceSettings::SetRemindersOn(bool on) {
    ark::PlayerPrefs::SetInt(kRemindersKey, on ? 1 : 0);
    ark::PlayerPrefs::Save();
}

void ServiceSettings::SetAnalyticsOn(bool on) {
    ark::PlayerPrefs::SetInt(kAnalyticsKey, on ? 1 : 0);
    ark::PlayerPrefs::Save();
}
