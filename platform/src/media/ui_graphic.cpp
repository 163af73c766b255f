/*
 * Looks up the RectTransform afresh on each call instead of caching it.
 */
#include "platform/ui_graphic.h"

#include "platform/game_object.h"
#include "platform/ui_rect_transform.h"

namespace ark {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace ark
