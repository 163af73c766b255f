/*
 * Plays an advertisement network whose answers come from the Raise methods, called by hand. Create
 * gives the ad to the caller and keeps a raw pointer in live_, which Find searches and the ad's
 * destructor removes. The service must outlive its ads, because they write to it through owner_.
 */
#include "services/recording_ad_service.h"

#include <algorithm>

namespace ark::ads {

RecordingAdService::Ad::~Ad() {
    if (owner_) std::erase(owner_->live_, this);
}

void RecordingAdService::Ad::Load() {
    ++loads;
    owner_->calls.push_back(std::string("Load ") + FormatName(format));
}

void RecordingAdService::Ad::Show() {
    owner_->calls.push_back(std::string("Show ") + FormatName(format));
    if (format == AdFormat::Banner) {
        // A banner becomes visible without having been loaded, and it does not add to shows.
        visible = true;
        return;
    }
    // One load pays for one showing: Show clears loaded, so a second Show without another
    // RaiseLoaded reports failedToShow and leaves shows unchanged.
    if (!loaded) {
        if (events.failedToShow) events.failedToShow("not loaded");
        return;
    }
    ++shows;
    loaded = false;
    visible = true;
}

void RecordingAdService::Ad::Hide() {
    owner_->calls.push_back(std::string("Hide ") + FormatName(format));
    visible = false;
}

void RecordingAdService::Ad::Destroy() {
    owner_->calls.push_back(std::string("Destroy ") + FormatName(format));
    // The object stays in live_ until its destructor runs, so Find has to pass over it by this
    // flag.
    destroyed = true;
    visible = false;
    loaded = false;
}

void RecordingAdService::Ad::RaiseLoaded() {
    loaded = true;
    if (events.loaded) events.loaded();
}

void RecordingAdService::Ad::RaiseFailedToLoad(const std::string& message) {
    loaded = false;
    if (events.failedToLoad) events.failedToLoad(message);
}

void RecordingAdService::Ad::RaiseClosed(bool watchedToEnd) {
    visible = false;
    if (watchedToEnd && events.userEarnedReward) events.userEarnedReward();
    if (events.closed) events.closed();
}

void RecordingAdService::Initialize(std::function<void(const std::string&)> ready) {
    calls.push_back("Initialize");
    ready_ = std::move(ready);
}

void RecordingAdService::SetTestDeviceIds(const std::vector<std::string>& ids) {
    calls.push_back("SetTestDeviceIds " + std::to_string(ids.size()));
    testDeviceIds = ids;
}

std::unique_ptr<AdObject> RecordingAdService::Create(AdFormat format, const std::string& unit) {
    calls.push_back(std::string("Create ") + FormatName(format));
    auto ad = std::make_unique<Ad>(*this, format, unit);
    live_.push_back(ad.get());
    return ad;
}

void RecordingAdService::RaiseReady(const std::string& status) {
    if (ready_) ready_(status);
}

RecordingAdService::Ad* RecordingAdService::Find(AdFormat format) const {
    // With two live ads of one format, the one created first is returned.
    for (Ad* ad : live_)
        if (ad->format == format && !ad->destroyed) return ad;
    return nullptr;
}

int RecordingAdService::Count(const std::string& prefix) const {
    // rfind with position 0 matches at the start alone, so "Load" counts loads of all formats and
    // "Load Banner" just the banners.
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

}  // namespace ark::ads
