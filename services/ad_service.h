#pragma once
// The narrow interface to an advertisement network. The game talks to a network only through
// this: it initialises the service, makes one advertisement object per ad unit and loads,
// shows, hides and destroys them; the objects report back through their events.
//
// Contract for an implementation (see docs/ads.md):
// - every event is delivered on the main thread, from Tick(), never from inside Load() or
//   Show(), so a handler may request or show again without re-entering the caller;
// - the identifiers handed in are secrets of the publisher's account: keep them, never log
//   them;
// - nothing here reaches the network by itself; a network library does, behind this.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ark::ads {

enum class AdFormat : int { Interstitial = 0, Rewarded = 1, Banner = 2 };

/// "Interstitial", "Rewarded", "Banner": for log lines.
const char* FormatName(AdFormat format);

/// What an advertisement object reports. Unset handlers are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void(const std::string& message)> failedToShow;
    /// A full-screen advertisement went away (after a reward, if one was earned).
    std::function<void()> closed;
    /// A rewarded advertisement ran to its end; raised before `closed`.
    std::function<void()> userEarnedReward;
};

/// One advertisement of one ad unit: an interstitial, a rewarded advertisement or a banner.
class AdObject {
  public:
    virtual ~AdObject() = default;
    AdEvents events;

    /// Requests an advertisement with a plain request; `loaded` or `failedToLoad` follows.
    virtual void Load() = 0;
    /// A loaded advertisement is waiting to be shown (a shown one is used up).
    virtual bool IsLoaded() const = 0;
    /// Shows it: full-screen for interstitials and rewarded advertisements, a strip at the top
    /// of the screen for a banner. `failedToShow` follows when nothing is loaded.
    virtual void Show() = 0;
    /// Takes a banner off the screen (kept loaded); nothing for the others.
    virtual void Hide() = 0;
    /// Releases the advertisement; the object raises nothing afterwards.
    virtual void Destroy() = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    /// Starts the service; `ready` follows with a status text for the log.
    virtual void Initialize(std::function<void(const std::string& status)> ready) = 0;
    /// The devices that receive test advertisements (request configuration).
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    /// A new advertisement object for an ad unit, not loaded yet.
    virtual std::unique_ptr<AdObject> Create(AdFormat format, const std::string& adUnitId) = 0;
    /// Called once a frame on the main thread with the real seconds since the last call; the
    /// service delivers its pending events here.
    virtual void Tick(double seconds) = 0;
};

}  // namespace ark::ads
