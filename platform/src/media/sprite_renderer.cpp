/*
 * Draws a named texture as one quad placed by the object's transform, in output pixels. The quad
 * is spanned by two converted axis vectors instead of a width, a height and an angle, so the
 * object's rotation and scale carry through without being taken apart.
 */
#include "platform/sprite_renderer.h"

#include "media/world_view.h"
#include "platform/textures.h"
#include "platform/transform.h"

namespace ark {

Vector2 SpriteRenderer::size() const {
    if (hasSize_) return size_;
    return Textures::Size(sprite_) / pixelsPerUnit_;
}

void SpriteRenderer::Draw(media::WorldView& view) {
    if (color.a <= 0 || sprite_.empty()) return;
    media::SdlDrawDevice& device = view.device();
    const media::TextureId texture = device.Texture(sprite_);
    if (!texture) return;
    // Without an explicit size, 200 texture pixels at 100 pixels per unit make 2 units.
    Vector2 local = hasSize_ ? size_ : device.TextureSize(texture) / pixelsPerUnit_;

    // The object's world frame: its origin and where its local axes point, scale included.
    const Transform& t = transform();
    const Vector2 origin = t.TransformPoint({0, 0, 0});
    const Vector2 axisX = Vector2(t.TransformPoint({1, 0, 0})) - origin;
    const Vector2 axisY = Vector2(t.TransformPoint({0, 1, 0})) - origin;

    const Vector2 p = view.ToPixel(origin);
    const Vector2 ax = view.DirectionToPixel(axisX) * local.x;
    const Vector2 ay = view.DirectionToPixel(axisY) * local.y;
    // Pivot 0.5 puts half the edge on each side of the origin; pivot 0 starts the quad there.
    const Vector2 left = ax * -pivot.x, right = ax * (1 - pivot.x);
    const Vector2 bottom = ay * -pivot.y, top = ay * (1 - pivot.y);
    const Vector2 corners[4] = {p + left + top, p + right + top, p + right + bottom,
                                p + left + bottom};

    Vector2 uv0{0, 0}, uv1{1, 1};
    // Swapping texture coordinates mirrors the picture while corners and pivot stay put.
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    device.DrawQuad(texture, corners, color, uv0, uv1);
}

}  // namespace ark
