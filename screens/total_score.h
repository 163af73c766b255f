#pragma once
// The all-time score ("CombineScore") in its short form: "1.2M", "999.0", "1,000.0K".
#include "platform/component.h"
#include "platform/object.h"

#include <string>

namespace ark {
class Text;
}

class TotalScore final : public ark::Component {
  public:
    ark::Handle<ark::Text> _score;
    double score = 0;

    /// The short form of `value`: the reduced value with one decimal and group separators,
    /// then the suffix; the rounding comes after the suffix is chosen.
    static std::string Format(double value);

    /// Reads "CombineScore" and shows it.
    void OnEnable() override;
};
