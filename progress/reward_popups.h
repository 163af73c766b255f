#pragma once
// The small reward pieces of the shops: the reward popup's icon (RewardIcon), the currency and
// life shops' rewards (RewardedVideo), and the map's offer of coins for an advertisement that
// shows only while one is ready (StartupAdPopup).
#include "platform/component.h"
#include "platform/object.h"

#include <string>
#include <vector>

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

class RewardIcon final : public ark::Component {
  public:
    // Parallel lists, by reward kind: 0 coins, 1 lives.
    std::vector<std::string> sprites;
    std::vector<std::string> strings;
    ark::Handle<ark::UiImage> icon;
    ark::Handle<ark::Text> text;

    void SetIconSprite(int i);
};

class RewardedVideo final : public ark::Component {
  public:
    ark::Handle<ark::GameObject> RewardPopup;  ///< carries a RewardIcon
    ark::Handle<ark::GameObject> shopPanel;    ///< the shop this reward closes

    /// The popup with icon 0 and `addCoins` more gems (the currency shop's reward is gems).
    void GetCoins(int addCoins);
    /// The popup with icon 1 and the lives refilled.
    void GetLifes();

  private:
    void ShowPopup(int icon);
    void CloseShop();
};

class StartupAdPopup final : public ark::Component {
  public:
    static inline ark::Handle<StartupAdPopup> instance;
    ark::Handle<ark::GameObject> RedeemCoinsPopup;

    void Awake() override;
    /// Shows the popup exactly when a rewarded advertisement is ready.
    void Start() override;
    void OnDestroy() override;
    /// The popup's button: an advertisement for coins.
    void WatchAdsToRedeemCoins();
};
