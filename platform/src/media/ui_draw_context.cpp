/*
 * Maps meshes from an element's own space to output pixels and hands them to the draw device.
 * Rectangles become two triangles and take the same path.
 */
#include "media/ui_draw_context.h"

#include <cmath>
#include <vector>

namespace ark::media {

void UiDrawContext::Mesh(TextureId texture, std::span<const Vertex> local,
                         std::span<const int> indices, bool snap) {
    if (local.empty() || indices.empty()) return;
    std::vector<Vertex> out(local.begin(), local.end());
    for (Vertex& v : out) {
        v.position = toOutput.Apply(v.position);
        v.uv.y = 1 - v.uv.y;  // the device's uv runs top down
    }
    // Snapping is skipped for rotated elements, whose edges do not follow the pixel grid anyway.
    if (snap && toOutput.axisAligned()) {
        const Vector2 first = out.front().position;
        // One shift serves all vertices, so shape and spacing survive: a first vertex at x = 10.3
        // moves everything by -0.3.
        const Vector2 shift{std::round(first.x) - first.x, std::round(first.y) - first.y};
        for (Vertex& v : out) v.position += shift;
    }
    device.DrawGeometry(texture, out, indices);
}

void UiDrawContext::Quad(TextureId texture, Rect local, Rect uv, Color color, bool snap) {
    const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    // Top left first, so that snapping aligns the texture's first pixel row and column.
    const Vertex vertices[4] = {{{x0, y1}, color, {u0, v1}},
                                {{x1, y1}, color, {u1, v1}},
                                {{x1, y0}, color, {u1, v0}},
                                {{x0, y0}, color, {u0, v0}}};
    // Both triangles share the diagonal from top left to bottom right.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Mesh(texture, vertices, kIndices, snap);
}

}  // namespace ark::media
