/*
 * Builds the shooting objects of the round and connects them. AddShootingObjects gives each
 * launcher cell its rule, makes the two aim lines and passes both to the landing marker, so the
 * lines must come first; then it adds the swap button, the pots and the lamps. The lines and the
 * marker start disabled and are left for their components to show. The button and the pots draw
 * through AddSprite, where the sorting order decides what lies on top.
 */
#include "scenes/shot_scene.h"

#include "ball/pot.h"
#include "grid/square.h"
#include "platform/game_object.h"
#include "platform/line_renderer.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "scenes/game_scene.h"
#include "scenes/lamp_scene.h"
#include "scenes/layers.h"
#include "shooting/button_my.h"
#include "shooting/draw_line.h"
#include "shooting/landing_marker.h"
#include "shooting/launcher_cell.h"

#include <string>

namespace scenes {
namespace {

constexpr const char* kAimDot = "ui_aim_dot";
constexpr float kAimWidth = 0.18f;

ark::LineRenderer* MakeAimLine(const char* name, bool bounce) {
    ark::GameObject* object = ark::GameObject::Create(name);
    auto* line = object->AddComponent<ark::LineRenderer>();
    line->startWidth = line->endWidth = kAimWidth;
    // The plain circle is used when the dot picture is not registered, so the line still has
    // something to repeat.
    line->SetTexture(ark::Textures::Has(kAimDot) ? kAimDot : ark::Textures::kCircle);
    line->SetSortingLayerName("Effects");
    // The straight segment repeats its dots per unit; the bounce segment is tiled by its
    // material, which the line sets from the segment's length.
    line->textureMode = bounce ? ark::LineTextureMode::Stretch : ark::LineTextureMode::Tile;
    line->SetTextureScale({kAimDotsPerUnit, 1});
    line->SetEnabled(false);
    auto* aim = object->AddComponent<DrawLine>();
    aim->secondDraw = bounce;
    aim->LineMat.target = line;
    // This is 2 * 4 = 8 and comes from the same constant as the texture scale, so a change of dot
    // density reaches both settings.
    aim->LineMat.dotsPerTile = 2 * kAimDotsPerUnit;
    return line;
}

/// The faint launcher ball in the cell the aimed shot would rest in; it shows the launcher
/// ball's own picture.
void MakeLandingMarker(ark::LineRenderer* straight, ark::LineRenderer* bounce) {
    ark::GameObject* object = ark::GameObject::Create(LandingMarker::kName);
    auto* sprite = object->AddComponent<ark::SpriteRenderer>();
    sprite->SetSortingLayerName("Balls");
    sprite->SetEnabled(false);
    auto* marker = object->AddComponent<LandingMarker>();
    marker->straightLine = straight;
    marker->bounceLine = bounce;
}

void AddSprite(ark::GameObject* object, const char* picture, ark::Vector2 size, int order,
               ark::Color tint) {
    auto* sprite = object->AddComponent<ark::SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->SetSize(size);
    sprite->SetSortingLayerName("Default");
    sprite->SetSortingOrder(order);
    sprite->color = tint;
}

// Three circles stacked by sorting order make the picture: a disc of 0.8, a white one of 0.42 and
// a hole of 0.24 in the disc's own blue, which leaves a white ring. The upper two are children, so
// they move with the button.
void MakeChangeButton() {
    ark::GameObject* button = ark::GameObject::Create(ButtonMy::kChangeName);
    button->transform().SetPosition(kChangeButtonPosition);
    AddSprite(button, ark::Textures::kCircle, {0.8f, 0.8f}, 1, ark::Color::FromRgba(0x3a4f8fe8));
    ark::GameObject* mark = ark::GameObject::Create("ChangeMark", &button->transform());
    AddSprite(mark, ark::Textures::kCircle, {0.42f, 0.42f}, 2, ark::Color{1, 1, 1, 0.85f});
    ark::GameObject* hole = ark::GameObject::Create("ChangeHole", &button->transform());
    AddSprite(hole, ark::Textures::kCircle, {0.24f, 0.24f}, 3, ark::Color::FromRgba(0x3a4f8fff));
    auto* press = button->AddComponent<ButtonMy>();
    // Slightly more than the disc's half width of 0.4, so a press just outside its edge still
    // counts.
    press->radius = 0.45f;
    press->onPress = ButtonMy::PressChange;
}

void MakePots() {
    // The field is cut into equal shares with a pot centred in each: if the half width were 4, the
    // four pots would be 2 wide and sit at x = -3, -1, 1 and 3.
    const float width = 2 * kFieldHalfWidth / kPotCount;
    for (int i = 0; i < kPotCount; ++i) {
        ark::GameObject* pot = ark::GameObject::Create("Pot" + std::to_string(i + 1));
        pot->SetLayer(GameLayers::Default);
        const float x = -kFieldHalfWidth + width * (static_cast<float>(i) + 0.5f);
        // The position is the pot's centre, hence half the height below the top: -7.05 - 0.35 =
        // -7.4, so the pot reaches from -7.05 down to -7.75.
        pot->transform().SetPosition({x, kPotTop - kPotHeight / 2, 0});
        auto* mouth = pot->AddComponent<ark::BoxCollider2D>();
        mouth->SetSize({width, kPotHeight});
        // As a trigger the mouth reports the balls that enter it and does not push them away.
        mouth->SetIsTrigger(true);
        // The picture is 0.12 narrower than the collider, so the gaps seen between pots still
        // belong to a mouth.
        AddSprite(pot, ark::Textures::kWhite, {width - 0.12f, kPotHeight}, 1,
                  ark::Color::FromRgba(0x24305ad0));
        ark::GameObject* rim = ark::GameObject::Create("rim", &pot->transform());
        rim->transform().SetLocalPosition({0, kPotHeight / 2, 0});
        AddSprite(rim, ark::Textures::kWhite, {width - 0.04f, 0.08f}, 2,
                  ark::Color::FromRgba(0x8fa6e6ff));
        pot->AddComponent<Pot>();
    }
}

}  // namespace

void AddShootingObjects(Square& catapult, Square& spare, Square& reserve) {
    for (Square* cell : {&catapult, &spare, &reserve})
        cell->gameObject().AddComponent<LauncherCell>()->cell = cell;
    ark::LineRenderer* straight = MakeAimLine("AimLine", false);
    ark::LineRenderer* bounce = MakeAimLine("AimBounce", true);
    MakeLandingMarker(straight, bounce);
    MakeChangeButton();
    MakePots();
    AddLamps();
}

}  // namespace scenes
