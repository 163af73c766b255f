#pragma once
// The booster bar of the round: four boosters the player owns (water, grow, rocket, colour
// ball), each turning the ball in the launcher into a power-up ball, and the coin purchase of
// one more in the booster shop.
#include "items/item_enums.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>
#include <vector>

class Ball;
namespace ark {
class GameObject;
class Text;
}  // namespace ark

class NewBoost final : public ark::Component {
  public:
    // The booster numbers of the bar's buttons.
    static constexpr int kWater = 0, kGrow = 1, kRocket = 2, kColorBall = 3;

    /// The bar of the current scene.
    static inline ark::Handle<NewBoost> shared;

    ark::Handle<ark::GameObject> ShopMenu;   ///< opened when a booster with none left is used
    ark::Handle<ark::GameObject> throwBall;  ///< the launcher cell whose ball is changed
    std::vector<ark::Handle<ark::Text>> boostcountTxt;  ///< label i shows the count of i
    int id = 0;                                         ///< the booster RedeemBooster adds to

    void Start() override;
    void OnDestroy() override;

    // The bar's buttons.
    void DestroyLine(int Id);
    void IceBall(int Id);
    void Rocket(int Id);
    void ColorBall(int Id);

    /// The count of booster ID (3 while never stored).
    int GetNumberOfBooster(int ID) const;
    /// One fewer of booster id, stored and shown.
    void ResetBoosterCount(int id);
    void UpdateBoostCountText();
    void EnableShopMenu();
    /// The ball in throwBall's cell, or nullptr (with a line in the crash log saying why).
    Ball* GetBusyBall(const std::string& LogContext);
    /// Gives the ball power-up `type` and hides it until ChangePowerUp shows it again.
    void ChangePowerUpType(Ball* obj, Powerups type);
    ark::Sequence ChangePowerUp(ark::Handle<Ball> obj);
    /// The shop's buy button: one more of booster `id` for the booster's coin price, if the
    /// balance is above it. Returns whether it was bought.
    bool RedeemBooster();

  private:
    /// The steps every booster button shares; false when nothing was spent.
    bool Use(int Id, Powerups type, const char* operation);
};
