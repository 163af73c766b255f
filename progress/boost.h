#pragma once
// The three pre-round boosts, bought with gems on the play menu or during a round: the extra
// launcher slot, the rainbow launcher ball and the aim boost. Each button opens the boost
// shop for its boost; a purchase activates the boost until the round ends.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "progress/boost_type.h"

#include <functional>

namespace ark {
class GameObject;
}

class Boost final : public ark::Component {
  public:
    BoostType boostType = BoostType::ExtraSwitchBallsBoost;
    ark::Handle<ark::GameObject> check;  ///< shown while the boost is active

    /// The menus' boost confirmation panel, shown after a purchase with the boost's picture.
    static inline std::function<void(BoostType)> showPurchased;

    void OnEnable() override;
    void OnDisable() override;

    /// The button.
    void OnClickBoost();
    /// Opens the boost shop for `t`, unless the round is in no state to take a boost.
    void SetBoost(BoostType t);
    /// Takes the price in gems (count is how many are bought; one boost per purchase).
    static void BuyBoost(BoostType t, int count, int price);
    /// Activates boost `t` and shows the check mark.
    void SpendBoost(BoostType t);
    /// Shows the check mark when the boost's flag is set.
    void CheckBoost();
    void DisableCheck();

  private:
    ark::Event<>::Token throwToken_ = 0;
};
