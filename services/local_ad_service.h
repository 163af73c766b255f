#pragma once
// The game's own advertisement service: house advertisements (tips, a glimpse of a later
// chapter) that behave like a network's. Loading takes a moment and ends in "loaded" or
// "failed to load"; a shown interstitial can be closed once its countdown has run; a rewarded
// card earns its reward only when it ran to the end. The cards are drawn by HouseAdCard from
// what this service reports; nothing leaves the machine.
#include "services/ad_service.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ark::ads {

struct LocalAdConfig {
    enum class Mode { Normal, Fail, Slow };
    Mode mode = Mode::Normal;
    double loadSeconds = 1.0;
    double slowLoadSeconds = 8.0;
    double interstitialCloseSeconds = 3.0;
    double rewardedSeconds = 5.0;
};

class LocalAdService final : public AdService {
  public:
    class Ad;

    /// The full-screen card on show, as the card drawer needs it.
    struct Card {
        AdFormat format = AdFormat::Interstitial;
        double elapsed = 0;     ///< seconds on screen
        double duration = 0;    ///< the countdown (interstitial) or the run (rewarded)
        int houseAd = 0;        ///< which house advertisement: index into HouseAdCount()
        bool canClose = false;  ///< the close button is shown
    };

    explicit LocalAdService(LocalAdConfig config);
    ~LocalAdService() override;

    void Initialize(std::function<void(const std::string& status)> ready) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override;
    std::unique_ptr<AdObject> Create(AdFormat format, const std::string& adUnitId) override;
    void Tick(double seconds) override;

    /// The full-screen card on show, if there is one.
    std::optional<Card> ShownCard() const;
    /// The close button of the card on show (ignored before it appears). A rewarded card
    /// closed before its end earns nothing.
    void CloseCard();
    /// A banner is on show.
    bool BannerShown() const;
    /// How many house advertisements there are to rotate through.
    static int HouseAdCount();

    /// The live service of the run, if the game made one (for the card drawer).
    static inline LocalAdService* current = nullptr;

  private:
    friend class Ad;
    /// Queues an event of an advertisement; it is dropped if that advertisement is gone by
    /// the next tick.
    void Post(uint64_t serial, std::function<void()> event);
    struct Pending {
        uint64_t serial;
        std::function<void()> event;
    };

    LocalAdConfig config_;
    std::vector<Ad*> ads_;
    std::vector<Pending> pending_;
    uint64_t nextSerial_ = 1;
    std::function<void(const std::string&)> ready_;
    bool readyPending_ = false;
    int nextHouseAd_ = 0;
};

}  // namespace ark::ads
