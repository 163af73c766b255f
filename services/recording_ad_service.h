#pragma once
// A stand-in advertisement service for tests: it records every call and raises events only
// when the test says so.
#include "services/ad_service.h"

#include <string>
#include <vector>

namespace ark::ads {

class RecordingAdService final : public AdService {
  public:
    class Ad final : public AdObject {
      public:
        Ad(RecordingAdService& owner, AdFormat format, std::string unit)
            : format(format), unitId(std::move(unit)), owner_(&owner) {}
        ~Ad() override;

        const AdFormat format;
        const std::string unitId;
        bool loaded = false;
        bool visible = false;
        bool destroyed = false;
        int loads = 0;
        int shows = 0;

        void Load() override;
        bool IsLoaded() const override { return loaded; }
        void Show() override;
        void Hide() override;
        void Destroy() override;

        // The network's answers, raised at once.
        void RaiseLoaded();
        void RaiseFailedToLoad(const std::string& message);
        /// A full-screen advertisement went away; `watchedToEnd` earns the reward first.
        void RaiseClosed(bool watchedToEnd);

      private:
        friend class RecordingAdService;
        RecordingAdService* owner_;
    };

    /// Every call, in order: "Initialize", "SetTestDeviceIds 1", "Create Rewarded",
    /// "Load Rewarded", "Show Interstitial", "Hide Banner", "Destroy Banner".
    std::vector<std::string> calls;
    std::vector<std::string> testDeviceIds;

    void Initialize(std::function<void(const std::string& status)> ready) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override;
    std::unique_ptr<AdObject> Create(AdFormat format, const std::string& adUnitId) override;
    void Tick(double) override {}

    /// Reports the service ready (Initialize only keeps the callback).
    void RaiseReady(const std::string& status = "Ready");
    /// The live object of a format, or nullptr.
    Ad* Find(AdFormat format) const;
    /// How many calls start with `prefix`.
    int Count(const std::string& prefix) const;

  private:
    std::function<void(const std::string&)> ready_;
    std::vector<Ad*> live_;
};

}  // namespace ark::ads
