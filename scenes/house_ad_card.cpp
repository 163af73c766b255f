/*
 * Shows on screen what the local ad service reports: a full-screen advertisement card with a
 * countdown, and a banner strip. BuildHouseAdCard creates the widgets once, hidden, and stores
 * pointers to them in a HouseAdCard component. From then on Update copies the service's state into
 * those widgets, so the service alone decides what is visible. The close button follows the same
 * path: it tells the service to close the card, and a later Update hides it.
 */
#include "scenes/house_ad_card.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "scenes/economy_ui.h"
#include "services/local_ad_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace scenes {

namespace {

// Update picks an entry by number and wraps around the table's size, so entries can be added or
// removed freely as long as one remains.
struct HouseAd {
    const char* title;
    const char* body;
    const char* picture;
};
// The house advertisements: tips and glimpses of the later chapters.
constexpr std::array<HouseAd, 3> kHouseAds{{
    {"Tip: bank your shots", "Bounce off a wall to reach the balls behind a stone.", "ball_BLUE"},
    {"Coming up: the Sea", "Chapter two hides pets under the waves. Can you free them all?",
     "pet_GREEN"},
    {"Tip: colour balls", "A rainbow ball matches any colour: save it for a crowded field.",
     "powerup_RAINBOW"},
}};

}  // namespace

// Each widget pointer is tested before use, so a card built without some of its parts still works.
// Without a service both the banner and the card are hidden.
void HouseAdCard::Update() {
    ark::ads::LocalAdService* service = ark::ads::LocalAdService::current;
    // Asked only of a live service; an optional made from a conditional expression here
    // trips GCC's maybe-uninitialized warning in optimised builds.
    std::optional<ark::ads::LocalAdService::Card> shown;
    if (service) shown = service->ShownCard();
    if (banner) {
        // The manager hides the banner outside the map.
        banner->SetActive(service && service->BannerShown());
    }
    if (!card) return;
    card->SetActive(shown.has_value());
    // Past this point the service is known to exist, because a card can come only from a live one.
    // The CloseCard call at the end relies on that.
    if (!shown) return;
    // With three entries, advertisement number 4 shows entry 1.
    const HouseAd& ad = kHouseAds[static_cast<size_t>(shown->houseAd) % kHouseAds.size()];
    const bool rewarded = shown->format == ark::ads::AdFormat::Rewarded;
    if (title) title->text = ad.title;
    if (body) body->text = ad.body;
    if (picture) picture->sprite = ad.picture;
    if (progress) progress->SetActive(rewarded);
    // The elapsed time can pass the duration while the card stays open, so the share is held at 1.
    // After 4 of 10 seconds the bar is 0.4 full.
    if (progressFill)
        progressFill->fillAmount =
            static_cast<float>(std::clamp(shown->elapsed / shown->duration, 0.0, 1.0));
    // Rounded up for display: 3.2 seconds left reads 4 and 0.1 reads 1, so the count does not show
    // 0 before the text changes.
    const double left = std::max(0.0, shown->duration - shown->elapsed);
    if (countdown) {
        countdown->text =
            rewarded
                ? (left > 0
                       ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                       : "Reward earned!")
                : (left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "");
    }
    if (closeButton) closeButton->SetActive(shown->canClose);
    // Lets a card run its full time with nobody pressing the button, and then closes it by the
    // same call.
    if (autoWatch && shown->elapsed >= shown->duration) service->CloseCard();
}

// The component sits on the owner and not on the card, so hiding the card does not switch off the
// code that has to show it again.
void BuildHouseAdCard(ark::GameObject* owner) {
    using namespace economy_ui;
    auto* canvas = owner->AddComponent<ark::Canvas>();
    canvas->SetSortingOrder(1000);  // above every scene's menus
    owner->AddComponent<ark::RectTransform>();
    auto* drawer = owner->AddComponent<HouseAdCard>();

    ark::GameObject* layer = FullScreen(owner, "HouseAd");
    auto* back = layer->AddComponent<ark::UiImage>();
    back->color = ark::Color{0.06f, 0.08f, 0.18f, 0.94f};
    // The backdrop takes the touches itself, so they do not reach the menus under the card.
    back->raycastTarget = true;
    ark::GameObject* panel = Centred(layer, "Card", {0.5f, 0.5f}, {0, 60}, {940, 1300});
    Panel(panel);
    Label(Centred(panel, "Sponsor", {0.5f, 1}, {0, -60}, {800, 60}), "Bubble Ark", 36);
    drawer->title = Label(Centred(panel, "Title", {0.5f, 1}, {0, -170}, {860, 110}), "", 64);
    drawer->picture =
        Picture(Centred(panel, "Picture", {0.5f, 0.5f}, {0, 120}, {420, 420}), "", false);
    drawer->body = Label(Centred(panel, "Body", {0.5f, 0}, {0, 350}, {820, 200}), "", 46);
    drawer->body->wrap = true;
    drawer->countdown = Label(Centred(panel, "Countdown", {0.5f, 0}, {0, 170}, {800, 70}), "", 40);

    ark::GameObject* bar = Centred(panel, "Progress", {0.5f, 0}, {0, 240}, {760, 44});
    auto* barBack = bar->AddComponent<ark::UiImage>();
    barBack->color = ark::Color{0.08f, 0.1f, 0.2f, 0.9f};
    ark::GameObject* fill = FullScreen(bar, "Fill");
    auto* fillImage = fill->AddComponent<ark::UiImage>();
    fillImage->color = ark::Color{1.0f, 0.78f, 0.2f, 1};
    fillImage->type = ark::UiImage::Type::Filled;
    fillImage->fillMethod = ark::UiImage::FillMethod::Horizontal;
    drawer->progress = bar;
    drawer->progressFill = fillImage;

    // The service is looked up at the moment of the press and not captured here, so the button
    // holds no pointer that could outlive it.
    drawer->closeButton = Button(layer, "Close", "Close", {0, -800}, {340, 130}, [] {
        if (ark::ads::LocalAdService* service = ark::ads::LocalAdService::current)
            service->CloseCard();
    });
    drawer->card = layer;
    layer->SetActive(false);

    // The banner: a strip along the top of the map.
    ark::GameObject* strip = Centred(owner, "HouseBanner", {0.5f, 1}, {0, -215}, {1080, 120});
    auto* stripBack = strip->AddComponent<ark::UiImage>();
    stripBack->color = ark::Color{0.12f, 0.16f, 0.36f, 0.95f};
    Picture(Centred(strip, "Icon", {0, 0.5f}, {90, 0}, {100, 100}), "pet_YELLOW", false);
    ark::Text* text = Label(Centred(strip, "Text", {0.5f, 0.5f}, {50, 0}, {860, 100}),
                            "Bubble Ark: new chapters are on their way!", 34, true);
    (void)text;
    // The strip is a child of the owner, beside the card's layer, so either can be shown without
    // the other.
    strip->SetActive(false);
    drawer->banner = strip;
}

}  // namespace scenes
