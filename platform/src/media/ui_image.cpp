/*
 * Draws a UI image whole, sliced into nine parts around its borders, or partly filled. Draw first
 * settles the tinted colour, the texture and the rectangle, then builds quads or a radial fan in
 * the element's own space, which the draw context maps to output pixels. An image without a name
 * is drawn with an empty texture id, while a name that cannot be found draws nothing and is logged
 * once. Texture coordinates run bottom up here, like the element's y.
 */
#include "platform/ui_image.h"

#include "media/ui_draw_context.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace ark {
namespace {

void WarnMissingOnce(const std::string& name) {
    static std::set<std::string> warned;
    // insert reports false for a name already in the set, which keeps a missing texture from being
    // logged at every draw.
    if (warned.insert(name).second) log::Warning("UI image: no texture named '" + name + "'");
}

/// The largest rect of the texture's proportions centred in `r`.
Rect FitAspect(Rect r, Vector2 texture) {
    if (texture.x <= 0 || texture.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float want = texture.x / texture.y;
    // The rect is too wide, so the height decides: a square texture in a 200 by 100 rect becomes
    // 100 wide and moves right by 50.
    if (r.width / r.height > want) {
        const float w = r.height * want;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / want;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

/// Where a ray from the rect's centre at `degrees` leaves the rect.
Vector2 EdgePoint(Rect r, float degrees) {
    const float rad = degrees * kDeg2Rad;
    const Vector2 dir{std::cos(rad), std::sin(rad)};
    const float hw = r.width / 2, hh = r.height / 2;
    // The ray reaches a vertical side at hw / |dir.x| and a horizontal one at hh / |dir.y|; the
    // smaller distance is where it leaves. The checks avoid dividing by nearly zero, and since
    // sine and cosine are never both tiny, one of them always sets t.
    float t = 1e30f;
    if (std::fabs(dir.x) > 1e-6f) t = std::min(t, hw / std::fabs(dir.x));
    if (std::fabs(dir.y) > 1e-6f) t = std::min(t, hh / std::fabs(dir.y));
    return {r.x + hw + dir.x * t, r.y + hh + dir.y * t};
}

void DrawRadial(media::UiDrawContext& ctx, media::TextureId tex, Rect r, float amount, int origin,
                bool clockwise, Color color) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counterclockwise because y points up in this space, so a clockwise fill counts
    // them down.
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360;
    // The fan's rim follows the rect's edge, so it needs a point at every corner it passes.
    std::vector<float> steps{0};
    const float cornerAngle = std::atan2(r.height, r.width) * kRad2Deg;
    for (float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
        // Turns a corner's angle into degrees swept from the start. In a square filled clockwise
        // from the top (start 90), the corner at 45 gives 45 and the one at 135 gives -45, hence
        // 315; a quarter fill sweeps 90 and keeps only the first.
        float s = std::fmod((corner - start) * sign, 360.0f);
        if (s < 0) s += 360;
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    steps.push_back(sweep);
    // Corners were added in a fixed order, not in sweep order; unsorted, the fan's triangles would
    // overlap.
    std::sort(steps.begin(), steps.end());

    auto vertex = [&](Vector2 p) {
        // Texture coordinates follow the position in the full rect, so the picture stays still
        // while the fill uncovers it.
        return media::Vertex{p, color, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
    };
    std::vector<media::Vertex> vertices{vertex({r.x + r.width / 2, r.y + r.height / 2})};
    std::vector<int> indices;
    for (float s : steps) vertices.push_back(vertex(EdgePoint(r, start + sign * s)));
    // Every triangle starts at the centre, vertex 0: three rim points give (0, 1, 2) and (0, 2,
    // 3).
    for (int i = 1; i + 1 < int(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    ctx.Mesh(tex, vertices, indices);
}

void DrawSliced(media::UiDrawContext& ctx, media::TextureId tex, Vector2 texSize, Rect r,
                const UiImage& image, Color color) {
    float l = image.borderLeft * image.borderScale, rt = image.borderRight * image.borderScale;
    float b = image.borderBottom * image.borderScale, t = image.borderTop * image.borderScale;
    // Borders wider than the rect shrink together so the corners still meet.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 30 and 50 in a rect 40 wide give k = 0.5, so they become 15 and 25 and leave
        // no middle column.
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Uses the unscaled borders, in texture pixels: borderScale changes how large a border is
    // drawn, not which part of the texture it shows.
    const float us[4] = {0, image.borderLeft / texSize.x, 1 - image.borderRight / texSize.x, 1};
    const float vs[4] = {0, image.borderBottom / texSize.y, 1 - image.borderTop / texSize.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !image.fillCenter) continue;
            const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A border of zero, or a middle squeezed out by the shrinking above, leaves an empty
            // strip.
            if (part.width <= 0 || part.height <= 0) continue;
            const Rect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            ctx.Quad(tex, part, uv, color);
        }
}

}  // namespace

void UiImage::Draw(media::UiDrawContext& ctx) {
    const Color c = ctx.Faded(color * stateTint());
    if (c.a <= 0) return;
    Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0) return;

    const std::string& name = overrideSprite.empty() ? sprite : overrideSprite;
    media::TextureId tex{};
    Vector2 texSize{};
    if (!name.empty()) {
        tex = ctx.device.Texture(name);
        if (!tex) {
            WarnMissingOnce(name);
            return;
        }
        texSize = ctx.device.TextureSize(tex);
    }
    // Without a texture there are no proportions to keep, and sliced images ignore the setting.
    if (preserveAspect && tex && type != Type::Sliced) r = FitAspect(r, texSize);

    switch (type) {
        case Type::Simple:
            ctx.Quad(tex, r, {0, 0, 1, 1}, c);
            break;
        case Type::Sliced:
            // DrawSliced divides by the texture size, so without one the image falls back to a
            // plain quad.
            if (tex && texSize.x > 0 && texSize.y > 0)
                DrawSliced(ctx, tex, texSize, r, *this, c);
            else
                ctx.Quad(tex, r, {0, 0, 1, 1}, c);
            break;
        case Type::Filled: {
            const float amount = Mathf::Clamp01(fillAmount);
            if (amount <= 0) return;
            if (fillMethod == FillMethod::Horizontal) {
                const float w = r.width * amount;
                const bool fromRight = fillOrigin == Right;
                // Position and texture range are cut alike, so the picture is revealed, not
                // squeezed. A quarter of a 200 wide rect filled from the right starts 150 in and
                // shows u from 0.75 to 1.
                ctx.Quad(tex, {fromRight ? r.x + r.width - w : r.x, r.y, w, r.height},
                         {fromRight ? 1 - amount : 0, 0, amount, 1}, c);
            } else if (fillMethod == FillMethod::Vertical) {
                const float h = r.height * amount;
                const bool fromTop = fillOrigin == Top;
                ctx.Quad(tex, {r.x, fromTop ? r.y + r.height - h : r.y, r.width, h},
                         {0, fromTop ? 1 - amount : 0, 1, amount}, c);
            } else if (amount >= 1) {
                // A full turn covers the whole rect, so one quad replaces the fan.
                ctx.Quad(tex, r, {0, 0, 1, 1}, c);
            } else {
                DrawRadial(ctx, tex, r, amount, fillOrigin, fillClockwise, c);
            }
            break;
        }
    }
}

}  // namespace ark
