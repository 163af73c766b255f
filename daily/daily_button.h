#pragma once
// The map's "Daily" button: it shows only once today's level is proven (the store keeps it),
// with the stars won on it today; a tap opens the play menu for it, as a level's button does.
#include "daily/daily_level.h"
#include "platform/component.h"
#include "platform/object.h"

#include <array>
#include <string>

namespace ark {
class GameObject;
}

namespace daily {

class DailyButton final : public ark::Component {
  public:
    /// The full-star pictures, one shown for every star won today.
    std::array<ark::Handle<ark::GameObject>, 3> stars;

    /// Reads today's level from the store: the button hides when it keeps none.
    void Start() override;
    /// Opens the play menu for today's level, unless a menu already covers the map.
    void Click();

  private:
    Day today_;
    std::string text_;
};

}  // namespace daily
