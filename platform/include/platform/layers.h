#pragma once
// Named layers 0..31 and layer masks.
#include <initializer_list>
#include <string>
#include <string_view>

namespace ark {

class LayerMask {
  public:
    /// The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    /// Bit mask of the named layers; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Everything = ~0;
    /// Restores the engine's default names ("Default" on 0, the rest empty).
    static void ResetNames();
};

}  // namespace ark
