#pragma once
// A strip through a list of points, its width and colour blending from start to end, with an
// optional texture (a dotted aim line, say) repeated along its length.
#include "platform/math.h"
#include "platform/renderer.h"

#include <string>
#include <utility>
#include <vector>

namespace ark {

enum class LineTextureMode {
    /// The texture spans the whole line once, times the texture scale's x.
    Stretch,
    /// The texture repeats once per world unit, times the texture scale's x.
    Tile,
};

class LineRenderer final : public Renderer {
  public:
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Points are world positions; when false they are local to the object's transform.
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(count > 0 ? size_t(count) : 0); }
    Vector3 GetPosition(int index) const;
    /// Indices past the end are ignored.
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    /// The picture drawn along the line (Textures name); empty for a plain strip.
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string name) { texture_ = std::move(name); }
    /// How many times the texture repeats (x along the line, y across it is ignored): the
    /// tiling of the material's main texture.
    Vector2 textureScale() const { return textureScale_; }
    void SetTextureScale(Vector2 scale) { textureScale_ = scale; }
    /// Shifts the texture along the line by this many repeats (x); makes dots march.
    Vector2 textureOffset() const { return textureOffset_; }
    void SetTextureOffset(Vector2 offset) { textureOffset_ = offset; }

    /// Total length of the line in world units.
    float length() const;

    void Draw(media::WorldView& view) override;

  private:
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 0}};
    std::string texture_;
    Vector2 textureScale_{1, 1};
    Vector2 textureOffset_{0, 0};
};

}  // namespace ark
