#pragma once
// Shows the game's version on the text label of its object.
#include "utils/base_class.h"

#include <string>

namespace Vennic::Utils {

class VersionScript final : public BaseClass {
  public:
    /// Puts a "v" in front of the number: "v1.0.0" rather than "1.0.0".
    bool v_letter = false;

    /// The text the label shows.
    static std::string VersionText(bool vLetter);

    /// Writes the version into the object's label before the first frame.
    void Start() override;
};

}  // namespace Vennic::Utils
