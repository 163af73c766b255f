/*
 * Holds the installed review service and the desktop card that answers a launch request.
 * LaunchReviewFlow returns a request shared with the card, and the caller watches its isDone. The
 * card finishes the request when a button is pressed or, failing that, when it is destroyed.
 */
#include "services/store_review.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/url_opener.h"
#include "services/popup_card.h"
#include "utils/logs_manager.h"

#include <string>

using Vennic::Utils::Logs::LogsManager;

namespace {

std::unique_ptr<StoreReview>& Installed() {
    static std::unique_ptr<StoreReview> service;
    return service;
}

/// Finishes the launch request when the card goes, answered or not.
class RatingCard final : public ark::Component {
  public:
    std::shared_ptr<ReviewRequest> request;
    void Answer(int stars) {
        // The answer is saved before the request finishes, so whoever sees isDone can already read
        // it. Destroy comes last, and OnDestroy then finds the request done and does not replace
        // kNoError with kCardClosed.
        ark::PlayerPrefs::SetInt(DesktopStoreReview::kAnswerKey, stars);
        ark::PlayerPrefs::Save();
        LogsManager::LogInLine("StoreReview", "answer", stars);
        if (request && !request->isDone) request->Finish(StoreReview::kNoError);
        ark::Destroy(&gameObject());
    }
    void OnDestroy() override {
        // Covers a card that goes without a press, for example with its scene; otherwise the
        // caller would wait forever.
        if (request && !request->isDone) request->Finish(StoreReview::kCardClosed);
    }
};

}  // namespace

StoreReview& StoreReview::Current() {
    std::unique_ptr<StoreReview>& service = Installed();
    // Built on demand, which is also how the desktop service returns after Use was given nullptr.
    if (!service) service = std::make_unique<DesktopStoreReview>();
    return *service;
}

void StoreReview::Use(std::unique_ptr<StoreReview> service) {
    // The former service is destroyed here, so a reference taken earlier from Current no longer
    // holds.
    Installed() = std::move(service);
}

DesktopStoreReview::DesktopStoreReview(UrlOpener opener) : opener_(std::move(opener)) {
    if (!opener_)
        opener_ = [](std::string_view url, std::string& e) { return ark::OpenURL(url, e); };
}

std::shared_ptr<ReviewRequest> DesktopStoreReview::RequestReviewFlow() {
    auto request = std::make_shared<ReviewRequest>();
    request->Finish(kNoError);
    return request;
}

std::shared_ptr<ReviewRequest> DesktopStoreReview::LaunchReviewFlow() {
    auto request = std::make_shared<ReviewRequest>();
    // Stars from 1 to 5 end the flow at once. "Not now" stores 0, which reads the same as no
    // answer, so the card is shown again next time.
    if (ark::PlayerPrefs::GetInt(kAnswerKey, 0) > 0) {
        request->Finish(kNoError);
        return request;
    }
    ark::GameObject* root = ark::GameObject::Create(kCardName);
    ark::GameObject* card = popup_card::Build(root, {860, 560}).card;
    auto* rating = root->AddComponent<RatingCard>();
    rating->request = request;
    popup_card::Label(card, "Title", "Enjoying the game?", {0, 190}, {800, 90}, 56);
    popup_card::Label(card, "Text", "Tap a star to rate it.", {0, 100}, {800, 70}, 40);
    for (int stars = 1; stars <= 5; ++stars) {
        // The centres run from -320 for one star through 0 for three to 320 for five; at 140 wide
        // the buttons stand 20 apart.
        ark::GameObject* star = popup_card::Button(card, "Star" + std::to_string(stars),
                                                   std::to_string(stars) + "\u2605",
                                                   {-320.f + 160.f * (stars - 1), -30}, {140, 140});
        // The click holds a handle, not the raw pointer, so a press after the card has gone does
        // nothing.
        ark::Handle<RatingCard> owner(rating);
        star->GetComponent<ark::Button>()->onClick.Subscribe([owner, stars] {
            if (RatingCard* c = owner.get()) c->Answer(stars);
        });
    }
    ark::GameObject* later = popup_card::Button(card, "NotNow", "Not now", {0, -190}, {360, 110});
    ark::Handle<RatingCard> owner(rating);
    later->GetComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (RatingCard* c = owner.get()) c->Answer(0);
    });
    // One above the highest order found, so that other canvases do not cover the card.
    rating->GetComponent<ark::Canvas>()->SetSortingOrder(ark::Canvas::HighestSortingOrder(0) + 1);
    return request;
}

void DesktopStoreReview::OpenStorePage(std::string_view url) {
    std::string error;
    if (!opener_(url, error)) LogsManager::LogInLine("StoreReview", "store page not opened", error);
}

std::shared_ptr<ReviewRequest> RecordingStoreReview::RequestReviewFlow() {
    ++requests;
    auto request = std::make_shared<ReviewRequest>();
    // Set error before the call: the request is already finished when the caller gets it, so there
    // is no waiting state to observe.
    request->Finish(error);
    return request;
}

std::shared_ptr<ReviewRequest> RecordingStoreReview::LaunchReviewFlow() {
    ++launches;
    auto request = std::make_shared<ReviewRequest>();
    request->Finish(error);
    return request;
}
