/*
 * Builds the widgets of the game's economy on a canvas: the booster bar with its shop, the daily
 * reward, the coin offers, the map's shop and the boost buttons. Small helpers give every builder
 * the same look, and Popup supplies the hidden, dimmed layer that the panels are made on. A
 * builder assembles the widgets, then stores the labels and the layer in the script component that
 * runs the feature; from there on that script or a button shows the layer. Click handlers hold
 * handles and do nothing once their target is gone. Later siblings are drawn over earlier ones, so
 * the order of building decides which popup lies on top.
 */
#include "scenes/economy_ui.h"

#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "progress/boost.h"
#include "progress/boost_shop.h"
#include "progress/boosters.h"
#include "progress/bundles_screen_manager.h"
#include "progress/daily_reward.h"
#include "progress/init_script.h"
#include "progress/new_boost.h"
#include "progress/rewarded_ad_controller.h"
#include "progress/shop_script.h"
#include "scenes/ui_kit.h"
#include "screens/menu_manager.h"
#include "screens/startup.h"

#include <array>

namespace scenes::economy_ui {

namespace {
// Black at 55 per cent: it darkens the field behind a popup and still lets it show through.
constexpr ark::Color kDim{0, 0, 0, 0.55f};
}  // namespace

// The anchor is a fraction of the parent, from {0, 0} at the lower left to {1, 1} at the upper
// right, and the position counts from that point. So {0.5, 1} with {0, -90} lies 90 units below
// the middle of the top edge.
ark::GameObject* Centred(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size) {
    return ui::Centred(parent, name, anchor, position, size);
}

ark::GameObject* FullScreen(ark::GameObject* parent, const std::string& name) {
    return ui::FullScreen(parent, name);
}

// The flag onButton changes only the text colour; the text is centred in both cases.
ark::Text* Label(ark::GameObject* object, const std::string& text, float size, bool onButton) {
    return ui::Label(object, text, size, ark::TextAnchor::MiddleCenter,
                     onButton ? ui::kButtonText : ui::kTextColor);
}

ark::UiImage* Picture(ark::GameObject* object, const std::string& sprite, bool catchesPointer) {
    return ui::Picture(object, sprite, catchesPointer);
}

ark::UiImage* Panel(ark::GameObject* object) {
    ark::UiImage* image = ui::Panel(object);
    // Our panels are buttons too, or lie over the field: they take the pointer.
    image->raycastTarget = true;
    return image;
}

// The position counts from the parent's centre. The caption is a child object named "Text", so
// callers that need to change it later fetch it with GetComponentInChildren.
ark::GameObject* Button(ark::GameObject* parent, const std::string& name,
                        const std::string& caption, ark::Vector2 position, ark::Vector2 size,
                        std::function<void()> onClick) {
    ark::GameObject* button = Centred(parent, name, {0.5f, 0.5f}, position, size);
    // Lets the picture stretch to the button's size, whatever its own proportions are.
    Picture(button, "ui_button", true)->preserveAspect = false;
    auto* control = button->AddComponent<ark::Button>();
    control->transition = ark::Selectable::Transition::SpriteSwap;
    control->pressedSprite = "ui_button_pressed";
    // An empty function is not subscribed, since calling an empty std::function throws.
    if (onClick) control->onClick.Subscribe(std::move(onClick));
    // The letters scale with the button: a height of 140 gives a text size of 50.4, a height of
    // 120 gives 43.2.
    Label(FullScreen(button, "Text"), caption, size.y * 0.36f, true);
    return button;
}

// Returns the full-screen layer, which is the object to show and hide; the panel that takes the
// content comes back through the last parameter, which may be null. Hiding the layer hides dimming
// and panel together.
ark::GameObject* Popup(ark::GameObject* canvas, const std::string& name, float height,
                       ark::GameObject** panel) {
    ark::GameObject* layer = FullScreen(canvas, name);
    auto* dim = layer->AddComponent<ark::UiImage>();
    dim->sprite = "";
    dim->color = kDim;
    dim->raycastTarget = true;  // the field under the popup takes no clicks
    ark::GameObject* body = Centred(layer, "Panel", {0.5f, 0.5f}, {0, 0}, {kPanelWidth, height});
    Panel(body);
    if (panel) *panel = body;
    // Hidden from here on, so callers add their widgets to an inactive layer. Searches for
    // components below it must therefore include inactive objects.
    layer->SetActive(false);
    return layer;
}

namespace {

/// Runs an action each time its object is shown.
class OnEnableAction final : public ark::Component {
  public:
    std::function<void()> action;
    void OnEnable() override {
        // The action is assigned only after AddComponent has returned, so an OnEnable that comes
        // before that finds it empty.
        if (action) action();
    }
};

// One row for each booster. The row's index is the booster's number: it goes to NewBoost as the
// id, and the shop uses that id to find the row again.
struct BoosterButton {
    const char* name;
    const char* icon;
    const char* title;
    // The member function that the bar's button calls on NewBoost, with the booster's number as
    // its argument.
    void (NewBoost::*use)(int);
};
// Bar order = booster number.
constexpr std::array<BoosterButton, Boosters::kCount> kBar{{
    {"Water", "ui_boost_line", "Water ball", &NewBoost::DestroyLine},
    {"Grow", "ui_boost_ice", "Grow ball", &NewBoost::IceBall},
    {"Rocket", "ui_boost_rocket", "Rocket ball", &NewBoost::Rocket},
    {"ColorBall", "ui_boost_colorball", "Colour ball", &NewBoost::ColorBall},
}};

/// The shop of one booster: buy one for coins, or earn one by watching advertisements.
ark::GameObject* BuildBoosterShop(ark::GameObject* canvas, NewBoost* bar) {
    ark::GameObject* panel = nullptr;
    ark::GameObject* shop = Popup(canvas, "ShopMenu", 900, &panel);
    Label(Centred(panel, "Title", {0.5f, 1}, {0, -90}, {800, 100}), "Booster shop", 72);
    // The first row only fills the place; refresh puts in the chosen booster whenever the shop is
    // shown.
    auto* icon =
        Picture(Centred(panel, "Icon", {0.5f, 1}, {0, -260}, {200, 200}), kBar[0].icon, false);
    auto* name = Label(Centred(panel, "Name", {0.5f, 1}, {0, -410}, {800, 80}), kBar[0].title, 56);
    auto* count = Label(Centred(panel, "Count", {0.5f, 1}, {0, -480}, {800, 60}), "", 40);
    // Read once while building: refresh does not rewrite the price on the button.
    const int price = Boosters::Economy().boosterCoinPrice;
    ark::Handle<NewBoost> owner(bar);
    // Captures handles by value, because the Buy handler and the OnEnableAction both keep a copy
    // after this function has returned. It reads the bar's id at the time of the call, so id 2
    // shows "Rocket ball" and the number of rockets. The id must be a valid index into kBar.
    auto refresh = [owner, icon = ark::Handle<ark::UiImage>(icon),
                    name = ark::Handle<ark::Text>(name), count = ark::Handle<ark::Text>(count)] {
        NewBoost* b = owner.get();
        if (!b || !icon || !name || !count) return;
        icon->sprite = kBar[b->id].icon;
        name->text = kBar[b->id].title;
        count->text = "You have " + std::to_string(Boosters::Count(b->id));
    };
    // The price with a coin, as the boost shop shows its gems: a sentence would not fit.
    ark::GameObject* buy =
        Button(panel, "Buy", std::to_string(price), {-200, -110}, {400, 130}, [owner, refresh] {
            // Refreshes whether or not the purchase went through; the count is read again either
            // way, so the label shows what the player really has.
            if (NewBoost* b = owner.get()) b->RedeemBooster();
            refresh();
        });
    Picture(Centred(buy, "Coin", {0, 0.5f}, {80, 0}, {80, 80}), "ui_coin", false);
    auto* shopScript = shop->AddComponent<ShopScript>();
    ark::GameObject* watch = Button(panel, "Watch", "Watch an ad", {200, -110}, {400, 130},
                                    [s = ark::Handle<ShopScript>(shopScript)] {
                                        if (ShopScript* script = s.get())
                                            script->RewardForBoosters();
                                    });
    shopScript->rewardBoostText = Label(Centred(watch, "Progress", {0.5f, 0}, {0, -40}, {400, 50}),
                                        ShopScript::ProgressText(0), 34);
    ark::GameObject* success = Centred(panel, "Success", {0.5f, 0}, {0, 100}, {800, 80});
    Label(success, "A booster is yours!", 48);
    // Hidden at first and handed to the ShopScript, which thereby has the message at its disposal.
    success->SetActive(false);
    shopScript->sucesPanel = success;
    // Closing only hides the layer; the same shop is shown again next time.
    Button(panel, "Close", "Close", {0, -300}, {300, 110},
           [s = ark::Handle<ark::GameObject>(shop)] {
               if (ark::GameObject* layer = s.get()) layer->SetActive(false);
           });
    // The bar opens the shop for the booster whose count ran out; it shows that one.
    shop->AddComponent<OnEnableAction>()->action = refresh;
    // NewBoost keeps the layer here, so that it can open the shop itself.
    bar->ShopMenu = shop;
    return shop;
}

}  // namespace

// Creates the bar, one button for each row of kBar, and then the shop they share. The launcher is
// only stored in NewBoost.
void BuildBoosterBar(ark::GameObject* canvas, ark::GameObject* launcher) {
    ark::GameObject* group = Centred(canvas, "BoostGroup", {0, 0}, {345, 85}, {650, 150});
    auto* bar = group->AddComponent<NewBoost>();
    bar->throwBall = launcher;
    for (int i = 0; i < Boosters::kCount; ++i) {
        const BoosterButton& b = kBar[i];
        // Four buttons of width 140 stand 150 apart, at x = -225, -75, 75 and 225, so the row is
        // centred on the group with gaps of 10.
        ark::GameObject* button =
            Centred(group, b.name, {0.5f, 0.5f}, {-225.0f + 150.0f * i, 0}, {140, 140});
        Panel(button);
        auto* control = button->AddComponent<ark::Button>();
        ark::Handle<NewBoost> owner(bar);
        // The number and the function pointer are copied, since the handler outlives this pass of
        // the loop.
        control->onClick.Subscribe([owner, i, use = b.use] {
            NewBoost* n = owner.get();
            if (!n) return;
            // Must come before the call: if the booster opens the shop, refresh reads this id, and
            // would otherwise show the booster pressed before.
            n->id = i;
            (n->*use)(i);
        });
        Picture(Centred(button, "Icon", {0.5f, 0.5f}, {-8, -6}, {112, 112}), b.icon, false);
        ark::GameObject* badge = Centred(button, "Count", {1, 1}, {-28, -26}, {64, 56});
        Picture(badge, "ui_button", false);
        // Appended in bar order, so the text at index i belongs to booster i.
        bar->boostcountTxt.push_back(
            ark::Handle<ark::Text>(Label(FullScreen(badge, "Text"), "3", 40, true)));
    }
    // Built after the buttons, so the shop lies over the bar.
    BuildBoosterShop(canvas, bar);
}

// Builds the panel and leaves it hidden; when to show it is up to the offer. The offer must not be
// null, since its fields are written without a test.
ark::GameObject* BuildDailyReward(ark::GameObject* canvas, DailyRewardOffer* offer) {
    ark::GameObject* panel = nullptr;
    ark::GameObject* layer = Popup(canvas, "DailyReward", 820, &panel);
    Label(Centred(panel, "Title", {0.5f, 1}, {0, -90}, {800, 100}), "Daily reward", 76);
    Picture(Centred(panel, "Coin", {0.5f, 0.5f}, {0, 90}, {260, 260}), "ui_coin", false);
    // Left empty here, because the amount is for the offer to fill in.
    offer->rewardText =
        Label(Centred(panel, "Amount", {0.5f, 0.5f}, {0, -110}, {800, 100}), "", 64);
    Button(panel, "Claim", "Claim", {0, -280}, {380, 140},
           [o = ark::Handle<DailyRewardOffer>(offer)] {
               if (DailyRewardOffer* d = o.get()) d->Claim();
           });
    offer->DailyReward = layer;
    return layer;
}

// Fills in the controller's labels and its screen, so read those fields only after this call. The
// controller must exist already and must not be null.
void BuildCoinOffers(ark::GameObject* canvas, BundlesScreenManager* offers) {
    ark::GameObject* panel = nullptr;
    ark::GameObject* layer = Popup(canvas, "SuperiorBundle", 1100, &panel);
    Label(Centred(panel, "Title", {0.5f, 1}, {0, -90}, {800, 100}), "Special offers", 76);
    ark::GameObject* money = Centred(panel, "Money", {0.5f, 1}, {0, -190}, {400, 80});
    Picture(Centred(money, "Coin", {0, 0.5f}, {40, 0}, {70, 70}), "ui_coin", false);
    offers->moneyText = Label(Centred(money, "Text", {0.5f, 0.5f}, {40, 0}, {300, 80}), "", 52);

    // The two cards are 380 wide and centred at -210 and 210, which leaves a gap of 40 between
    // them in the middle.
    ark::GameObject* balls = Centred(panel, "ExtraBalls", {0.5f, 0.5f}, {-210, -20}, {380, 520});
    Panel(balls);
    Picture(Centred(balls, "Icon", {0.5f, 1}, {0, -130}, {180, 180}), "ball_BLUE", false);
    Label(Centred(balls, "Name", {0.5f, 0.5f}, {0, -20}, {360, 70}), "+3 balls", 52);
    ark::GameObject* ballsBuy = Button(balls, "Buy", "", {0, -170}, {300, 120},
                                       [o = ark::Handle<BundlesScreenManager>(offers)] {
                                           if (BundlesScreenManager* b = o.get())
                                               b->buyExtraBalls();
                                       });
    // The argument true includes inactive objects. It is needed, because the popup around the
    // button is already hidden and a plain search would pass over the caption.
    offers->extraBallsText = ballsBuy->GetComponentInChildren<ark::Text>(true);

    ark::GameObject* boosters = Centred(panel, "Boosters", {0.5f, 0.5f}, {210, -20}, {380, 520});
    Panel(boosters);
    const char* icons[] = {"ui_boost_line", "ui_boost_ice", "ui_boost_rocket",
                           "ui_boost_colorball"};
    // The icons stand at x = -105, -35, 35 and 105; being 80 wide and 70 apart, they overlap by
    // 10.
    for (int i = 0; i < 4; ++i)
        Picture(Centred(boosters, "Icon", {0.5f, 1}, {-105.0f + 70.0f * i, -130}, {80, 80}),
                icons[i], false);
    Label(Centred(boosters, "Name", {0.5f, 0.5f}, {0, -20}, {360, 70}), "+1 of each", 52);
    ark::GameObject* boostersBuy = Button(boosters, "Buy", "", {0, -170}, {300, 120},
                                          [o = ark::Handle<BundlesScreenManager>(offers)] {
                                              if (BundlesScreenManager* b = o.get())
                                                  b->buyBallBoosterBundle();
                                          });
    offers->ballBoosterText = boostersBuy->GetComponentInChildren<ark::Text>(true);
    Button(panel, "Close", "No, thanks", {0, -440}, {380, 120},
           [l = ark::Handle<ark::GameObject>(layer)] {
               if (ark::GameObject* g = l.get()) g->SetActive(false);
           });
    // Set last, when the screen has all its widgets.
    offers->screen = layer;
}

// Makes its own controller on a separate holder, so the controller stays active while its screen
// is hidden.
void BuildRoundCoinOffers(ark::GameObject* canvas, MenuManager* menus) {
    ark::GameObject* holder = ark::GameObject::Create("CoinOffers", &canvas->transform());
    auto* offers = holder->AddComponent<BundlesScreenManager>();
    BuildCoinOffers(canvas, offers);
    // Available only now, since BuildCoinOffers sets it. The layer is the canvas's newest child,
    // so giving it the sibling index of "MenuLifeShop" pushes that shop one place up: a shop at
    // index 4 moves to 5 and is drawn over the offers.
    ark::GameObject* screen = offers->screen.get();
    // Too few coins open the currency shop, which must come over the offers.
    if (ark::Transform* shops = canvas->transform().Find("MenuLifeShop"))
        screen->transform().SetSiblingIndex(shops->GetSiblingIndex());
    // Without a menu manager the offers still exist; only the links between the two are left out.
    if (!menus) return;
    menus->SuperiorBundle = screen;
    // Copies the link as it is at this moment, so the currency shop must be set in the menus
    // before this call.
    offers->ShopMenu = menus->MenuCurrencyShop;
}

// The script sits on the popup layer itself, so the caller reaches the layer to show through the
// returned script's gameObject().
ShopScript* BuildMapShop(ark::GameObject* canvas) {
    ark::GameObject* panel = nullptr;
    ark::GameObject* layer = Popup(canvas, "MenuShop", 900, &panel);
    auto* shop = layer->AddComponent<ShopScript>();
    Label(Centred(panel, "Title", {0.5f, 1}, {0, -90}, {800, 100}), "The shop", 76);
    ark::GameObject* watch = Button(panel, "Watch", "Watch an ad: a booster", {0, 150}, {640, 140},
                                    [s = ark::Handle<ShopScript>(shop)] {
                                        if (ShopScript* script = s.get())
                                            script->RewardForBoosters();
                                    });
    // Zero is only the first text; the action below replaces it each time the shop opens.
    shop->rewardBoostText = Label(Centred(watch, "Progress", {0.5f, 0}, {0, -45}, {400, 60}),
                                  ShopScript::ProgressText(0), 40);
    Button(panel, "Coins", "Watch an ad: 25 coins", {0, -60}, {640, 140},
           [] { RewardedAdController::ShowRewardedVideoForCoins(); });
    ark::GameObject* success = Centred(panel, "Success", {0.5f, 0}, {0, 250}, {800, 80});
    Label(success, "A booster is yours!", 48);
    success->SetActive(false);
    shop->sucesPanel = success;
    Button(panel, "Close", "Close", {0, -300}, {300, 110},
           [l = ark::Handle<ark::GameObject>(layer)] {
               if (ark::GameObject* g = l.get()) g->SetActive(false);
           });
    // Reads the stored count at every opening, as it may have changed while this shop was hidden.
    // A key that was never written counts as 0.
    layer->AddComponent<OnEnableAction>()->action = [s = ark::Handle<ShopScript>(shop)] {
        if (ShopScript* script = s.get())
            script->ShowProgress(
                ark::PlayerPrefs::GetInt(RewardedAdController::kRandomBoosterKey, 0));
    };
    return shop;
}

// Builds the shared boost shop, then three buttons on buttonParent, and last the launcher's glow.
// The buttons stand at first + step * t: with first {-250, -215} and step {250, 0} their x is
// -250, 0 and 250, all at y = -215.
void BuildBoostButtons(ark::GameObject* canvas, ark::GameObject* buttonParent, ark::Vector2 anchor,
                       ark::Vector2 first, ark::Vector2 step) {
    ark::GameObject* panel = nullptr;
    ark::GameObject* layer = Popup(canvas, "MenuBoostShop", 760, &panel);
    auto* shop = layer->AddComponent<BoostShop>();
    // Done here by hand and not left to the first showing, as the layer is already hidden.
    shop->Register();
    // Too few gems open the currency shop: it is hidden now, so it is found under the canvas,
    // and the boost shop lies under it.
    if (ark::Transform* currency = canvas->transform().Find(BoostShop::kCurrencyShopName))
        shop->currencyShop = &currency->gameObject();
    // A canvas without this shop is allowed: the layer then keeps its place as the newest child.
    if (ark::Transform* shops = canvas->transform().Find("MenuLifeShop"))
        layer->transform().SetSiblingIndex(shops->GetSiblingIndex());
    // The menus show what was bought; their switchboard's Awake waits for the end of the set-up.
    if (ark::GameObject* switchboard = ark::GameObject::Find("MenuManager"))
        if (MenuManager* menus = switchboard->GetComponent<MenuManager>())
            menus->MenuBoostShop = layer;
    // Looks up the menu manager at the time of the purchase, because its instance may not be set
    // while the scene is being built. It captures nothing, so it holds no pointer into this scene.
    Boost::showPurchased = [](BoostType t) {
        if (MenuManager* menus = MenuManager::Instance.get())
            menus->ShowPurchased(static_cast<int>(t));
    };
    // The three lists run in parallel, one entry for each boost: index 1 is the rainbow ball in
    // all of them. The icons of the buttons below and the cast to BoostType follow the same order,
    // so a new boost has to be added in every place.
    shop->icons = {"ball_GREEN", "powerup_RAINBOW", "ui_aim_dot"};
    shop->titles = {"Extra ball", "Rainbow ball", "Aim boost"};
    shop->descriptions = {"See one more ball coming", "The launcher ball matches any colour",
                          "The launcher glows with focus"};
    // Picture, title, description and price start empty, because one popup serves all three boosts
    // and the shop fills in the one that was chosen.
    shop->icon = Picture(Centred(panel, "Icon", {0.5f, 1}, {0, -190}, {200, 200}), "", false);
    shop->title = Label(Centred(panel, "Title", {0.5f, 1}, {0, -340}, {800, 90}), "", 64);
    shop->description =
        Label(Centred(panel, "Description", {0.5f, 1}, {0, -430}, {820, 70}), "", 40);
    ark::GameObject* buy =
        Button(panel, "Buy", "", {-190, -250}, {340, 130}, [s = ark::Handle<BoostShop>(shop)] {
            if (BoostShop* b = s.get()) b->BuyBoost();
        });
    Picture(Centred(buy, "Gem", {0, 0.5f}, {70, 0}, {80, 80}), "ui_gem", false);
    // Includes inactive objects for the same reason as in the coin offers: the popup is already
    // hidden.
    shop->price = buy->GetComponentInChildren<ark::Text>(true);
    Button(panel, "Close", "Close", {190, -250}, {340, 130}, [s = ark::Handle<BoostShop>(shop)] {
        if (BoostShop* b = s.get()) b->Close();
    });

    const char* icons[] = {"ball_GREEN", "powerup_RAINBOW", "ui_aim_dot"};
    for (int t = 0; t < 3; ++t) {
        const ark::Vector2 at{first.x + step.x * t, first.y + step.y * t};
        ark::GameObject* button =
            Centred(buttonParent, std::string("Boost") + std::to_string(t), anchor, at, {120, 120});
        Panel(button);
        Picture(Centred(button, "Icon", {0.5f, 0.5f}, {0, 0}, {90, 90}), icons[t], false);
        ark::GameObject* check = Centred(button, "Check", {1, 1}, {-15, -15}, {50, 50});
        Picture(check, "ui_star_full", false);
        auto* boost = button->AddComponent<Boost>();
        // Relies on the values 0, 1 and 2 of BoostType standing in the order of the lists above.
        boost->boostType = static_cast<BoostType>(t);
        boost->check = check;
        // Starts without the mark; the Boost component holds the handle with which to show it.
        check->SetActive(false);
        button->AddComponent<ark::Button>()->onClick.Subscribe([b = ark::Handle<Boost>(boost)] {
            if (Boost* self = b.get()) self->OnClickBoost();
        });
    }

    // The aim boost's look: a glow around the launcher cell while the boost lasts.
    if (ark::GameObject* launcher = ark::GameObject::Find(Square::kCatapultName)) {
        Square* cell = launcher->GetComponent<Square>();
        // Adds the glow only to a launcher that has a Square and no glow yet, so building the
        // buttons again does not stack a second one on it.
        if (cell && !cell->aim_boost_effect) {
            // A child of the launcher, so the glow follows it wherever it moves.
            ark::GameObject* glow =
                ark::GameObject::Create("AimBoostEffect", &launcher->transform());
            auto* sprite = glow->AddComponent<ark::SpriteRenderer>();
            sprite->SetSprite(ark::Textures::kCircle);
            sprite->SetSize({1.25f, 1.25f});
            sprite->color = ark::Color{1.0f, 0.85f, 0.25f, 0.55f};
            sprite->SetSortingLayerName("Default");
            // Only prepared here; it stays dark until it is switched on through the cell's
            // aim_boost_effect.
            glow->SetActive(false);
            cell->aim_boost_effect = glow;
        }
    }
}

namespace {
/// Shows the coin balance.
class CoinLabel final : public ark::Component {
  public:
    ark::Handle<ark::Text> text;
    // Asks for the balance every frame, so purchases and rewards need not know about this label.
    void Update() override {
        if (text) text->text = std::to_string(InitScriptName::InitScript::GetCoins());
    }
};
}  // namespace

// Sets up the map's economy in drawing order, from the coin box up to the popups. A null startup
// leaves out the free coins popup and a null playMenuBody leaves out the boost buttons, but the
// canvas must exist.
void BuildMapEconomy(ark::GameObject* canvas, ark::GameObject* playMenuBody, Startup* startup) {
    ark::GameObject* coinBox = Centred(canvas, "CoinBox", {1, 0}, {-170, 250}, {320, 110});
    Panel(coinBox);
    Picture(Centred(coinBox, "Coin", {0, 0.5f}, {55, 0}, {80, 80}), "ui_coin", false);
    ark::Text* coins = Label(Centred(coinBox, "Count", {0.5f, 0.5f}, {35, 0}, {220, 90}), "0", 56);
    coinBox->AddComponent<CoinLabel>()->text = coins;

    ShopScript* shop = BuildMapShop(canvas);
    // The shop script lives on the popup layer, so its game object is what the button has to show.
    Button(canvas, "ShopButton", "Shop", {380, -850}, {260, 120},
           [l = ark::Handle<ark::GameObject>(&shop->gameObject())] {
               if (ark::GameObject* g = l.get()) g->SetActive(true);
           });

    if (startup) {
        ark::GameObject* panel = nullptr;
        ark::GameObject* popup = Popup(canvas, "RedeemCoinsPopup", 600, &panel);
        Label(Centred(panel, "Title", {0.5f, 1}, {0, -100}, {820, 100}), "Free coins!", 76);
        // Takes the amount from the economy settings, so the text follows them: a value of 25
        // gives "Watch an ad for 25 coins".
        Label(Centred(panel, "Text", {0.5f, 0.5f}, {0, 40}, {820, 90}),
              "Watch an ad for " + std::to_string(Boosters::Economy().rewardedCoins) + " coins",
              48);
        // One handle, copied into both handlers below.
        ark::Handle<ark::GameObject> layer(popup);
        // Asks for the video first and then hides the popup, without waiting to learn whether the
        // video was watched to its end.
        Button(panel, "Watch", "Watch", {-170, -170}, {300, 120}, [layer] {
            RewardedAdController::ShowRewardedVideoForCoins();
            if (ark::GameObject* g = layer.get()) g->SetActive(false);
        });
        Button(panel, "Later", "Later", {170, -170}, {300, 120}, [layer] {
            if (ark::GameObject* g = layer.get()) g->SetActive(false);
        });
        // Only stored here: the popup stays hidden until it is shown through this field.
        startup->RedeemCoinsPopup = popup;
    }
    // Built last, so the daily reward lies over the other popups.
    ark::GameObject* holder = ark::GameObject::Create("Economy", &canvas->transform());
    auto* daily = holder->AddComponent<DailyRewardOffer>();
    // The menus check it at the end of the map's start-up show.
    daily->checkOnStart = false;
    // The same label that CoinLabel rewrites every frame, so any text the offer puts there lasts
    // only until the next update.
    daily->coinsCount = coins;
    BuildDailyReward(canvas, daily);

    if (playMenuBody) BuildBoostButtons(canvas, playMenuBody, {0.5f, 0.5f}, {-250, -215}, {250, 0});
}

}  // namespace scenes::economy_ui
