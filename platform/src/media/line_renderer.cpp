/*
 * Turns a list of points into a textured, coloured ribbon of quads. Draw takes the points to world
 * space, measures their total length, then walks the segments with a running distance s that
 * drives colour, width and texture coordinate alike, so none of them restarts at a corner. The
 * quads collect in shared buffers and go to the device in one DrawGeometry call.
 */
#include "platform/line_renderer.h"

#include "media/world_view.h"
#include "platform/transform.h"

#include <cmath>

namespace ark {

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && size_t(index) < positions_.size() ? positions_[size_t(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && size_t(index) < positions_.size()) positions_[size_t(index)] = position;
}

float LineRenderer::length() const {
    float total = 0;
    for (size_t i = 1; i < positions_.size(); ++i) {
        Vector2 a = positions_[i - 1], b = positions_[i];
        if (!useWorldSpace) {
            a = transform().TransformPoint(a);
            b = transform().TransformPoint(b);
        }
        total += Vector2::Distance(a, b);
    }
    return total;
}

void LineRenderer::Draw(media::WorldView& view) {
    if (positions_.size() < 2) return;
    std::vector<Vector2> points;
    points.reserve(positions_.size());
    for (const Vector3& p : positions_)
        points.push_back(useWorldSpace ? Vector2(p) : Vector2(transform().TransformPoint(p)));
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector2::Distance(points[i - 1], points[i]);
    // Points that all coincide leave no length to divide by in the colour, width and texture
    // formulas below.
    if (total <= 0) return;

    media::SdlDrawDevice& device = view.device();
    const media::TextureId texture =
        texture_.empty() ? media::TextureId{} : device.Texture(texture_);
    // A named texture that can't be found draws nothing, rather than falling back to plain colour.
    if (!texture_.empty() && !texture) return;
    // Texture repeats per unit of distance along the line; uv beyond 0..1 doesn't wrap on
    // every renderer, so each repeat becomes its own quad.
    const float repeatsPerUnit =
        textureMode == LineTextureMode::Tile ? textureScale_.x : textureScale_.x / total;
    const auto uAt = [&](float s) { return textureOffset_.x + repeatsPerUnit * s; };
    const auto colorAt = [&](float s) { return Color::Lerp(startColor, endColor, s / total); };
    const auto widthAt = [&](float s) {
        return startWidth + (endWidth - startWidth) * (s / total);
    };

    // Static so the capacity survives between calls; every line shares them, so Draw must not run
    // on two threads at once.
    static std::vector<media::Vertex> vertices;
    static std::vector<int> indices;
    vertices.clear();
    indices.clear();
    constexpr size_t kMaxQuads = 4096;
    const auto piece = [&](Vector2 a, Vector2 b, Vector2 normal, float sa, float sb, float u0,
                           float u1) {
        if (indices.size() / 6 >= kMaxQuads) return;
        const Vector2 na = view.DirectionToPixel(normal * (0.5f * widthAt(sa)));
        const Vector2 nb = view.DirectionToPixel(normal * (0.5f * widthAt(sb)));
        const Vector2 pa = view.ToPixel(a), pb = view.ToPixel(b);
        const Color ca = colorAt(sa), cb = colorAt(sb);
        const int base = int(vertices.size());
        vertices.push_back({pa + na, ca, {u0, 0}});
        vertices.push_back({pb + nb, cb, {u1, 0}});
        vertices.push_back({pb - nb, cb, {u1, 1}});
        vertices.push_back({pa - na, ca, {u0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    };

    float s = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1], b = points[i];
        const float len = Vector2::Distance(a, b);
        // A repeated point has no direction, and dividing by its length would give NaN.
        if (len <= 0) continue;
        const Vector2 dir = (b - a) / len;
        const Vector2 normal{-dir.y, dir.x};
        if (!texture || repeatsPerUnit <= 0) {
            piece(a, b, normal, s, s + len, 0, 1);
        } else {
            // Cut the segment where the texture coordinate crosses a whole number.
            float from = s;
            // With offset 0, 0.5 repeats per unit and a segment from s = 3 to 7, u starts at 1.5,
            // so the cuts fall at 4 and 6: pieces with u 0.5 to 1, 0 to 1 and 0 to 0.5.
            for (size_t guard = 0; from < s + len - 1e-6f && guard < kMaxQuads; ++guard) {
                const float u = uAt(from);
                // The small bias puts a u that rounding left just under a whole number into the
                // next tile, instead of cutting a sliver.
                const float tileStart = std::floor(u + 1e-6f);
                const float to = std::min(s + len, from + (tileStart + 1 - u) / repeatsPerUnit);
                piece(a + dir * (from - s), a + dir * (to - s), normal, from, to, u - tileStart,
                      uAt(to) - tileStart);
                from = to;
            }
        }
        s += len;
    }
    device.DrawGeometry(texture, vertices, indices);
}

}  // namespace ark
