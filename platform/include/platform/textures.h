#pragma once
// Pictures by name. The game registers what it paints at start-up and renderers draw by name.
// The registry keeps the CPU pictures, so it works with no display at all; an open display
// uploads a picture the first time it is drawn, and again after the name is registered anew.
#include "platform/image.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

class Textures {
  public:
    /// A 4 x 4 white square and a 128 x 128 anti-aliased white disc, always registered.
    static constexpr const char* kWhite = "ark/white";
    static constexpr const char* kCircle = "ark/circle";

    /// Adds the picture under `name`, or replaces the one registered before.
    static void Register(std::string name, Image image);
    /// The same, for a picture painted only when something first needs it (draws it, asks for
    /// its pixels, or its size unless `size` tells it), so a run that never shows it never pays
    /// for it. `size` must be the painted picture's.
    static void RegisterPainter(std::string name, std::function<Image()> paint, Vector2 size = {});
    static bool Has(std::string_view name);
    /// Whether the picture has been painted (always, for one registered as an image).
    static bool IsPainted(std::string_view name);
    /// Width and height in pixels; (0, 0) when the name is unknown.
    static Vector2 Size(std::string_view name);
    /// The picture, or nullptr when unknown. Valid until the name is registered or removed.
    static const Image* Find(std::string_view name);
    /// Changes every time the name is registered; 0 when unknown.
    static uint64_t Version(std::string_view name);
    static void Remove(std::string_view name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace ark
