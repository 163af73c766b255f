/*
 * Outlines text in two independent ways: enabling and disabling the component switches the outline
 * of the label beside it, while ModifyMesh builds an outline from shifted copies of a vertex list.
 */
#include "screens/custom_outline.h"

#include "platform/game_object.h"
#include "platform/ui_text.h"

std::vector<ark::Vector2> CustomOutline::Offsets(float s) {
    // A diagonal copy lies about 1.41 s from the text, so the straight ones use 1.5 s to keep the
    // outline nearly even: s = 2 gives (2, 2) and (0, 3).
    return {{s, s},        {s, -s},       {-s, s},        {-s, -s},
            {0, 1.5f * s}, {1.5f * s, 0}, {-1.5f * s, 0}, {0, -1.5f * s}};
}

void CustomOutline::ModifyMesh(std::vector<UiVertex>& vertices) const {
    if (glintEffect) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            const int corner = static_cast<int>(i % 6);
            for (int k = -glintWidth; k <= glintWidth; ++k) {
                // The double modulo wraps negative corners into 0..5: glintVertex 0 with k = -1
                // gives -1, then 5.
                if (corner == ((k + glintVertex) % 6 + 6) % 6) {
                    vertices[i].color = glintColor;
                    break;
                }
            }
        }
    }
    std::vector<UiVertex> result;
    result.reserve(vertices.size() * 9);
    for (const ark::Vector2 offset : Offsets(m_size)) {
        for (const UiVertex& vertex : vertices) {
            UiVertex copy{vertex.position + offset, effectColor};
            // A text alpha of 0.5 under an effect alpha of 0.5 gives the copy 0.25.
            if (useGraphicAlpha) copy.color.a = effectColor.a * vertex.color.a;
            result.push_back(copy);
        }
    }
    result.insert(result.end(), vertices.begin(), vertices.end());
    vertices = std::move(result);
}

void CustomOutline::OnEnable() {
    if (ark::Text* label = GetComponent<ark::Text>()) {
        label->outline = true;
        label->outlineColor = effectColor;
        label->outlineThickness = m_size;
    }
}

void CustomOutline::OnDisable() {
    if (ark::Text* label = GetComponent<ark::Text>()) label->outline = false;
}
