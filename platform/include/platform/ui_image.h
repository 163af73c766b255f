#pragma once
// A user-interface picture: a registered texture or a plain colour over the element's rect.
#include "platform/ui_graphic.h"

#include <string>

namespace ark {

class UiImage final : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts. Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom,
    /// Right, Top, Left (the edge the sweep starts from).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    /// A texture name from the texture registry; empty draws the plain colour, an unknown name
    /// logs once and draws nothing.
    std::string sprite;
    /// Drawn instead of `sprite` when not empty (buttons swap sprites through it).
    std::string overrideSprite;
    /// Keeps the texture's width to height, centred in the rect.
    bool preserveAspect = false;
    Type type = Type::Simple;

    /// Sliced: the border of the texture in texture pixels (left, bottom, right, top) that
    /// keeps its size while the middle stretches. Drawn at borderScale canvas units per pixel.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float borderScale = 1;
    bool fillCenter = true;
    void SetBorder(float all) { borderLeft = borderBottom = borderRight = borderTop = all; }

    /// Filled: how much shows, 0..1, from fillOrigin.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    /// Radial360: the sweep turns clockwise (else anticlockwise).
    bool fillClockwise = true;

    void Draw(media::UiDrawContext& context) override;
};

}  // namespace ark
