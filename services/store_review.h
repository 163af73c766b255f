#pragma once
// The store's review request. The desktop has no store dialog, so the real implementation
// shows a small rating card of our own (five stars and "Not now") and keeps the answer in the
// preference store; nothing is sent anywhere. Store pages open in the player's browser.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One step of the review flow, finished some frames later.
struct ReviewRequest {
    bool isDone = false;
    int error = 0;  ///< 0: no error
    void Finish(int code = 0) {
        isDone = true;
        error = code;
    }
};

class StoreReview {
  public:
    /// Error codes of the flow.
    static constexpr int kNoError = 0;
    static constexpr int kCardClosed = 1;  ///< the card went away without an answer

    virtual ~StoreReview() = default;
    /// Asks whether a review flow can be shown.
    virtual std::shared_ptr<ReviewRequest> RequestReviewFlow() = 0;
    /// Shows the review flow; done when the player has answered or dismissed it.
    virtual std::shared_ptr<ReviewRequest> LaunchReviewFlow() = 0;
    /// Opens a store page; logs one line, and shows nothing, when that is not possible.
    virtual void OpenStorePage(std::string_view url) = 0;

    /// The service the game uses; the desktop one unless a test installed another.
    static StoreReview& Current();
    /// Installs a service; nullptr goes back to the desktop one.
    static void Use(std::unique_ptr<StoreReview> service);
};

/// The desktop implementation.
class DesktopStoreReview final : public StoreReview {
  public:
    /// The preference keeping the player's answer: 1..5 stars, 0 for "Not now".
    static constexpr const char* kAnswerKey = "StoreReviewAnswer";
    /// The card's scene object.
    static constexpr const char* kCardName = "StoreReviewCard";

    using UrlOpener = std::function<bool(std::string_view url, std::string& error)>;
    /// `opener` opens addresses; the default is the platform's (SDL's) opener.
    explicit DesktopStoreReview(UrlOpener opener = {});

    std::shared_ptr<ReviewRequest> RequestReviewFlow() override;
    /// Shows the card, unless the player has given stars before (a store shows its dialog
    /// only so often; here, once it has been answered with stars, never again).
    std::shared_ptr<ReviewRequest> LaunchReviewFlow() override;
    void OpenStorePage(std::string_view url) override;

  private:
    UrlOpener opener_;
};

/// The stand-in of tests: records the calls; each request finishes at once with `error`.
class RecordingStoreReview final : public StoreReview {
  public:
    int requests = 0;
    int launches = 0;
    int error = kNoError;
    std::vector<std::string> openedPages;
    std::shared_ptr<ReviewRequest> RequestReviewFlow() override;
    std::shared_ptr<ReviewRequest> LaunchReviewFlow() override;
    void OpenStorePage(std::string_view url) override { openedPages.emplace_back(url); }
};
