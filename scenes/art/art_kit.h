#pragma once
// Shared palette and drawing pieces of the game's art (internal to scenes/art).
#include "platform/image.h"
#include "platform/painter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ark_art {

using ark::Color;
using ark::Image;
using ark::Paint;
using ark::Painter;
using ark::Vector2;
namespace Mathf = ark::Mathf;

/// One colour family: the body colour, the colour of its shadowed side and of its lit side.
struct Family {
    Color base, shadow, light;
};
/// The family of one of kColorNames (index 0..5).
const Family& BallFamily(int colorIndex);

/// A small private random source, so painting never touches the game's seeded generator and
/// every run paints the same pictures.
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1u) {}
    /// A float in [lo, hi).
    float Range(float lo, float hi) {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return lo + (hi - lo) * float(s_ >> 8) / 16777216.0f;
    }

  private:
    uint32_t s_;
};

/// A picture painted at a given ball size.
using Builder = std::function<Image(int ballPx)>;
struct Entry {
    std::string name;
    Builder build;
};
// Each art file appends its pictures in the order they appear in Names().
void AddBallArt(std::vector<Entry>& out);
void AddEffectArt(std::vector<Entry>& out);
void AddInterfaceArt(std::vector<Entry>& out);

// ---- pieces shared by several pictures ----

/// A square transparent picture of at least `min` pixels.
Image Blank(float size, int min = 4);
/// Rotates p around c by -angle, i.e. into the frame of a shape turned by `angle`.
Vector2 ToLocal(Vector2 p, Vector2 c, float angle);

/// A glossy ball of a colour family.
void Ball(Painter& p, Vector2 c, float r, const Family& f, float gloss = 0.55f);
/// Light and shadow of a sphere laid over what is already painted (Atop), for patterned balls.
void ShadeSphere(Painter& p, Vector2 c, float r, float strength = 1.0f, float gloss = 0.5f);
/// The window reflection and hot spot of a glossy sphere.
void Highlight(Painter& p, Vector2 c, float r, float alpha = 0.6f);

/// Points of an upward teardrop: tip at the top, `h` tall, widest about `w`.
std::vector<Vector2> Teardrop(Vector2 c, float w, float h, float sharp = 1.0f);
/// Points of a heart `size` wide, centred on c.
std::vector<Vector2> HeartPoints(Vector2 c, float size);

void Flame(Painter& p, Vector2 c, float h, float alpha = 1.0f);
void Leaf(Painter& p, Vector2 c, float len, float angle, Color body, Color vein);
void Drop(Painter& p, Vector2 c, float h, Color body);
void Rocket(Painter& p, Vector2 c, float len, float angle);
void Snowflake(Painter& p, Vector2 c, float r, Color color, float width);
/// A five-pointed star with rounded tips, a bevel gradient and an outline.
void Star(Painter& p, Vector2 c, float r, Color top, Color bottom, Color outline, float outlineW);
/// A colour of the rainbow, hue in turns (0..1, wraps).
Color Hue(float turns, float saturation = 1.0f, float value = 1.0f);

}  // namespace ark_art
