// Stand-in until the user-interface layer lands.
#include "ui_render.h"
namespace ark::media {
void RenderUi(DrawDevice&) {}
}  // namespace ark::media
