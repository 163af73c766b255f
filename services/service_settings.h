#pragma once
// The settings of the outside services (review, reminders, analytics): packaged defaults in
// assets/services.json and the player's own switches in the preference store.
#include <filesystem>
#include <string>

struct ServiceSettings {
    /// The app's product name; the notification channels are built from it.
    std::string productName = "Bubble Ark";
    /// The app's own package identifier, appended to the store's details address.
    std::string packageIdentifier;
    std::string storeDetailsAddress;
    /// The store page the older rate-us popup opens.
    std::string googlePlayURL;
    /// RateUsManager shows its popup on every this many calls (-1 every call but the first,
    /// 0 never).
    int popupShowInterval = 4;
    /// The analytics key: 32 upper-case letters and digits, or analytics stays off.
    std::string attributionApiKey;
    /// Packaged defaults of the two switches; the player's switches override them.
    bool reminders = true;
    bool analytics = true;

    static constexpr const char* kFile = "services.json";
    /// Preference keys of the player's switches (1 on, 0 off; absent: the packaged default).
    static constexpr const char* kRemindersKey = "RemindersOn";
    static constexpr const char* kAnalyticsKey = "AnalyticsOn";

    /// The store page of this app: the details address with the package identifier.
    std::string StorePageAddress() const { return storeDetailsAddress + packageIdentifier; }

    /// The settings of the run, read from the assets folder on first use. A file that is
    /// missing or refused is reported once and the built-in defaults are used, with the
    /// addresses and the key empty (so nothing is opened and analytics stays off).
    static const ServiceSettings& Get();
    /// Replaces the settings of the run (tests); Reload() reads the file again.
    static void Use(const ServiceSettings& settings);
    static void Reload();
    /// Reads `file` into `into`; returns an empty string, or a message naming the file, the
    /// line and the field, leaving `into` unchanged.
    static std::string Load(const std::filesystem::path& file, ServiceSettings& into);

    /// The player's switches with the packaged defaults under them.
    static bool RemindersOn();
    static bool AnalyticsOn();
    /// Stores the player's switch and saves the preferences.
    static void SetRemindersOn(bool on);
    static void SetAnalyticsOn(bool on);
};
