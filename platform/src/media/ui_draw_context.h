#pragma once
// What a Graphic gets while its canvas draws: the device, its rect and the map to output pixels.
#include "media/draw_device.h"
#include "media/ui_layout.h"

#include <span>

namespace ark::media {

struct UiDrawContext {
    DrawDevice& device;
    /// The element's own space to output pixels (origin top left).
    Affine2D toOutput;
    /// The element's rect in its own space (canvas units).
    Rect rect;
    /// The alpha of the canvas groups above the element.
    float alpha = 1;
    /// Output pixels per canvas unit, leaving out the elements' own scales.
    float pixelsPerUnit = 1;

    Color Faded(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }

    /// Draws triangles given in the element's own space; uv here runs bottom up (v = 0 at the
    /// texture's bottom edge), like the element's y. With `snap`, the first vertex lands on a
    /// whole output pixel so that text stays sharp.
    void Mesh(TextureId texture, std::span<const Vertex> local, std::span<const int> indices,
              bool snap = false);
    /// A rectangle of the element's own space showing the `uv` part of the texture.
    void Quad(TextureId texture, Rect local, Rect uv, Color color, bool snap = false);
};

}  // namespace ark::media
