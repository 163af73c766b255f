#pragma once
// The backdrop of the round scene: one picture per chapter of 20 levels, stretched to cover
// whatever the camera shows.
#include "platform/component.h"

#include <string>
#include <vector>

class Background final : public ark::Component {
  public:
    /// One picture per chapter (scene value); levels beyond the list keep the editor picture.
    std::vector<std::string> pictures;

    /// The chapter picture of a level: (level / 20 − 0.01) cut to an integer, so levels 1–20
    /// give 0 and 21–40 give 1.
    static int PictureIndex(int level);

    /// When shown in a round: picks the chapter's picture.
    void OnEnable() override;
    /// Covers the camera's view, keeping the picture's proportions.
    void LateUpdate() override;
};
