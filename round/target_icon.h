#pragma once
// The picture of the level's target kind in the score bar.
#include "platform/component.h"
#include "platform/sequence.h"

#include <array>
#include <string>

class TargetIcon final : public ark::Component {
  public:
    /// One picture per target kind, in kind order: Top, Round, RescuePets (scene value).
    std::array<std::string, 3> targets;

    /// When enabled: waits until the level's target kind is known, then shows its picture; a
    /// pet level shows the picture of its own first pet.
    void OnEnable() override;
    /// Shows targets[num] in the image on this object; other numbers change nothing.
    void SetIcon(int num);

  private:
    ark::Sequence ShowWhenKnown();
};
