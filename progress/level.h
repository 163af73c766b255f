#pragma once
// Two small pieces of level buttons used by some screens: a plain button with a number label,
// and a number label that reads its level from the button it sits in.
#include "platform/component.h"
#include "platform/object.h"

#include <string>

namespace ark {
class GameObject;
class Text;
}  // namespace ark

class Level final : public ark::Component {
  public:
    int number = 0;
    ark::Handle<ark::Text> label;
    ark::Handle<ark::GameObject> lockimage;

    /// Opens the lock when the level before has a score, and shows the stored stars on the
    /// children "Star1" ... "StarN".
    void Start() override;
    /// Chooses this level as a map click does.
    void StartLevel();
};

/// The number of the button two levels up ("Level12" shows 12), drawn by the digit pictures
/// under this object or written into a text label on it.
class MapLevelNumber final : public ark::Component {
  public:
    /// The number in a button name: "Level12" gives 12; 0 when there is none.
    static int NumberFromName(const std::string& name);
    /// Distance between the centres of two digit pictures, in world units.
    float digitWidth = 0.42f;
    void Start() override;
    int number() const { return number_; }

  private:
    int number_ = 0;
};
