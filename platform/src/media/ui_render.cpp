// Draws the canvases over the world: canvas by canvas in sorting order, each element's graphics
// before its children's.
#include "media/ui_render.h"

#include "media/draw_device.h"
#include "media/ui_draw_context.h"
#include "media/ui_layout.h"
#include "platform/game_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"

#include <vector>

namespace ark::media {

void RenderUi(DrawDevice& device) {
    const Vector2 screen = LayoutScreenSize();
    const Vector2 output = device.OutputSize();
    if (output.x <= 0 || output.y <= 0) return;
    // A layout of 800x600 on an output of 1600x1200 gives 2 both ways; LayoutScreenSize() is at
    // least one pixel, so the division holds.
    const float sx = output.x / screen.x, sy = output.y / screen.y;
    // Screen pixels (origin bottom left) to output pixels (origin top left).
    const Affine2D toOutput{sx, 0, 0, -sy, 0, output.y};
    auto toOutputRect = [&](Rect r) {
        // The top edge becomes the new y: with output height 1200 and sy 2, a rect at y 100 with
        // height 50 lands at 1200 - 150 * 2 = 900.
        return Rect{r.x * sx, output.y - (r.y + r.height) * sy, r.width * sx, r.height * sy};
    };

    static std::vector<UiItem> items;  // kept: drawn every frame
    // Remembers across items and canvases that a clip is set, so it is reset only when an
    // unclipped item follows.
    bool clipping = false;
    for (const Canvas* canvas : Canvas::DrawOrder()) {
        items.clear();
        CollectCanvas(*canvas, items);
        const float pixelsPerUnit = canvas->scaleFactor() * sy;
        for (const UiItem& item : items) {
            if (item.alpha <= 0) continue;
            if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
            if (item.clipped) {
                device.SetClip(toOutputRect(item.clip));
                clipping = true;
            } else if (clipping) {
                device.SetClip({});
                clipping = false;
            }
            // A cheap test that skips the component walk for plain layout objects.
            if (!item.object->MayHave(component_kind::kGraphic)) continue;
            item.object->ForEachComponent<Graphic>([&](Graphic* g) {
                if (!g->enabled()) return;
                // The right-hand map applies first: element to screen, then screen to output.
                UiDrawContext context{device, toOutput * item.node.toScreen, item.node.rect,
                                      item.alpha, pixelsPerUnit};
                g->Draw(context);
            });
        }
    }
    // Otherwise the last mask would also cut whatever is drawn next.
    if (clipping) device.SetClip({});
}

}  // namespace ark::media
