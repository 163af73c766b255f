#pragma once
// The base of everything drawn in the world, and the sorting layers that order it.
//
// Each frame the display draws every active and enabled renderer, ordered by the position of
// its sorting layer in the layer list, then by its sortingOrder, then by creation order (older
// first, so newer ones land on top).
#include "platform/component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

namespace media {
class WorldView;
}

/// The ordered list of sorting layers, back to front. A layer's ID stays the same when the
/// list is reordered; its value is its position in the list.
class SortingLayer {
  public:
    /// The list the engine starts with: Background, Default, Balls, Effects, UI.
    static std::vector<std::string> DefaultLayers();
    /// Replaces the list, back to front. "Default" is added at the front when missing.
    static void SetLayers(std::vector<std::string> backToFront);
    static const std::vector<std::string>& layers();
    static void ResetLayers();

    /// The ID of a name (new names get a new ID; they sort as "Default" until listed).
    static int NameToID(std::string_view name);
    static const std::string& IDToName(int id);
    /// Position of the layer in the list; layers not in the list sort as "Default".
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);
};

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
    void SetSortingLayerName(std::string_view name) {
        sortingLayerID_ = SortingLayer::NameToID(name);
    }
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// Called by the world pass of the display, in draw order, for every active and enabled
    /// renderer while the frame is drawn.
    virtual void Draw(media::WorldView& view) = 0;

    /// Creation order among renderers, the last sorting key.
    uint64_t serial() const { return serial_; }
    /// Every renderer that exists, in creation order (enabled or not).
    static const std::vector<Renderer*>& All();

  private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    uint64_t serial_ = 0;
};

/// Something whose opacity an animation clip can drive (sprites do; UI groups may).
class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    /// Called while a clip with an alpha curve samples, with the curve's value (0..1).
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

}  // namespace ark
