#pragma once
// The colour-blind help: a shape over every coloured ball and pet (circle, triangle, square,
// diamond, star, cross: one per colour), shown while the "Symbols" switch is on. Every ball
// carries a hidden child "Symbol"; one component of the scene keeps those children in line with
// their balls' pictures, so a ball that changes colour changes shape too. With the switch off
// it does nothing at all.
#include "platform/component.h"

#include <string>

class ColourSymbol final : public ark::Component {
  public:
    /// The name of the symbol child of every ball.
    static constexpr const char* kChildName = "Symbol";
    /// The switch as the settings last set it (kept here so that no frame reads the store).
    static inline bool shown = false;

    /// The symbol of a ball picture: "symbol_RED" for "ball_RED" or "pet_RED"; empty for every
    /// other picture.
    static std::string SymbolFor(const std::string& picture);

    /// After the balls' own updates: every ball's symbol shows its picture's shape, or none.
    void LateUpdate() override;

  private:
    bool wasShown_ = false;
};
