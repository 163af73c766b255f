#pragma once
// The outline of a text label: eight copies of the text in the effect colour around it, the
// text itself on top, and an optional glint that tints some corners of every character.
//
// Labels here are drawn from one rasterised texture, so on screen the component switches the
// label's own outline on in the effect colour and size; ModifyMesh is the same effect on a list
// of character quads, for labels built from vertices.
#include "platform/component.h"
#include "platform/math.h"

#include <vector>

struct UiVertex {
    ark::Vector2 position;
    ark::Color color;
};

class CustomOutline final : public ark::Component {
  public:
    float m_size = 3;
    bool glintEffect = false;
    /// The corner (0..5 of a character's two triangles) at the middle of the glint.
    int glintVertex = 0;
    /// How many corners on each side of glintVertex the glint covers.
    int glintWidth = 0;
    ark::Color glintColor = ark::Color::White();
    ark::Color effectColor{0, 0, 0, 0.5f};
    /// A copy's opacity follows the text's own opacity.
    bool useGraphicAlpha = true;

    /// The eight offsets of the copies, in drawing order, for outline size `s`.
    static std::vector<ark::Vector2> Offsets(float s);
    /// Rebuilds a label's triangle list (6 vertices a character): the glint, then the eight
    /// copies, then the text's own vertices last so they are drawn on top.
    void ModifyMesh(std::vector<UiVertex>& vertices) const;

    /// While enabled the label on the same object draws with the outline.
    void OnEnable() override;
    void OnDisable() override;
};
