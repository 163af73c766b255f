/*
 * Puts the round scene together in code and hands the engine a builder for it. RegisterGameScene
 * registers BuildGame under the scene's name. When that builder runs, it prepares layers, pictures
 * and templates, creates the objects in the order in which they have to start, and then gives the
 * round controller and the grid builder the objects they work on. VisibleFieldTop and
 * TargetIconWorldPoint work the other way: they find the score bar and its icon by object name and
 * turn their screen rectangles into world points. The names given in BuildScoreBar are therefore
 * part of the contract and must change together with those lookups.
 */
#include "scenes/game_scene.h"

#include "grid/creator_ball.h"
#include "grid/smooth_move.h"
#include "grid/square.h"
#include "items/level_editor_base.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "round/game_event.h"
#include "round/mainscript.h"
#include "round/target_icon.h"
#include "round/target_manager.h"
#include "scenes/art/art_library.h"
#include "scenes/background.h"
#include "scenes/game_templates.h"
#include "scenes/layers.h"
#include "scenes/playfield_camera.h"
#include "scenes/round_interface.h"
#include "scenes/scene_audio.h"
#include "scenes/scene_chain.h"
#include "scenes/shot_scene.h"
#include "scenes/sound/sound_base.h"
#include "screens/camera_size.h"
#include "screens/menu_manager.h"
#include "screens/round_panels.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {
namespace {

// Shared by the score bar's icon and the flying star, so that a star arrives at a picture that
// looks like itself.
constexpr const char* kStarSprite = "ui_star_full";
constexpr float kStarSize = 0.45f;
/// Where stars fly when the score bar cannot be found: the top left of the field.
constexpr ark::Vector3 kFallbackIconPoint{-3.2f, 7.2f, 0};

// The score bar, in canvas units of the 1080 x 1920 reference screen.
constexpr float kBarHeight = 150;
constexpr float kIconSize = 110;
/// The colour of the panel's frame, behind the bar.
constexpr ark::Color kBarBacking{0.11f, 0.18f, 0.48f, 1};

// The position is a world position even with a parent: the top wall lands at height 6.42 although
// its parent stands at -0.38. An invisible border has no sprite at all and works through its
// collider alone.
ark::GameObject* MakeBorder(const std::string& name, ark::Vector3 position, ark::Vector2 size,
                            ark::Transform* parent = nullptr, bool visible = true) {
    ark::GameObject* wall = ark::GameObject::Create(name, parent);
    wall->SetLayer(GameLayers::Border);
    wall->transform().SetPosition(position);
    wall->AddComponent<ark::BoxCollider2D>()->SetSize(size);
    if (visible) {
        auto* sprite = wall->AddComponent<ark::SpriteRenderer>();
        sprite->SetSprite(ark::Textures::kWhite);
        sprite->SetSize(size);
        sprite->color = ark::Color::FromRgba(0x2d3b66e0);
        sprite->SetSortingLayerName("Default");
    }
    return wall;
}

Square* MakeLauncherCell(const char* name, ark::Vector3 position) {
    // No collider: the launcher cells hold their balls by the launcher's own rule.
    ark::GameObject* cell = ark::GameObject::Create(name);
    cell->transform().SetPosition(position);
    return cell->AddComponent<Square>();
}

void AddSprite(ark::GameObject* object, const char* picture, ark::Vector2 size, const char* layer,
               int order, ark::Color tint = ark::Color::White()) {
    auto* sprite = object->AddComponent<ark::SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->SetSize(size);
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
    sprite->color = tint;
}

// The two strips are siblings under one canvas, and the backing is created before the bar that has
// to cover it. The object names "ScoreBar" and "Target_Icon" are looked up by the functions
// further down.
void BuildScoreBar() {
    ark::GameObject* canvasObject = ark::GameObject::Create("CanvasScore");
    auto* canvas = canvasObject->AddComponent<ark::Canvas>();
    canvas->SetSortingOrder(10);

    // Behind the bar's upper half: the panel's rounded corners and shadow margin would let the
    // rows scrolled up under the bar show at the screen's top edge.
    ark::GameObject* backing =
        ark::GameObject::Create("ScoreBarBacking", &canvasObject->transform());
    auto* backingRect = backing->AddComponent<ark::RectTransform>();
    // Both anchors lie on the top edge, from the left corner to the right one, so a width delta of
    // 0 means the full canvas width. The pivot at the top makes the strip hang down from the edge,
    // here 150 / 2 = 75 units.
    backingRect->SetAnchors({0, 1}, {1, 1});
    backingRect->SetPivot({0.5f, 1});
    backingRect->SetSizeDelta({0, kBarHeight / 2});
    backingRect->SetAnchoredPosition({0, 0});
    auto* backingImage = backing->AddComponent<ark::UiImage>();
    backingImage->sprite = ark::Textures::kWhite;
    backingImage->color = kBarBacking;
    backingImage->raycastTarget = false;

    ark::GameObject* bar = ark::GameObject::Create("ScoreBar", &canvasObject->transform());
    auto* barRect = bar->AddComponent<ark::RectTransform>();
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->SetPivot({0.5f, 1});
    barRect->SetSizeDelta({0, kBarHeight});
    barRect->SetAnchoredPosition({0, 0});
    auto* barImage = bar->AddComponent<ark::UiImage>();
    barImage->sprite = "ui_panel";
    barImage->type = ark::UiImage::Type::Sliced;
    barImage->SetBorder(
        static_cast<float>(ark_art::PanelCornerInset(ark_art::BallPixelSize(1080))));
    barImage->raycastTarget = false;

    ark::GameObject* icon = ark::GameObject::Create("Target_Icon", &bar->transform());
    auto* iconRect = icon->AddComponent<ark::RectTransform>();
    // Leaves 40 units free at the bar's left end: the icon's centre is at 40 + 110 / 2 = 95. The
    // centre matters, because target stars fly to the middle of this rectangle.
    iconRect->Place({0, 0.5f}, {40 + kIconSize / 2, 0}, {kIconSize, kIconSize});
    iconRect->SetPivot({0.5f, 0.5f});
    auto* iconImage = icon->AddComponent<ark::UiImage>();
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;
    iconImage->sprite = kStarSprite;
    // One picture per target kind, in kind order: Top, Round, RescuePets.
    icon->AddComponent<TargetIcon>()->targets = {kStarSprite, "centerball", "pet_RED"};
}

// The pictures, the star template, the target factory and the settings are made when absent and
// reused when the scene is built again. The scene's own objects are created anew on each call.
void BuildGame() {
    GameLayers::RegisterGameLayers();
    SetUpGameLayers();
    RegisterGameArt();
    RegisterBallTemplate();
    RegisterCellTemplate();
    RegisterTargetStarTemplate();
    // A factory that is already in place is kept, so a caller can install its own before the scene
    // is built.
    if (!LevelData::targetFactory) TargetManager::Install();
    // The player state makes the settings when it finds none; the round needs them too.
    if (!LevelEditorBase::THIS) LevelEditorBase::CreateFromResource();

    // Creation order is start order: the state machine and the round controller wake and
    // start before the builder, so the builder's rounded-level state is not overwritten.
    ark::GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    AddSoundBank();
    AddMusic();
    auto* menus = ark::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    menus->maxLevel = ShippedLevelCount();

    ark::GameObject* cameraObject = ark::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<ark::Camera>();
    camera->SetOrthographicSize(kCameraSize);
    camera->backgroundColor = ark::Color::FromRgba(0x1b2440ff);
    cameraObject->AddComponent<CameraSize>();
    auto* fit = cameraObject->AddComponent<PlayfieldCamera>();
    // The screen fitting's size for this shape, or the field's own on shapes it does not list.
    fit->designSize =
        CameraSize::SizeFor(kGameScene,
                            CameraSize::RoundedRatio(ark::Screen::width(), ark::Screen::height()))
            .value_or(kCameraSize);
    // At a half-height of 7.8 a 9:16 screen shows 4.39 units to each side, enough for 4.25. A 9:20
    // screen would show 3.51 and cut off the walls, so there the half-height has to grow to about
    // 9.44.
    fit->fieldHalfWidth = kFieldHalfWidth;
    // Added early for its place in the start order. Its references are filled in at the end of
    // this function, when the cells, the walls and the grid exist, so code that runs while it is
    // being added cannot count on them.
    auto* round = cameraObject->AddComponent<mainscript>();

    ark::GameObject* backdrop = ark::GameObject::Create("Background");
    backdrop->transform().SetPosition({0, 0, 10});
    // 8.775 x 15.6 units, exactly what a 9:16 screen shows at kCameraSize.
    AddSprite(backdrop, "bg_1", {2 * kCameraSize * 9 / 16, 2 * kCameraSize}, "Background", 0);
    backdrop->AddComponent<Background>()->pictures = {"bg_1", "bg_2", "bg_3",
                                                      "bg_4", "bg_5", "bg_6"};

    // The grid: "-Meshes" carries the cells, the ball parent "-Ball" and the top wall.
    ark::GameObject* meshes = ark::GameObject::Create(creatorBall::kMeshesName);
    // This is the spot of cell row 11, column 5: x = -3.515 + 5 · 0.67 + 0.33 = 0.165 and y = 6.0
    // - 11 · 0.58 = -0.38. Moving the root alone would shift the point about which rounded levels
    // turn.
    meshes->transform().SetPosition(kMeshesPosition);
    ark::GameObject* balls =
        ark::GameObject::Create(creatorBall::kBallParentName, &meshes->transform());
    balls->transform().SetLocalPosition({0, 0, 0});
    // A child of the grid root, so it travels with the rows when the grid scrolls. The anchor
    // below has no parent and keeps the resting height of 6.42 to compare against.
    ark::GameObject* top = MakeBorder(creatorBall::kTopBorderName, {0, kTopBorderHeight, 0},
                                      kTopBorderSize, &meshes->transform());
    ark::GameObject* anchor = ark::GameObject::Create("topAnchor");
    anchor->transform().SetPosition({0, kTopBorderHeight, 0});

    // The wall's centre is at 3.9 + 0.15 = 4.05, so it covers 3.9 to 4.2 and stays inside the 4.25
    // the camera must show. Each side wall is 18 units tall, from -9 to 9, which reaches past the
    // 7.8 half-height.
    const float wallX = kWallInnerX + kWallThickness / 2;
    MakeBorder("LeftBorder", {-wallX, 0, 0}, {kWallThickness, 2 * kTopLimit + 4});
    MakeBorder("RightBorder", {wallX, 0, 0}, {kWallThickness, 2 * kTopLimit + 4});
    MakeBorder("GameOverBorder", {0, kGameOverBorderHeight, 0}, {2 * kWallInnerX, 0.2f}, nullptr,
               false);
    MakeBorder("borderForRoundedLevels", {0, kRoundedLevelBorderHeight, 0}, {2 * kWallInnerX, 0.2f},
               nullptr, false);

    // The launcher: the ball to shoot, the spare ball and the reserve used by the extra-swap
    // booster (its first child is the decoration shown when the booster first fills it).
    Square* catapult = MakeLauncherCell(Square::kCatapultName, kCatapultPosition);
    Square* spare = MakeLauncherCell("boxSecond", kSparePosition);
    Square* reserve = MakeLauncherCell("boxFirst", kReservePosition);
    // Mind the pairing: boxFirst is the reserve and boxSecond the spare ball. The round controller
    // gets the same pairing below, and the two must agree.
    catapult->boxFirst = &reserve->gameObject();
    catapult->boxSecond = &spare->gameObject();
    ark::GameObject* ring = ark::GameObject::Create("LauncherRing", &catapult->transform());
    AddSprite(ring, ark::Textures::kCircle, {0.95f, 0.95f}, "Default", 0,
              ark::Color{1, 1, 1, 0.22f});
    // Has to stay the reserve's first child, so it is created before the reserve is handed to
    // AddShootingObjects.
    ark::GameObject* wheel = ark::GameObject::Create("wheel", &reserve->transform());
    AddSprite(wheel, ark::Textures::kCircle, {0.8f, 0.8f}, "Default", 0,
              ark::Color{1, 1, 1, 0.15f});
    wheel->SetActive(false);
    AddShootingObjects(*catapult, *spare, *reserve);

    BuildScoreBar();
    BuildRoundInterface(round);

    ark::GameObject* holder = ark::GameObject::Create(creatorBall::kCreatorName);
    // Together with the grid root this fixes cell (0, 0): x = -3.68 + 0.165 = -3.515 and y = 6.38
    // - 0.38 = 6.0. Change one position and the other has to follow.
    holder->transform().SetPosition(kCreatorPosition);
    auto* creator = holder->AddComponent<creatorBall>();
    // The function itself is handed over, not its result, so the builder gets the bar's edge as it
    // is at the moment of asking.
    creator->visibleTop = VisibleFieldTop;
    creator->topAnchor = anchor;
    creator->_Meshes = meshes;

    round->boxCatapult = &catapult->gameObject();
    round->boxSecond = &spare->gameObject();
    round->boxFirst = &reserve->gameObject();
    round->Balls = balls;
    round->TopBorder = top;
    // Despite its name this field receives a world height, -2.5, and not an angle.
    round->lowerLineAngle = kLowestLaunchHeight;
    round->bottomBorder = kBottomBorder;
    round->topBorder = kTopLimit;
    // The limits apply to a ball's centre: 3.57 plus half the drawn width, 0.33, is 3.9, the inner
    // face of the wall. A ball thus turns back just as its edge touches the wall.
    round->leftBorder = -kSideLimit;
    round->rightBorder = kSideLimit;
    round->gameOverBorder = kGameOverBorderHeight;

    BuildFadeScreen();
}

// The picture and the SmoothMove sit on the child "star", not on the root, so code that wants the
// mover must look below the root. The target point is worked out when this builder runs; if the
// icon or the camera is absent then, the star gets the fallback point.
ark::GameObject* BuildTargetStar() {
    ark::GameObject* root = ark::GameObject::Create("TargetStar");
    ark::GameObject* star = ark::GameObject::Create("star", &root->transform());
    AddSprite(star, kStarSprite, {kStarSize, kStarSize}, "Balls", 30);
    star->AddComponent<SmoothMove>()->targetPos = TargetIconWorldPoint();
    return root;
}

}  // namespace

void SetUpGameLayers() {
    std::vector<std::string> layers = ark::SortingLayer::layers();
    // The flight layer is appended once, however often this runs, and the layers already listed
    // keep their order.
    if (std::find(layers.begin(), layers.end(), SmoothMove::kFlightSortingLayer) == layers.end()) {
        layers.emplace_back(SmoothMove::kFlightSortingLayer);
        ark::SortingLayer::SetLayers(layers);
    }
    // Falling balls pass through everything; shot balls never touch each other (a triple
    // shot's balls fly side by side); borders and cells are static and never meet.
    for (int layer : {GameLayers::Ball, GameLayers::Mesh, GameLayers::Falling, GameLayers::Border,
                      GameLayers::NewBall})
        ark::Physics2D::IgnoreLayerCollision(GameLayers::Falling, layer);
    // The calls here switch pairs off and leave the rest alone, so a pair that is not named keeps
    // the setting it had.
    ark::Physics2D::IgnoreLayerCollision(GameLayers::NewBall, GameLayers::NewBall);
    ark::Physics2D::IgnoreLayerCollision(GameLayers::Border, GameLayers::Mesh);
    ark::Physics2D::IgnoreLayerCollision(GameLayers::Border, GameLayers::Border);
}

void RegisterGameArt() {
    // One picture stands for the whole set, since they are registered together. Once it is present
    // nothing is painted again, even if the window's width has changed.
    if (ark::Textures::Has("ball_BLUE")) return;
    // The window's width decides how finely the pictures are painted.
    for (auto& [name, image] : ark_art::BuildAll(ark_art::BallPixelSize(ark::Screen::width())))
        ark::Textures::Register(name, std::move(image));
}

std::optional<float> VisibleFieldTop() {
    ark::GameObject* bar = ark::GameObject::Find("ScoreBar");
    const ark::Camera* camera = ark::Camera::main();
    const ark::RectTransform* rect = bar ? bar->GetComponent<ark::RectTransform>() : nullptr;
    if (!rect || !camera) return std::nullopt;
    // The rectangle's y is its lower edge, as screen heights count upwards; x does not matter
    // because only the height is kept. On a 1080 x 1920 screen with a half-height of 7.8, the
    // bar's 150 units are 1.22 world units, which gives 7.8 - 1.22 = 6.58.
    return camera->ScreenToWorldPoint({0, rect->screenRect().y, 0}).y;
}

// On a 1080 x 1920 screen at kCameraSize the icon's centre is at pixel (95, 1845), which is about
// (-3.62, 7.19) in the world, close to the fallback point.
ark::Vector3 TargetIconWorldPoint() {
    ark::GameObject* icon = ark::GameObject::Find("Target_Icon");
    const ark::Camera* camera = ark::Camera::main();
    const ark::RectTransform* rect = icon ? icon->GetComponent<ark::RectTransform>() : nullptr;
    if (!rect || !camera) return kFallbackIconPoint;
    const ark::Rect screen = rect->screenRect();
    ark::Vector3 world =
        camera->ScreenToWorldPoint({screen.x + screen.width / 2, screen.y + screen.height / 2, 0});
    // Puts the point on the plane of the field, whatever depth the conversion gave it.
    world.z = 0;
    return world;
}

void RegisterTargetStarTemplate() {
    ark::Engine& engine = ark::Engine::Get();
    // Both RegisterGameScene and BuildGame come through here, so the second call must find the
    // template and do nothing.
    if (!engine.HasTemplate(kTargetStarTemplate))
        engine.RegisterTemplate(kTargetStarTemplate, BuildTargetStar);
}

void RegisterGameScene() {
    ark::Engine& engine = ark::Engine::Get();
    if (!engine.HasScene(kGameScene)) engine.RegisterScene(kGameScene, BuildGame);
    RegisterTargetStarTemplate();
}

}  // namespace scenes
