#pragma once
// The root of a screen-space user interface, drawn over the world.
//
// Canvases draw after the world in ascending sortingOrder; canvases with the same order draw in
// creation order. Inside a canvas, elements draw depth first in sibling order, so later siblings
// and children are on top. The canvas also runs the pointer events of all canvases once a frame
// (see UiEvents), from its Update.
//
// Layout is in canvas units. With ScaleWithScreenSize (the default) the canvas is as many units
// wide and high as the screen scaled to the reference resolution, so a layout looks the same at
// 540x960 and 1080x1920.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace ark {

class Canvas final : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// A canvas inside another one normally draws as part of it; with overrideSorting it draws
    /// in its own place in the canvas order instead.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size) { referenceResolution_ = size; }
    /// 0 scales with the screen width, 1 with the height; values between blend the two
    /// logarithmically.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }

    /// Screen pixels per canvas unit at the current screen size (of the root canvas).
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen size over scaleFactor for a root canvas).
    Vector2 size() const;
    /// The outermost canvas above this one, or this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    /// Draws by itself in the canvas order: a root canvas, or a nested one with overrideSorting.
    bool drawsOnItsOwn() const { return isRootCanvas() || overrideSorting_; }

    /// Every enabled canvas on an active object, in creation order.
    static std::vector<Canvas*> All();
    /// The enabled canvases that draw on their own, in drawing order (ascending sortingOrder,
    /// creation order among equals).
    static std::vector<Canvas*> DrawOrder();
    /// The highest sortingOrder among All(), or `fallback` when there is no canvas.
    static int HighestSortingOrder(int fallback = 0);

    Canvas();
    void OnEnable() override;
    void OnDisable() override;
    /// Runs the pointer events once a frame (the first enabled canvas to update does it).
    void Update() override;

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    uint64_t order_;  // creation order, kept by the list of enabled canvases
};

}  // namespace ark
