/*
 * Sets up one screen on which the economy's panels can be tried by hand or watched as a timed
 * tour. BuildEconomy registers the art, creates camera and canvas, and lets the economy_ui
 * builders fill in the panels and connect them to their controllers. EconomyTour then holds
 * handles to those controllers, keeps the coin label current and opens the panels by fixed waits.
 * The tour is connected last, because it needs the controllers and the label to exist.
 */
#include "scenes/economy_scene.h"

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "progress/bundles_screen_manager.h"
#include "progress/daily_reward.h"
#include "progress/init_script.h"
#include "progress/rewarded_ad_controller.h"
#include "progress/shop_script.h"
#include "scenes/asset_registry.h"
#include "scenes/background.h"
#include "scenes/economy_ui.h"
#include "services/ad_manager.h"

namespace scenes {

namespace {

using namespace economy_ui;

/// Opens the panels one after another, so that each can be seen (and photographed).
class EconomyTour final : public ark::Component {
  public:
    // Handles, tested before each use, so the tour passes over a panel that no longer exists.
    ark::Handle<DailyRewardOffer> daily;
    ark::Handle<BundlesScreenManager> offers;
    ark::Handle<ark::Text> coins;

    void Start() override {
        AdManager::ShowBanner();
        StartCoroutine(Tour());
    }
    void Update() override {
        // Read afresh every frame, so whatever changes the balance need not tell the label.
        if (coins) coins->text = std::to_string(InitScriptName::InitScript::GetCoins());
        if (ark::Display::IsHeadless() && ark::Time::time() >= 25.0f) ark::Engine::Get().Quit();
    }

  private:
    // Each wait counts from the step before it, so changing one shifts all later steps. They add
    // up to 6 + 2 + 2 + 7 = 17 seconds, which leaves the last step 8 seconds before a headless run
    // quits at 25.
    ark::Sequence Tour() {
        co_await ark::WaitForSeconds(6.0f);
        // Claims only while the panel is showing; if the offer did not open or was closed by hand,
        // the tour simply goes on.
        if (DailyRewardOffer* d = daily.get(); d && d->DailyReward && d->DailyReward->activeSelf())
            d->Claim();
        co_await ark::WaitForSeconds(2.0f);
        BundlesScreenManager::ShowScreen();
        co_await ark::WaitForSeconds(2.0f);
        // Hides the offers first, so the rewarded card does not come up with them still open.
        if (BundlesScreenManager* o = offers.get(); o && o->screen) o->screen->SetActive(false);
        RewardedAdController::ShowRewardedVideoForCoins();
        co_await ark::WaitForSeconds(7.0f);
        AdManager::ShowInterstitial();
    }
};

void BuildEconomy() {
    // Comes first, since the objects below name their pictures by string, such as "bg_1".
    RegisterArtAndSound();
    ark::GameObject* camera = ark::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<ark::Camera>();
    cam->SetOrthographicSize(8);
    cam->backgroundColor = {0.10f, 0.14f, 0.30f, 1};
    camera->AddComponent<InitScriptName::InitScript>();

    ark::GameObject* backdrop = ark::GameObject::Create("Backdrop");
    auto* sky = backdrop->AddComponent<ark::SpriteRenderer>();
    sky->SetSprite("bg_1");
    sky->SetSortingLayerName("Background");
    backdrop->AddComponent<Background>()->pictures = {"bg_1"};

    ark::GameObject* canvasObject = ark::GameObject::Create("CanvasMenu");
    canvasObject->AddComponent<ark::Canvas>()->SetSortingOrder(10);

    ark::GameObject* coinBox = Centred(canvasObject, "CoinBox", {0, 0}, {190, 110}, {320, 110});
    Panel(coinBox);
    Picture(Centred(coinBox, "Coin", {0, 0.5f}, {55, 0}, {80, 80}), "ui_coin", false);
    ark::Text* coins = Label(Centred(coinBox, "Count", {0.5f, 0.5f}, {35, 0}, {220, 90}), "0", 56);

    Label(Centred(canvasObject, "Title", {0.5f, 0.5f}, {0, 500}, {1000, 120}), "The shop", 96);
    auto* shop = canvasObject->AddComponent<ShopScript>();
    ark::GameObject* watch = Button(canvasObject, "Watch", "Watch an ad: a booster", {0, 200},
                                    {640, 140}, [s = ark::Handle<ShopScript>(shop)] {
                                        if (ShopScript* script = s.get())
                                            script->RewardForBoosters();
                                    });
    // Starts at zero progress; the stored count is not read here.
    shop->rewardBoostText = Label(Centred(watch, "Progress", {0.5f, 0}, {0, -45}, {400, 60}),
                                  ShopScript::ProgressText(0), 40);
    Button(canvasObject, "Coins", "Watch an ad: 25 coins", {0, -40}, {640, 140},
           [] { RewardedAdController::ShowRewardedVideoForCoins(); });
    Button(canvasObject, "Offers", "Special offers", {0, -240}, {640, 140},
           [] { BundlesScreenManager::ShowScreen(); });

    // The controllers sit on this holder and not on the panels, so hiding a panel does not switch
    // off the script that has to show it again.
    ark::GameObject* holder = ark::GameObject::Create("EconomyPanels", &canvasObject->transform());
    auto* offers = holder->AddComponent<BundlesScreenManager>();
    auto* daily = holder->AddComponent<DailyRewardOffer>();
    // The builders store the hidden layers in their controllers, where the tour finds them. The
    // offers are built second and so lie over the daily reward.
    BuildDailyReward(canvasObject, daily);
    BuildCoinOffers(canvasObject, offers);
    daily->coinsCount = coins;

    auto* tour = holder->AddComponent<EconomyTour>();
    tour->daily = daily;
    tour->offers = offers;
    tour->coins = coins;
}

}  // namespace

// Asks for the name first, so a repeated call leaves the registered scene alone.
void RegisterEconomyScene() {
    ark::Engine& engine = ark::Engine::Get();
    if (!engine.HasScene("economy")) engine.RegisterScene("economy", BuildEconomy);
}

}  // namespace scenes
