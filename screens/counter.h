#pragma once
// A label that refreshes itself every frame; what it shows is chosen by the name of its
// object: "Moves" (the moves left, red from 5 down while playing), "Score" or "Scores" (the
// round score), "Level" (the level being played), "Target" (on a pet level: pets freed / pets
// in the level), "Coins" (grouped thousands), "Lifes", "Gems", "PriceRefill" (the price of a
// life refill), "FailedCost" (the gems a continue costs) and "FailedExtraMoves" ("+5", the
// moves a continue buys).
#include "platform/component.h"
#include "platform/object.h"

#include <string>

namespace ark {
class Text;
}

class Counter final : public ark::Component {
  public:
    /// The moves label turns red at this many moves left or fewer.
    static constexpr int kFewMoves = 5;
    /// The colour of the moves label once few moves are left.
    static constexpr ark::Color kFewMovesColor{1, 0.2f, 0.2f, 1};

    ark::Handle<ark::Text> label;
    /// A target label is used on a level that is not a pet level.
    bool dispMsg = false;

    /// On creation: finds the label on the same object.
    void Awake() override;
    void Update() override;

    /// "+" for n below 1, else n as text.
    static std::string GetPlus(int n);
    /// The text a label of that object name shows now; empty when the name shows nothing.
    static std::string TextFor(const std::string& name);

  private:
    void UpdateMoves(ark::Text& text);
    bool red_ = false;
};
