/*
 * Imitates an advertisement network with timers. Each Ad registers itself with the service, and
 * Tick moves its loading or showing time forward. Outcomes are not reported at once: they are
 * queued with the ad's serial and delivered by Tick, so handlers run outside Load, Show and
 * CloseCard. The card drawer reads the state through ShownCard and BannerShown and sends the close
 * button back through CloseCard.
 */
#include "services/local_ad_service.h"

#include <algorithm>
#include <optional>

namespace ark::ads {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Unknown";
}

namespace {
// The house advertisements the cards show in turn; their art is drawn by HouseAdCard.
constexpr int kHouseAdCount = 3;
}  // namespace

// One advertisement. A full-screen one goes from Idle through Loading, Loaded and Showing back to
// Idle, so it has to be loaded again before each show. Gone is final.
class LocalAdService::Ad final : public AdObject {
  public:
    enum class State { Idle, Loading, Loaded, Showing, Gone };

    // Enters itself in the service's list by raw pointer; the caller owns the object, and the
    // destructor takes it out again through Detach.
    Ad(LocalAdService& owner, AdFormat format)
        : owner_(&owner), format_(format), serial_(owner.nextSerial_++) {
        owner_->ads_.push_back(this);
    }
    ~Ad() override { Detach(); }

    void Load() override {
        // A second Load while loading does not restart the countdown. Loading an ad that is
        // already Loaded does start over.
        if (state_ == State::Gone || state_ == State::Loading || state_ == State::Showing) return;
        state_ = State::Loading;
        const auto& c = owner_->config_;
        remaining_ = c.mode == LocalAdConfig::Mode::Slow ? c.slowLoadSeconds : c.loadSeconds;
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        if (state_ == State::Gone) return;
        if (format_ == AdFormat::Banner) {
            // A banner shows once loaded and stays loaded; before that the strip waits.
            visible_ = true;
            return;
        }
        // Posted rather than called, so the handler does not run inside the caller's Show.
        if (state_ != State::Loaded) {
            Post([this] {
                if (events.failedToShow) events.failedToShow("No advertisement loaded");
            });
            return;
        }
        // Only one full-screen card can show at a time. The refused ad stays Loaded and can be
        // shown later without another Load.
        for (Ad* other : owner_->ads_) {
            if (other != this && other->state_ == State::Showing) {
                Post([this] {
                    if (events.failedToShow)
                        events.failedToShow("Another advertisement is showing");
                });
                return;
            }
        }
        state_ = State::Showing;
        elapsed_ = 0;
        houseAd_ = owner_->nextHouseAd_;
        // The index runs 0, 1, 2 and back to 0, shared by all ads of the service.
        owner_->nextHouseAd_ = (owner_->nextHouseAd_ + 1) % kHouseAdCount;
    }
    void Hide() override {
        if (format_ == AdFormat::Banner) visible_ = false;
    }
    // The ad stays in the service's list until its destructor runs. Events still queued for it
    // then find empty handlers and do nothing.
    void Destroy() override {
        state_ = State::Gone;
        visible_ = false;
        events = {};
    }

    void Tick(double seconds) {
        if (state_ == State::Loading) {
            remaining_ -= seconds;
            // With 1.0 second to load and ticks of 0.4, the rest goes 0.6, 0.2, -0.2, so loading
            // ends on the third tick. Fail mode waits just as long before it reports.
            if (remaining_ > 0) return;
            if (owner_->config_.mode == LocalAdConfig::Mode::Fail) {
                state_ = State::Idle;
                Post([this] {
                    if (events.failedToLoad) events.failedToLoad("No fill (house ads set to fail)");
                });
            } else {
                state_ = State::Loaded;
                Post([this] {
                    if (events.loaded) events.loaded();
                });
            }
        } else if (state_ == State::Showing) {
            elapsed_ += seconds;
        }
    }

    double Duration() const {
        const auto& c = owner_->config_;
        return format_ == AdFormat::Rewarded ? c.rewardedSeconds : c.interstitialCloseSeconds;
    }
    bool CanClose() const {
        // A rewarded card may be closed at any time (and then earns nothing).
        return format_ == AdFormat::Rewarded || elapsed_ >= Duration();
    }
    void Close() {
        // Decided at the moment of closing and carried in the event, since elapsed_ may change
        // before delivery. With a run of 5 seconds, closing at 4.9 earns nothing. The reward event
        // comes before the closed event.
        const bool earned = format_ == AdFormat::Rewarded && elapsed_ >= Duration();
        state_ = State::Idle;
        Post([this, earned] {
            if (earned && events.userEarnedReward) events.userEarnedReward();
            if (events.closed) events.closed();
        });
    }
    // Runs from whichever ends first, the ad or the service. The cleared owner keeps the ad's
    // destructor from reaching into a service that is gone and makes Post drop its events.
    void Detach() {
        if (!owner_) return;
        std::erase(owner_->ads_, this);
        owner_ = nullptr;
    }
    void Post(std::function<void()> event) {
        if (owner_) owner_->Post(serial_, std::move(event));
    }

    LocalAdService* owner_;
    AdFormat format_;
    uint64_t serial_;
    State state_ = State::Idle;
    double remaining_ = 0;
    double elapsed_ = 0;
    int houseAd_ = 0;
    bool visible_ = false;
};

LocalAdService::LocalAdService(LocalAdConfig config) : config_(config) {
    current = this;
}

LocalAdService::~LocalAdService() {
    // Walks a copy because Detach erases from ads_.
    for (Ad* ad : std::vector<Ad*>(ads_)) ad->Detach();
    // A newer service may have taken over current, and an older one must not clear it.
    if (current == this) current = nullptr;
}

// Only stores the callback; the next Tick calls it once.
void LocalAdService::Initialize(std::function<void(const std::string&)> ready) {
    ready_ = std::move(ready);
    readyPending_ = true;
}

void LocalAdService::SetTestDeviceIds(const std::vector<std::string>&) {
    // House advertisements are the same for test devices.
}

std::unique_ptr<AdObject> LocalAdService::Create(AdFormat format, const std::string&) {
    return std::make_unique<Ad>(*this, format);
}

void LocalAdService::Post(uint64_t serial, std::function<void()> event) {
    pending_.push_back({serial, std::move(event)});
}

// Order matters: the ready callback comes first, so ads created in it are already ticked in this
// round. Then the timers run, and last the events they posted are delivered.
void LocalAdService::Tick(double seconds) {
    if (readyPending_) {
        readyPending_ = false;
        if (ready_) ready_("Ready (house advertisements)");
    }
    for (Ad* ad : std::vector<Ad*>(ads_)) ad->Tick(seconds);
    // Handlers may post more (a closed card requests the next); those wait for the next tick.
    std::vector<Pending> events;
    events.swap(pending_);
    for (Pending& e : events) {
        // Checked before each event, because an earlier handler may have destroyed the ad and the
        // queued lambdas hold a raw pointer to it. The serial is compared instead of the address,
        // which a new ad could reuse.
        const bool alive = std::any_of(ads_.begin(), ads_.end(),
                                       [&](const Ad* ad) { return ad->serial_ == e.serial; });
        if (alive) e.event();
    }
}

// The first match is enough, as Show lets no second card start.
std::optional<LocalAdService::Card> LocalAdService::ShownCard() const {
    for (const Ad* ad : ads_) {
        if (ad->state_ != Ad::State::Showing) continue;
        Card card;
        card.format = ad->format_;
        card.elapsed = ad->elapsed_;
        card.duration = ad->Duration();
        card.houseAd = ad->houseAd_;
        card.canClose = ad->CanClose();
        return card;
    }
    return std::nullopt;
}

void LocalAdService::CloseCard() {
    for (Ad* ad : ads_) {
        if (ad->state_ == Ad::State::Showing && ad->CanClose()) {
            ad->Close();
            return;
        }
    }
}

// A banner shown before it has loaded counts from the moment loading ends. Loading it again takes
// it off until that load is done.
bool LocalAdService::BannerShown() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const Ad* ad) {
        return ad->format_ == AdFormat::Banner && ad->visible_ && ad->state_ == Ad::State::Loaded;
    });
}

int LocalAdService::HouseAdCount() {
    return kHouseAdCount;
}

}  // namespace ark::ads
