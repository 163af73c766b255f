#pragma once
// Every picture of the game, painted by code at start-up (nothing is loaded from files).
//
// Names, in the order Names() lists them:
//   Balls:      ball_BLUE ball_GREEN ball_RED ball_VIOLET ball_YELLOW ball_ORANGE
//   Symbols:    symbol_<COLOUR> for the same six colours: white shapes with a dark outline to
//               draw over a ball when the colour-blind setting is on (BLUE circle, GREEN triangle,
//               RED square, VIOLET diamond, YELLOW star, ORANGE cross)
//   Pets:       pet_<COLOUR>: an animal face in a translucent bubble of that colour
//   Specials:   shell_1 shell_2 (translucent overlays drawn over a ball) stone centerball
//               blackhole
//   Power-ups:  powerup_FIRE powerup_GROW powerup_WATER powerup_TRIPLE powerup_ROCKET
//               powerup_ACID powerup_RAINBOW
//   Effects:    fx_burst fx_rainbow_burst fx_blackhole_swirl fx_fire fx_water_wave fx_leaf
//               fx_spark fx_star fx_particle
//   Interface:  ui_panel ui_button ui_button_pressed ui_star_empty ui_star_full ui_lock
//               ui_heart ui_coin ui_gem ui_lamp_FIRE ui_lamp_GROW ui_lamp_WATER ui_lamp_TRIPLE
//               ui_boost_line ui_boost_colorball ui_boost_ice ui_boost_rocket ui_map_path_dot
//               ui_level_button ui_level_button_locked ui_aim_dot
//   Backdrops:  bg_1 (sky) bg_2 (sea) bg_3 (forest) bg_4 (dunes) bg_5 (snow) bg_6 (night),
//               one per chapter of 20 levels
//
// Sizes follow the ball size B (pixels across one ball; BallPixelSize() picks it for a window):
//   B x B       balls, symbols, pets, shells, stone, blackhole, power-ups, fx_star, ui_lamp_*,
//               ui_boost_*, ui_star_*
//   2B x 2B     centerball, fx_burst, fx_rainbow_burst, fx_blackhole_swirl
//   B x 1.4B    fx_fire (flame pointing up);  2B x B  fx_water_wave
//   B/2         fx_leaf, fx_spark;  B/4 (at least 8) fx_particle;  B/5 (at least 6) ui_aim_dot
//   0.8B        ui_lock, ui_heart, ui_coin, ui_gem;  0.3B ui_map_path_dot
//   1.2B        ui_level_button, ui_level_button_locked (no number: the renderer prints it)
//   2.4B x B    ui_button, ui_button_pressed (same size, so they swap in place)
//   2B x 2B     ui_panel: a 9-slice with PanelCornerInset(B) pixels of fixed corner on each side
//   360 x 640   bg_1..bg_6 at every ball size: they are soft gradients and shapes that scale
//               up smoothly with linear filtering to any portrait window.
// Balls fill their square with a one-pixel transparent margin for the anti-aliased edge.
// fx_burst, fx_spark, fx_particle and ui_aim_dot are white (with grey shading) so the renderer
// can tint them with a colour modulation; everything else carries its own colours.
#include "platform/image.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ark_art {

/// The six ball colours, in the game's colour order (1 = BLUE ... 6 = ORANGE).
inline constexpr const char* kColorNames[6] = {"BLUE",   "GREEN",  "RED",
                                               "VIOLET", "YELLOW", "ORANGE"};

/// The size of the backdrops bg_1..bg_6, whatever the ball size.
inline constexpr int kBackdropWidth = 360, kBackdropHeight = 640;

/// Every picture name, in a stable order.
const std::vector<std::string>& Names();
/// Paints one picture; an empty image for an unknown name.
ark::Image Build(std::string_view name, int ballPixelSize);
/// Paints every picture of Names().
std::map<std::string, ark::Image> BuildAll(int ballPixelSize);

/// The ball size in pixels for a window of that width (about 100 at 1080, 50 at 540).
int BallPixelSize(int windowWidth);
/// Pixels of ui_panel on each side that must not stretch when it is drawn as a 9-slice.
int PanelCornerInset(int ballPixelSize);

/// All pictures on one sheet (cells of `cell` pixels over a checkerboard, in Names() order
/// where present, scaled down to fit), for looking at the art in one go.
ark::Image ContactSheet(const std::map<std::string, ark::Image>& images, int cell = 128,
                        int columns = 10);

}  // namespace ark_art
