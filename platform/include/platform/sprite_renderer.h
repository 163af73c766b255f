#pragma once
// Draws a registered picture at its object's world position, rotation and scale.
#include "platform/math.h"
#include "platform/renderer.h"

#include <string>
#include <utility>

namespace ark {

class SpriteRenderer final : public Renderer, public AlphaTarget {
  public:
    /// Multiplies the picture; alpha 0 is invisible.
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// The point of the picture that sits on the object's position, 0..1 from the bottom left.
    Vector2 pivot{0.5f, 0.5f};

    const std::string& sprite() const { return sprite_; }
    /// A name registered in Textures; an empty or unknown name draws nothing.
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Picture pixels per world unit (100 by default) when no explicit size is set.
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : pixelsPerUnit_; }
    /// Draws the picture this many world units wide and high (before the object's scale),
    /// whatever its pixel size.
    void SetSize(Vector2 worldSize) {
        size_ = worldSize;
        hasSize_ = true;
    }
    void ClearSize() { hasSize_ = false; }
    bool hasExplicitSize() const { return hasSize_; }
    /// The drawn size in world units before the object's scale.
    Vector2 size() const;

    void Draw(media::WorldView& view) override;
    void SetAnimatedAlpha(float alpha) override { color.a = alpha; }

  private:
    std::string sprite_;
    float pixelsPerUnit_ = 100;
    Vector2 size_{1, 1};
    bool hasSize_ = false;
};

}  // namespace ark
