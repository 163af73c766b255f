#pragma once
// A headless engine with the services' stand-ins installed, an in-memory preference store, a
// pinned wall clock and the log lines captured, so each test sees only its own calls.
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "round/game_event.h"
#include "services/analytics_service.h"
#include "services/notification_service.h"
#include "services/service_settings.h"
#include "services/store_review.h"
#include "support/engine_fixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ark::test {

class ServicesFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::OpenInMemory();
        ServiceSettings settings;
        settings.productName = "Bubble Ark";
        settings.packageIdentifier = "org.example.game";
        settings.storeDetailsAddress = "https://store.example/details?id=";
        settings.googlePlayURL = "https://store.example/rate";
        settings.attributionApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        ServiceSettings::Use(settings);
        auto review = std::make_unique<RecordingStoreReview>();
        // The raw pointer has to be taken before the move, because the unique_ptr is null
        // afterwards. The same holds for the other two recorders.
        store = review.get();
        StoreReview::Use(std::move(review));
        auto notes = std::make_unique<RecordingNotifications>();
        notifications = notes.get();
        NotificationService::Use(std::move(notes));
        auto analyticsService = std::make_unique<RecordingAnalytics>();
        analytics = analyticsService.get();
        AnalyticsService::Use(std::move(analyticsService));
        // The sink captures this fixture, so TearDown must replace it before the fixture is
        // destroyed.
        log::SetSink([this](log::Level level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
        SetNow("2026-03-05 09:00:00");
    }
    void TearDown() override {
        // The engine goes down while the recorders and the sink are still installed, so calls made
        // during the reset still land in them.
        EngineFixture::TearDown();
        GameEvent::OnStatus.Clear();
        log::SetSink({});
        WallClock::UseDeviceClock();
        StoreReview::Use(nullptr);
        NotificationService::Use(nullptr);
        AnalyticsService::Use(nullptr);
        ServiceSettings::Reload();
        PlayerPrefs::OpenInMemory();
    }

    // The text must be a date that Parse accepts, since its result is dereferenced directly.
    static void SetNow(const char* text) { WallClock::Pin(*DateTime::Parse(text)); }

    /// Log lines of `level` that contain `part`.
    int CountLines(log::Level level, std::string_view part) const {
        // The level must match exactly, and a line that holds `part` twice still counts once.
        int n = 0;
        for (const auto& [l, text] : lines)
            if (l == level && text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Logged(std::string_view part) const {
        for (const auto& line : lines)
            if (line.second.find(part) != std::string::npos) return true;
        return false;
    }

    RecordingStoreReview* store = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingAnalytics* analytics = nullptr;
    std::vector<std::pair<log::Level, std::string>> lines;
};

}  // namespace ark::test
