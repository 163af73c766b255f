/*
 * Creates the service objects and wires up their popups. Create sets the debug hooks, then makes
 * each object that is not there yet, testing the manager's instance or, for the development panel,
 * the object's name. The popups share one pattern: popup_card builds the card, the canvas gets its
 * sorting order, and the manager or the click handlers receive the parts. The panel's review and
 * notification buttons go through GameDebugScript and hold no manager themselves.
 */
#include "scenes/service_objects.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "services/app_review_manager.h"
#include "services/attribution_manager.h"
#include "services/local_notification_manager.h"
#include "services/popup_card.h"
#include "services/rate_us_manager.h"
#include "utils/game_debug_script.h"

namespace service_objects {
namespace {

/// Canvases of the popups start above the round's and the menus'; showing one lifts it
/// further when needed.
constexpr int kPopupSortingOrder = 50;

void CreateReview() {
    if (AppReviewManager::Instance()) return;
    ark::GameObject* root = ark::GameObject::Create(kReviewName);
    popup_card::Popup popup = popup_card::Build(root, {860, 600});
    popup.backdrop->SetName(kCustomPopupName);
    popup_card::Label(popup.card, "Title", "Enjoying the game?", {0, 200}, {800, 90}, 56);
    popup_card::Label(popup.card, "Text", "A review in the store helps us a lot.", {0, 90},
                      {780, 120}, 40);
    ark::GameObject* review =
        popup_card::Button(popup.card, "ReviewButton", "Review", {0, -70}, {420, 120});
    ark::GameObject* close =
        popup_card::Button(popup.card, "CloseButton", "Close", {0, -220}, {420, 110});
    // The backdrop is hidden rather than the root, so the manager on the root stays active while
    // its popup is out of sight.
    popup.backdrop->SetActive(false);
    root->GetComponent<ark::Canvas>()->SetSortingOrder(kPopupSortingOrder);
    auto* manager = root->AddComponent<AppReviewManager>();
    manager->customReviewPopup = popup.backdrop;
    manager->customReviewButton = review->GetComponent<ark::Button>();
    manager->closeCustomReviewButton = close->GetComponent<ark::Button>();
}

void CreateRateUs() {
    if (RateUsManager::instance) return;
    ark::GameObject* root = ark::GameObject::Create(kRateUsName);
    ark::DontDestroyOnLoad(root);
    popup_card::Popup popup = popup_card::Build(root, {860, 560});
    popup.backdrop->SetName(kRateUsPopupName);
    popup_card::Label(popup.card, "Title", "Rate us!", {0, 180}, {800, 90}, 60);
    popup_card::Label(popup.card, "Text", "Do you like the game? Tell others in the store.",
                      {0, 70}, {780, 120}, 40);
    ark::GameObject* rate =
        popup_card::Button(popup.card, "RateButton", "Rate", {0, -80}, {420, 120});
    ark::GameObject* close =
        popup_card::Button(popup.card, "CloseButton", "Later", {0, -220}, {420, 110});
    root->GetComponent<ark::Canvas>()->SetSortingOrder(kPopupSortingOrder);
    auto* manager = root->AddComponent<RateUsManager>();
    manager->popup = popup.backdrop;
    // The click handlers capture a handle and not the raw pointer, so a click after the manager is
    // gone does nothing.
    ark::Handle<RateUsManager> owner(manager);
    rate->GetComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (RateUsManager* m = owner.get()) m->rateUsButtonPressed();
    });
    close->GetComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (RateUsManager* m = owner.get()) m->closePopup();
    });
}

/// A small "DEV" button at the left edge, clear of the score bar and the launcher, that opens a
/// card of development shortcuts.
void CreateDevPanel() {
    if (ark::GameObject::Find(kDevPanelName)) return;
    ark::GameObject* root = ark::GameObject::Create(kDevPanelName);
    ark::DontDestroyOnLoad(root);
    popup_card::Popup panel = popup_card::Build(root, {760, 900});
    // This gives 60, so the panel lies above popups that are still at 50.
    root->GetComponent<ark::Canvas>()->SetSortingOrder(kPopupSortingOrder + 10);
    // The toggle hangs on the root and not on the card, so hiding the backdrop leaves it on screen
    // to open the card again.
    ark::GameObject* toggle = popup_card::Button(root, "DevToggle", "DEV", {0, 0}, {130, 80});
    auto* rect = toggle->GetComponent<ark::RectTransform>();
    // Both anchors are the same point, on the left edge 30 percent of the way up, so the button
    // keeps its size and stays at that edge whatever the screen's shape.
    rect->SetAnchors({0, 0.3f}, {0, 0.3f});
    rect->SetAnchoredPosition({85, 0});
    popup_card::Label(panel.card, "Title", "Development", {0, 370}, {700, 90}, 54);

    ark::Handle<ark::GameObject> backdrop(panel.backdrop);
    // The helper captures by reference, which works because it is called within this function
    // alone. The click handler outlives the function and therefore copies the backdrop handle and
    // the action.
    auto add = [&](const char* name, const char* caption, float y, auto action) {
        ark::GameObject* button = popup_card::Button(panel.card, name, caption, {0, y}, {600, 110});
        button->GetComponent<ark::Button>()->onClick.Subscribe([backdrop, action] {
            // The card is hidden before the action runs, since it could otherwise cover a popup
            // that the action opens below it.
            if (backdrop) backdrop->SetActive(false);
            action();
        });
    };
    add("ReviewPrompt", "Review prompt", 220,
        [] { Vennic::Utils::GameDebugScript().ShowReviewPrompt(); });
    add("TestNotification", "Test notification", 80,
        [] { Vennic::Utils::GameDebugScript().SendTestNotification(); });
    add("RateUs", "Rate-us counter", -60, [] {
        if (RateUsManager* m = RateUsManager::instance.get()) m->showPopup();
    });
    add("Unlock", "Unlock levels 1-20", -200,
        [] { Vennic::Utils::GameDebugScript().UnlockByThisLevelNumber(20); });
    // The empty action is enough, as the handler in add has already hidden the card.
    add("Close", "Close", -340, [] {});
    toggle->GetComponent<ark::Button>()->onClick.Subscribe([backdrop] {
        if (backdrop) backdrop->SetActive(!backdrop->activeSelf());
    });
    panel.backdrop->SetActive(false);
}

}  // namespace

void Create(bool devPanel) {
    using Vennic::Utils::GameDebugScript;
    // The hooks are set on every call and look up their manager when they run, so they can be
    // installed before the managers exist and do nothing without one.
    GameDebugScript::reviewPrompt = [] {
        if (AppReviewManager* m = AppReviewManager::Instance()) m->ShowReviewPopup(3);
    };
    GameDebugScript::testNotification = [] {
        if (LocalNotificationManager* m = LocalNotificationManager::Instance())
            m->SendDummyNotification();
    };
    if (!AttributionManager::Instance())
        ark::GameObject::Create("AttributionManager")->AddComponent<AttributionManager>();
    if (!LocalNotificationManager::Instance())
        ark::GameObject::Create("LocalNotificationManager")
            ->AddComponent<LocalNotificationManager>();
    CreateReview();
    CreateRateUs();
    if (devPanel) CreateDevPanel();
}

}  // namespace service_objects
