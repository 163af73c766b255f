/*
 * Composes the tutorial's pages out of sprites that are already registered as textures. Pages
 * lists, for each page, pieces with a position and size in ball units; Draw scales a piece to
 * pixels and Blend lays each pixel over the page. RegisterTutorialPictures only installs a painter
 * per page, and the drawing happens when a painter runs. Within a page the pieces are drawn in
 * list order, so later ones cover earlier ones.
 */
#include "scenes/tutorial_pictures.h"

#include "platform/image.h"
#include "platform/math.h"
#include "platform/textures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {
namespace {

// A page is 8 x 5 balls; positions are ball centres in ball units from the top left.
constexpr float kWidth = 8;
constexpr float kHeight = 5;

// x and y are the centre. size sets the height, and the width follows the picture's own
// proportions. Pieces are written as brace lists in this field order, so a new field belongs at
// the end, with a default.
struct Piece {
    std::string sprite;
    float x, y;
    float size = 1;  ///< in balls
    float alpha = 1;
};

using Page = std::vector<Piece>;

// Source-over blending, where a is the pixel's own alpha times the piece's. With a = 0.25, a
// channel of 200 over 100 gives 125. Pixels outside the image are dropped, so a piece may hang
// over the edge. The colours are mixed without regard to the alpha underneath, which is exact for
// the opaque pages painted here.
void Blend(ark::Image& dst, int x, int y, uint32_t src, float alpha) {
    const float a = static_cast<float>(ark::PixelA(src)) / 255.0f * alpha;
    if (a <= 0 || !dst.Contains(x, y)) return;
    const uint32_t under = dst.Get(x, y);
    const auto mix = [a](uint8_t top, uint8_t bottom) {
        return static_cast<uint8_t>(std::lround(top * a + bottom * (1 - a)));
    };
    const float ua = static_cast<float>(ark::PixelA(under)) / 255.0f;
    dst.Set(x, y,
            ark::PackRgba(mix(ark::PixelR(src), ark::PixelR(under)),
                          mix(ark::PixelG(src), ark::PixelG(under)),
                          mix(ark::PixelB(src), ark::PixelB(under)),
                          static_cast<uint8_t>(std::lround(255 * (a + ua * (1 - a))))));
}

/// Draws `piece` scaled from its picture, nearest sample, over what is there.
void Draw(ark::Image& page, const Piece& piece, float ball) {
    const ark::Image* src = ark::Textures::Find(piece.sprite);
    // An unknown or empty picture leaves its place blank, and the division by the source's height
    // below is never by zero.
    if (!src || src->empty()) return;
    const float height = piece.size * ball;
    const float width = height * static_cast<float>(src->width) / static_cast<float>(src->height);
    // Moves from the piece's centre to its top left corner in pixels.
    const int left = static_cast<int>(piece.x * ball - width / 2);
    const int top = static_cast<int>(piece.y * ball - height / 2);
    for (int y = 0; y < static_cast<int>(height); ++y)
        for (int x = 0; x < static_cast<int>(width); ++x) {
            // Maps a target column back to a source column: for a source 20 wide drawn 40 wide,
            // column 39 gives 19.5 and so 19. The cap guards the last column and row against float
            // rounding.
            const int sx = std::min(src->width - 1, static_cast<int>(x * src->width / width));
            const int sy = std::min(src->height - 1, static_cast<int>(y * src->height / height));
            Blend(page, left + x, top + y, src->Get(sx, sy), piece.alpha);
        }
}

/// Aim dots from a to b.
void Dots(Page& page, ark::Vector2 a, ark::Vector2 b) {
    // About one dot every 0.35 balls, and at least one even for a very short line. On page 0 the
    // distance is about 2.83, so n is 8 and seven dots are drawn.
    const int n = std::max(2, static_cast<int>(ark::Vector2::Distance(a, b) / 0.35f));
    // Starts at 1 and stops before n, so neither end gets a dot and the ball at the start stays
    // uncovered.
    for (int i = 1; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        page.push_back({"ui_aim_dot", a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.25f});
    }
}

void Row(Page& page, float y, float from, const std::vector<std::string>& sprites) {
    for (size_t i = 0; i < sprites.size(); ++i)
        page.push_back({sprites[i], from + static_cast<float>(i), y});
}

std::vector<Page> Pages() {
    // The size of this list is also the number of textures registered, and a page's index is the
    // number in its texture name. A new page needs a larger size here, or its index would be out
    // of range.
    std::vector<Page> pages(13);
    const ark::Vector2 launcher{4, 4.3f};
    // 0: aim at the pet.
    Row(pages[0], 0.8f, 1.5f,
        {"ball_BLUE", "ball_RED", "pet_RED", "ball_RED", "ball_BLUE", "ball_BLUE"});
    pages[0].push_back({"ball_RED", launcher.x, launcher.y});
    Dots(pages[0], launcher, {3.6f, 1.5f});
    // 1: off the wall.
    Row(pages[1], 0.8f, 1.5f,
        {"ball_GREEN", "ball_GREEN", "ball_BLUE", "ball_BLUE", "pet_GREEN", "ball_BLUE"});
    pages[1].push_back({"ball_GREEN", launcher.x, launcher.y});
    Dots(pages[1], launcher, {7.3f, 2.6f});
    // Begins where the first line ended. The bend itself gets no dot, as Dots leaves out both
    // ends.
    Dots(pages[1], {7.3f, 2.6f}, {5.6f, 1.5f});
    // 2: three of a colour.
    Row(pages[2], 0.8f, 1.5f,
        {"ball_YELLOW", "ball_BLUE", "ball_BLUE", "ball_RED", "ball_RED", "ball_YELLOW"});
    pages[2].push_back({"ball_BLUE", 3, 1.8f});
    // Added after the balls so that it lies over them, and at 0.7 alpha they still show through.
    pages[2].push_back({"fx_burst", 3, 1.2f, 2, 0.7f});
    pages[2].push_back({"ball_BLUE", launcher.x, launcher.y});
    Dots(pages[2], launcher, {3.2f, 2.5f});
    // 3: cut loose, the rest falls.
    Row(pages[3], 0.7f, 2, {"ball_RED", "ball_RED", "ball_GREEN", "ball_RED", "ball_RED"});
    pages[3].push_back({"fx_burst", 4, 1.5f, 1.6f, 0.8f});
    Row(pages[3], 2.5f, 3, {"ball_BLUE", "ball_YELLOW", "ball_BLUE"});
    Row(pages[3], 3.6f, 3.5f, {"ball_YELLOW", "ball_BLUE"});
    pages[3].push_back({"ball_GREEN", 6.8f, launcher.y});
    // 4: the pet behind a wall of balls.
    Row(pages[4], 0.7f, 2, {"ball_BLUE", "ball_BLUE", "pet_YELLOW", "ball_BLUE", "ball_BLUE"});
    // Shifted half a ball from the row above, so these balls sit in the gaps between its balls.
    Row(pages[4], 1.6f, 2.5f, {"ball_RED", "ball_YELLOW", "ball_YELLOW", "ball_RED"});
    pages[4].push_back({"ball_YELLOW", launcher.x, launcher.y});
    Dots(pages[4], launcher, {4, 2.4f});
    // 5: the swap between the launcher and the spare ball.
    pages[5].push_back({"ball_RED", 5, 3});
    pages[5].push_back({"ball_BLUE", 3, 3.6f});
    Dots(pages[5], {3.4f, 3.1f}, {4.5f, 2.6f});
    Dots(pages[5], {4.6f, 3.5f}, {3.5f, 3.9f});
    // The aim dot, enlarged to 2.2 balls and almost transparent, serves as a pale halo around the
    // red ball at the same spot.
    pages[5].push_back({"ui_aim_dot", 5, 3, 2.2f, 0.25f});
    // 6: a full lamp gives a power-up.
    pages[6].push_back({"ui_lamp_FIRE", 2.5f, 2.5f, 2.2f});
    Dots(pages[6], {3.6f, 2.5f}, {5, 2.5f});
    pages[6].push_back({"powerup_FIRE", 5.8f, 2.5f, 1.6f});
    // 7: stones drop with what holds them.
    Row(pages[7], 0.7f, 2, {"ball_GREEN", "ball_GREEN", "ball_GREEN", "ball_BLUE"});
    pages[7].push_back({"stone", 3, 1.7f});
    pages[7].push_back({"stone", 3.5f, 2.6f});
    pages[7].push_back({"fx_burst", 3, 0.7f, 1.6f, 0.7f});
    pages[7].push_back({"ball_GREEN", launcher.x, launcher.y});
    // 8: four colours.
    Row(pages[8], 2.5f, 2.5f, {"ball_BLUE", "ball_GREEN", "ball_RED", "ball_VIOLET"});
    // 9: more moves for gems.
    pages[9].push_back({"ui_gem", 2.2f, 2.5f, 1.8f});
    // The five balls after this line fill a grid three wide: three at y = 2 and two at y = 2.9.
    Dots(pages[9], {3.2f, 2.5f}, {4.3f, 2.5f});
    for (int i = 0; i < 5; ++i)
        pages[9].push_back({"ball_ORANGE", 4.8f + (i % 3) * 0.9f, 2 + (i / 3) * 0.9f, 0.8f});
    // 10: the grow ball colours its neighbours.
    pages[10].push_back({"powerup_GROW", 4, 2.3f, 1.2f});
    // Six places around the centre. The side ones are 1.1 away, which is the 0.6 radius of the
    // larger middle ball plus the 0.5 of a neighbour, so they just touch.
    for (const ark::Vector2 at : {ark::Vector2{2.9f, 2.3f},
                                  {5.1f, 2.3f},
                                  {3.45f, 1.3f},
                                  {4.55f, 1.3f},
                                  {3.45f, 3.3f},
                                  {4.55f, 3.3f}})
        pages[10].push_back({"ball_GREEN", at.x, at.y});
    // 11: three stars.
    pages[11].push_back({"ui_star_full", 2.3f, 2.9f, 1.2f});
    // The middle star is larger and stands higher than its neighbours, and the last one is empty:
    // a result of two stars out of three.
    pages[11].push_back({"ui_star_full", 4, 2.3f, 1.7f});
    pages[11].push_back({"ui_star_empty", 5.7f, 2.9f, 1.2f});
    // 12: the lives.
    for (int i = 0; i < 5; ++i)
        pages[12].push_back(
            {"ui_heart", 1.6f + static_cast<float>(i) * 1.2f, 2.5f, 1.1f, i < 4 ? 1.0f : 0.3f});
    return pages;
}

}  // namespace

void RegisterTutorialPictures() {
    // "tutorial_0" marks that the work is done, so a repeated call changes nothing. "ball_BLUE"
    // gives the painters their scale; a call made before it is registered does nothing, and a
    // later call can still succeed.
    if (ark::Textures::Has("tutorial_0") || !ark::Textures::Has("ball_BLUE")) return;
    // Painted when a page is first shown, like every other picture: a run that shows no
    // tutorial paints neither the pages nor the balls on them.
    const size_t count = Pages().size();
    for (size_t i = 0; i < count; ++i) {
        // i is captured by value because the painter runs after this loop has ended.
        ark::Textures::RegisterPainter("tutorial_" + std::to_string(i), [i] {
            // The ball picture's height in pixels is the unit of the whole page: a height of 64
            // makes a page of 512 x 320.
            const float ball = ark::Textures::Size("ball_BLUE").y;
            ark::Image page(static_cast<int>(kWidth * ball), static_cast<int>(kHeight * ball),
                            ark::PackRgba(214, 228, 250, 255));
            // The list is built anew for each painting, so no page data stays in memory between
            // paintings.
            const std::vector<Page> pages = Pages();
            for (const Piece& piece : pages[i]) Draw(page, piece, ball);
            return page;
        });
    }
}

}  // namespace scenes
