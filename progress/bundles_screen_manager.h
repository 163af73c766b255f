#pragma once
// The coin offers after a failed round: 3 more balls to play on, or one more of every booster,
// each for coins; and the pacing that brings the offers with every few failed-menu openings.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>

namespace ark {
class Animator;
class GameObject;
class Text;
}  // namespace ark

class BundlesScreenManager final : public ark::Component {
  public:
    static constexpr const char* SAVE_COINS = "Coins";
    static constexpr const char* SUPERIOR_BUNDLE = "SUPERIOR_BUNDLE";

    static inline ark::Handle<BundlesScreenManager> instance;

    // Scene values; the costs, the interval and showIfNotEnoughCoins come from the settings.
    bool showIfNotEnoughCoins = true;
    ark::Handle<ark::GameObject> screen;
    int extraBallsCost = 0;
    int ballBoosterCost = 0;
    ark::Handle<ark::Text> extraBallsText;
    ark::Handle<ark::Text> ballBoosterText;
    ark::Handle<ark::GameObject> ShopMenu;  ///< the currency shop
    ark::Handle<ark::Animator> extraBallsAnimator;
    ark::Handle<ark::Animator> ballBoosterAnimator;
    ark::Handle<ark::Text> moneyText;
    int superiorBundleInterval = 3;
    int coins = 0;  ///< the balance as last read

    /// "1,234": whole numbers with thousands separators, as the price labels show them.
    static std::string FormatN0(int value);

    /// Becomes instance and takes the settings' values.
    void Awake() override;
    /// The price labels.
    void Start() override;
    void OnDestroy() override;

    /// showScreen on the instance, if there is one.
    static void ShowScreen();
    void showScreen();
    void buyExtraBalls();
    void buyBallBoosterBundle();
    void takeMoney(int amount);
    void updateMoneyText();
    /// Counts a failed-menu opening ("SUPERIOR_BUNDLE" + 1) and says whether the offers come
    /// with it: never for an interval of 0, always for -1, else every interval-th time.
    bool canShowSuperiorBundle();

  private:
    ark::Sequence RefreshAfterShop();
};
