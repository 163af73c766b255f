#pragma once
// The look of the house advertisements: a full-screen card (a tip or a glimpse of a later
// chapter) with its countdown and close button, the rewarded card's progress bar, and the
// banner strip at the top of the map. Drawn from what the local advertisement service reports.
#include "platform/component.h"
#include "platform/object.h"

namespace ark {
class GameObject;
class Text;
class UiImage;
}  // namespace ark

namespace scenes {

class HouseAdCard final : public ark::Component {
  public:
    /// Headless runs have no one to press the close button: the card is watched to its end
    /// and closed then.
    static inline bool autoWatch = false;

    ark::Handle<ark::GameObject> card;
    ark::Handle<ark::GameObject> banner;
    ark::Handle<ark::Text> title;
    ark::Handle<ark::Text> body;
    ark::Handle<ark::Text> countdown;
    ark::Handle<ark::GameObject> closeButton;
    ark::Handle<ark::GameObject> progress;
    ark::Handle<ark::UiImage> progressFill;
    ark::Handle<ark::UiImage> picture;

    void Update() override;
};

/// Makes the card's canvas (kept for the run) on `owner`.
void BuildHouseAdCard(ark::GameObject* owner);

}  // namespace scenes
