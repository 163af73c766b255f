#pragma once
// The user interface draws after the world, canvas by canvas.
namespace ark::media {
class DrawDevice;
/// Draws every active canvas in ascending sorting order (screen space, on top of the world).
void RenderUi(DrawDevice& device);
}  // namespace ark::media
