#pragma once
// The booster shop on the map: progress towards a random booster earned by watching
// advertisements ("c / 5") and the panel that announces a won booster.
#include "platform/component.h"
#include "platform/object.h"

namespace ark {
class GameObject;
class Text;
}  // namespace ark

class ShopScript final : public ark::Component {
  public:
    static inline ark::Handle<ShopScript> shared;

    ark::Handle<ark::Text> shopProgText;
    ark::Handle<ark::Text> rewardBoostText;  ///< the progress "c / 5"
    bool rewardBoosterEarned = false;
    ark::Handle<ark::GameObject> sucesPanel;  ///< shown when a booster is won

    /// "c / 5" for a progress of c.
    static std::string ProgressText(int c);

    /// Becomes shared; on the map the label shows the stored progress.
    void Start() override;
    void OnDestroy() override;

    /// Asks for a rewarded advertisement that moves the progress.
    void RewardForBoosters();
    void ShowSuccessPanel();
    /// Writes shopProgText and shows the success panel.
    void UpdateText(const std::string& text);
    /// The progress label shows c.
    void ShowProgress(int c);
};
