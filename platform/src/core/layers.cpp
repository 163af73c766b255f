/*
 * Keeps one table of 32 layer names and converts between names, indices and bit masks. Lookup
 * scans upwards, so the lowest index wins when two layers share a name.
 */
#include "platform/layers.h"

#include <array>

namespace ark {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names()[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names()[layer] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> list) {
    int mask = 0;
    // Unknown names add no bit; names found at layers 0 and 3 give 1 | 8 = 9.
    for (auto n : list)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerMask::ResetNames() {
    for (auto& n : names()) n.clear();
    names()[0] = "Default";
}

}  // namespace ark
