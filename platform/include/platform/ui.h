#pragma once
// The user-interface widgets in one include.
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_selectable.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
