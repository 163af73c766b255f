/*
 * Builds the map scene from code: landscapes, a dotted path, one button per level, the walking
 * avatar, the camera and the canvas with its menus. RegisterMapScene gives the engine BuildMap,
 * which creates everything and then wires the components together through handles. LevelPosition
 * is the shared source of the layout: the path, the buttons and, through their pivots, the
 * avatar's waypoints follow from it. The order within BuildMap matters, because later steps use
 * objects made earlier, such as the play menu that the economy interface is attached to.
 */
#include "scenes/map_scene.h"

#include "items/level_editor_base.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "progress/init_script.h"
#include "progress/level.h"
#include "progress/levels_map.h"
#include "progress/lifes_add_counter.h"
#include "progress/map_camera.h"
#include "progress/map_level.h"
#include "progress/waypoints_mover.h"
#include "round/game_event.h"
#include "scenes/art/art_library.h"
#include "scenes/economy_ui.h"
#include "scenes/game_scene.h"
#include "scenes/map_art.h"
#include "scenes/map_daily_button.h"
#include "scenes/menu_panels.h"
#include "scenes/scene_audio.h"
#include "scenes/scene_chain.h"
#include "scenes/sound/sound_base.h"
#include "scenes/ui_kit.h"
#include "screens/animation_manager.h"
#include "screens/camera_size.h"
#include "screens/menu_manager.h"
#include "screens/menu_play.h"
#include "screens/panel_parts.h"
#include "screens/startup.h"

#include <cmath>
#include <string>

namespace scenes {
namespace {

using namespace ui;

/// The map's top bar shows the lives and gems until the counters of the interface take over.
class WalletLabel final : public ark::Component {
  public:
    bool lives = true;  // lives, or gems
    // The text is written anew on each update, so a change in lives or gems appears without any
    // notification. The component must sit on the same object as its Text; while that or the
    // player is missing, nothing is written.
    void Update() override {
        auto* text = GetComponent<ark::Text>();
        InitScriptName::InitScript* player = InitScriptName::InitScript::Instance.get();
        if (text && player) text->text = std::to_string(lives ? player->GetLife() : player->Gems);
    }
};

constexpr const char* kChapterPictures[] = {"bg_1", "bg_2", "bg_3", "bg_4", "bg_5", "bg_6"};
// The count follows from the array, so a picture added above joins the rotation without another
// edit.
constexpr int kChapterPictureCount = sizeof(kChapterPictures) / sizeof(kChapterPictures[0]);
constexpr float kStarSize = 0.55f;
constexpr int kPathDotsPerGap = 3;

// Some callers pass an empty picture name, for the digits and the hard level's rings, whose
// picture is not settled while the scene is being built.
ark::SpriteRenderer* AddSprite(ark::GameObject* object, const std::string& picture,
                               ark::Vector2 size, const char* layer, int order) {
    auto* sprite = object->AddComponent<ark::SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->SetSize(size);
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
    return sprite;
}

// The position is relative to the parent, with z at 0, so depth among the parts of a button comes
// from sorting orders alone.
ark::GameObject* Child(ark::GameObject* parent, const std::string& name, ark::Vector2 at) {
    ark::GameObject* o = ark::GameObject::Create(name, &parent->transform());
    o->transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

void BuildLandscapes(int chapters) {
    // One picture per chapter, drawn up the whole chapter: the pictures are soft gradients and
    // shapes that stretch without showing it, and a chapter then has no seam of its own. A map
    // longer than the pictures starts them over rather than leaving a chapter bare.
    for (int c = 0; c < chapters; ++c) {
        ark::GameObject* land = ark::GameObject::Create("Chapter" + std::to_string(c + 1));
        // The half chapter added to c gives the picture's centre: chapter 0 spans from kMapBottom
        // to one chapter height above it, and the next begins exactly there. At z 10 the landscape
        // lies behind the buttons, which stand at z 0.
        land->transform().SetPosition({0, kMapBottom + (c + 0.5f) * kChapterHeight, 10});
        // The remainder repeats the pictures: with six of them, the seventh chapter (c = 6) shows
        // bg_1 again.
        AddSprite(land, kChapterPictures[c % kChapterPictureCount],
                  {2 * kMapHalfWidth, kChapterHeight}, "Background", 0);
    }
}

void BuildPath(int levels) {
    ark::GameObject* path = ark::GameObject::Create("Path");
    // There is one gap fewer than there are levels, so a map of one level gets no dots.
    for (int n = 1; n < levels; ++n) {
        const ark::Vector2 a = LevelPosition(n), b = LevelPosition(n + 1);
        for (int k = 1; k <= kPathDotsPerGap; ++k) {
            // Dividing by one more than the number of dots keeps them off the buttons: three dots
            // stand at 0.25, 0.5 and 0.75 of the way.
            const float t = static_cast<float>(k) / (kPathDotsPerGap + 1);
            // A gentle bow between the buttons, so the path winds like a trail.
            const float lift = 4 * t * (1 - t) * 0.35f;
            // The bow shifts only x. It is 0.35 in the middle, 0.2625 at the outer dots and would
            // be zero at the buttons, so the path still meets both ends.
            const ark::Vector2 p{a.x + (b.x - a.x) * t + lift, a.y + (b.y - a.y) * t};
            ark::GameObject* dot = Child(path, "Dot", p);
            AddSprite(dot, "ui_map_path_dot", {0.42f, 0.42f}, "Default", 0);
        }
    }
}

// Makes the object tree of one level button and hands its parts to a MapLevel. Nothing here
// decides whether the level is locked or how many stars it has; the pieces for the different
// states are all created. Sorting orders from 1 to 8 stack them: ring, face, digits, lock parts
// and stars on top.
MapLevel* BuildButton(int n) {
    const ark::Vector2 at = LevelPosition(n);
    ark::GameObject* button = ark::GameObject::Create("Level" + std::to_string(n));
    button->transform().SetPosition({at.x, at.y, 0});
    auto* level = button->AddComponent<MapLevel>();
    level->Number = n;
    level->hitRadius = kButtonSize / 2;
    // The pivot is the point where the avatar stands at this level, kPivotLift above the button's
    // centre. It is a map position, not one relative to the button, since BuildMap collects the
    // pivots as waypoints.
    level->PathPivot = {at.x, at.y + kPivotLift, 0};
    level->hardLevelLockedImg = "map_hard_locked";
    level->hardLevelUnlockedImg = "map_hard";

    // Both hard-level rings are 1.35 times the button's size, so they show around its edge. This
    // one lies under the face, while the one on the lock has order 5 and covers it.
    ark::GameObject* ring = Child(button, "HardRing", {0, 0});
    level->unlockHardLevel =
        AddSprite(ring, "", {kButtonSize * 1.35f, kButtonSize * 1.35f}, "Default", 1);
    AddSprite(button, "ui_level_button", {kButtonSize, kButtonSize}, "Default", 2);

    ark::GameObject* number = Child(button, "Number", {0, 0.05f});
    ark::GameObject* digits = Child(number, "Digits", {0, 0});
    // Three digits from level 100 on, a little narrower so they stay inside the button.
    const int digitCount = static_cast<int>(std::to_string(n).size());
    const bool narrow = digitCount > 2;
    // The digit objects are all created at the same spot; the width given here is the spacing data
    // for MapLevelNumber.
    digits->AddComponent<MapLevelNumber>()->digitWidth = narrow ? 0.36f : 0.42f;
    const ark::Vector2 digitSize = narrow ? ark::Vector2{0.4f, 0.56f} : ark::Vector2{0.48f, 0.64f};
    // At least two digit objects are made, even for a one-digit level: level 7 gets two, level 100
    // gets three.
    for (int d = 0; d < std::max(2, digitCount); ++d)
        AddSprite(Child(digits, "Digit" + std::to_string(d + 1), {0, 0}), "", digitSize, "Default",
                  4);

    // The cover and the padlock hang under this object, so switching it off removes the whole
    // locked look at once. Orders 5 to 7 put it above the digits, which have order 4.
    ark::GameObject* lock = Child(button, "Lock", {0, 0});
    level->lockHardLevel =
        AddSprite(lock, "", {kButtonSize * 1.35f, kButtonSize * 1.35f}, "Default", 5);
    ark::GameObject* cover = Child(lock, "Cover", {0, 0});
    AddSprite(cover, "ui_level_button_locked", {kButtonSize, kButtonSize}, "Default", 6);
    ark::GameObject* padlock = Child(lock, "Padlock", {0, 0});
    AddSprite(padlock, "ui_lock", {0.9f, 0.9f}, "Default", 7);
    level->Lock = lock;

    ark::GameObject* stars = Child(button, "Stars", {0, -1.05f});
    level->StarsHoster = stars;
    // The pointers to the separate Star fields let one loop fill them in order, from left to
    // right.
    ark::Handle<ark::GameObject>* slots[3] = {&level->Star1, &level->Star2, &level->Star3};
    for (int s = 0; s < 3; ++s) {
        ark::GameObject* star =
            Child(stars, "Star" + std::to_string(s + 1), {(s - 1) * 0.52f, s == 1 ? -0.12f : 0.0f});
        AddSprite(star, "ui_star_full", {kStarSize, kStarSize}, "Default", 8);
        *slots[s] = star;
    }
    // The second star display stands in the same place as the first, so the two are not meant to
    // show together; it is switched off once its rows are filled.
    ark::GameObject* solid = Child(button, "SolidStars", {0, -1.05f});
    level->SolidStarsHoster = solid;
    ark::Handle<ark::GameObject>* solids[4] = {&level->SolidStars0, &level->SolidStars1,
                                               &level->SolidStars2, &level->SolidStars3};
    // Row k holds k full stars followed by empty ones: row 2 shows full, full, empty. The four
    // rows lie on top of each other, one for each result from 0 to 3.
    for (int k = 0; k < 4; ++k) {
        ark::GameObject* row = Child(solid, "SolidStars" + std::to_string(k), {0, 0});
        for (int s = 0; s < 3; ++s)
            AddSprite(Child(row, "Star", {(s - 1) * 0.52f, 0}),
                      s < k ? "ui_star_full" : "ui_star_empty", {kStarSize, kStarSize}, "Default",
                      8);
        *solids[k] = row;
    }
    solid->SetActive(false);

    // Most levels match nothing here and keep the defaults of MapLevel. The loop does not stop at
    // a match, so if a level were listed twice, the later entry would win.
    for (const Introduction& intro : Introductions())
        if (intro.level == n) {
            level->newVariaion = true;
            level->variations = intro.pictures;
            level->variationDescription = intro.text;
        }
    return level;
}

/// The play menu: header bars, title, stars, target, the new-kind introduction or the gems
/// picture, the best score, and Play and Close.
ark::GameObject* BuildPlayMenu(ark::GameObject* canvas, MenuManager* menus) {
    ark::GameObject* menu = FullScreen(canvas, "MenuPlay");
    Picture(menu, "", true, kDim);
    ark::GameObject* body = Centred(menu, "Image", {0.5f, 0.5f}, {0, 40}, {920, 1180});
    Panel(body);

    // The two header bars share one place and both start hidden; MenuManager receives them so that
    // the one that fits the level can be switched on.
    ark::GameObject* normal = Centred(body, "normalBar", {0.5f, 1}, {0, -20}, {760, 130});
    Picture(normal, "ui_button", false);
    Label(FullScreen(normal, "Text"), "Ready?", 64, ark::TextAnchor::MiddleCenter, kButtonText);
    normal->SetActive(false);
    ark::GameObject* hard = Centred(body, "HardLevelBar", {0.5f, 1}, {0, -20}, {760, 130});
    Picture(hard, "", false, ark::Color{0.86f, 0.2f, 0.2f, 1});
    Label(FullScreen(hard, "Text"), "Hard level!", 64, ark::TextAnchor::MiddleCenter, kButtonText);
    hard->SetActive(false);
    menus->normalBar = normal;
    menus->HardLevelBar = hard;

    auto* play = menu->AddComponent<MenuPlay>();
    play->title = Label(Centred(body, "Title", {0.5f, 1}, {0, -190}, {800, 110}), "", 84);
    // The stars stand at x -190, 0 and 190, the middle one 30 units higher. Each full star covers
    // an empty slot at the same spot, and only the full ones are handed to MenuPlay.
    for (int s = 0; s < 3; ++s) {
        const ark::Vector2 at{(s - 1) * 190.0f, s == 1 ? 250.0f : 220.0f};
        Picture(Centred(body, "StarSlot" + std::to_string(s + 1), {0.5f, 0.5f}, at, {170, 170}),
                "ui_star_empty", false);
        ark::GameObject* star =
            Centred(body, "Star" + std::to_string(s + 1), {0.5f, 0.5f}, at, {170, 170});
        Picture(star, "ui_star_full", false);
        play->stars[static_cast<size_t>(s)] = star;
    }
    play->target = Label(Centred(body, "Target", {0.5f, 0.5f}, {0, 90}, {820, 90}), "", 56,
                         ark::TextAnchor::MiddleCenter, kCaptionColor);

    // The introduction and the gems picture overlap in the middle of the panel. The introduction
    // starts hidden and its pictures and text are blank, while the gems picture starts visible.
    ark::GameObject* variation = Centred(body, "Variation", {0.5f, 0.5f}, {0, -110}, {820, 320});
    // The child names "Picture1", "Picture2" and "Text" are the only way to these parts, as no
    // handle to them is stored; check who looks them up before renaming one.
    Picture(Centred(variation, "Picture1", {0.5f, 1}, {-90, -80}, {140, 140}), "", false);
    Picture(Centred(variation, "Picture2", {0.5f, 1}, {90, -80}, {140, 140}), "", false);
    Label(Centred(variation, "Text", {0.5f, 0}, {0, 80}, {800, 140}), "", 46)->wrap = true;
    variation->SetActive(false);
    ark::GameObject* gems = Centred(body, "GemsIcon", {0.5f, 0.5f}, {0, -100}, {200, 200});
    Picture(gems, "ui_gem", false);

    ark::GameObject* board = Centred(body, "Leadboard", {0.5f, 0.5f}, {0, -320}, {700, 100});
    ark::GameObject* slot = FullScreen(board, "Slot");
    Label(Element(slot, "Caption", {0, 0.5f}, {40, 0}, {320, 90}), "Best", 52,
          ark::TextAnchor::MiddleLeft, kCaptionColor);
    Label(Element(slot, "Score", {1, 0.5f}, {-40, 0}, {320, 90}), "", 60,
          ark::TextAnchor::MiddleRight);
    board->AddComponent<Offlineleadboard>();

    // The animation manager sits on the menu's root and takes both ways out of it: the Play button
    // calls its Play and the X its CloseMenu. The two callbacks share one handle and do nothing if
    // the manager has gone.
    auto* animation = menu->AddComponent<AnimationManager>();
    // The back key or gesture closes it as the X does, like every other panel.
    menu->AddComponent<BackButton>();
    ark::GameObject* playButton = MakeButton(body, "Play", "Play", {0, -470});
    ark::Handle<AnimationManager> owner = animation;
    playButton->GetComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (AnimationManager* a = owner.get()) a->Play();
    });
    ark::GameObject* close = Centred(body, "Close", {1, 1}, {-30, -30}, {110, 110});
    Picture(close, ark::Textures::kCircle, true, ark::Color{0.86f, 0.3f, 0.3f, 1});
    Label(FullScreen(close, "Text"), "X", 64, ark::TextAnchor::MiddleCenter, kButtonText);
    close->AddComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (AnimationManager* a = owner.get()) a->CloseMenu();
    });

    // A level the reader refuses is told here instead of starting a round.
    ark::GameObject* error = FullScreen(canvas, "LevelError");
    // The error panel hangs on the canvas beside the menu, not inside it, so hiding the menu does
    // not hide the message.
    Picture(error, "", true, kDim);
    ark::GameObject* errorBody = Centred(error, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 700});
    Panel(errorBody);
    Label(Centred(errorBody, "Title", {0.5f, 1}, {0, -90}, {820, 100}),
          "This level cannot be played", 56);
    ark::Text* errorText =
        Label(Centred(errorBody, "Message", {0.5f, 0.5f}, {0, 20}, {840, 320}), "", 36);
    errorText->wrap = true;
    ark::GameObject* ok = MakeButton(errorBody, "OK", "OK", {0, -240});
    // OK only hides the panel. The object stays, because MenuPlay holds handles to it and to its
    // message text and can show it again for another level.
    ark::Handle<ark::GameObject> errorPanel = error;
    ok->GetComponent<ark::Button>()->onClick.Subscribe([errorPanel] {
        if (ark::GameObject* panel = errorPanel.get()) panel->SetActive(false);
    });
    error->SetActive(false);
    play->errorPanel = error;
    play->errorText = errorText;

    // The menu is built complete and then hidden; MenuManager reaches it later through the handle
    // that BuildMap stores.
    menu->SetActive(false);
    return menu;
}

/// Lives with the refill countdown on the left, gems on the right.
void BuildTopBar(ark::GameObject* canvas) {
    ark::GameObject* bar = Element(canvas, "TopBar", {0.5f, 1}, {0, -20}, {1040, 130});
    Panel(bar);
    Picture(Centred(bar, "Heart", {0, 0.5f}, {80, 0}, {100, 100}), "ui_heart", false);
    // The WalletLabel goes on the label's own object because it looks for the Text there. Its
    // lives flag is true by default, so only the gems label below has to change it.
    Label(Element(bar, "Lifes", {0, 0.5f}, {150, 0}, {110, 100}), "", 64,
          ark::TextAnchor::MiddleLeft)
        ->gameObject()
        .AddComponent<WalletLabel>();
    ark::Text* timer = Label(Element(bar, "LifeTimer", {0, 0.5f}, {270, 0}, {260, 100}), "", 52,
                             ark::TextAnchor::MiddleLeft, kCaptionColor);
    // The countdown is given its Text directly and shares the object with it. The label starts
    // empty, so the space beside the lives stays blank until something is written.
    timer->gameObject().AddComponent<LIFESAddCounter>()->text = timer;
    Picture(Centred(bar, "Gem", {1, 0.5f}, {-230, 0}, {100, 100}), "ui_gem", false);
    Label(Element(bar, "Gems", {1, 0.5f}, {-40, 0}, {150, 100}), "", 64,
          ark::TextAnchor::MiddleRight)
        ->gameObject()
        .AddComponent<WalletLabel>()
        ->lives = false;
}

void BuildMap() {
    // The pictures are registered before any sprite names them.
    RegisterGameArt();
    RegisterMapArt();
    // Level data that is already loaded is kept, so coming back to the map does not read it again.
    if (!LevelEditorBase::THIS) LevelEditorBase::CreateFromResource();

    ark::GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    AddSoundBank();
    AddMusic();

    ark::GameObject* cameraObject = ark::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // The camera stands at z -10, in front of the buttons at 0 and the landscapes at 10.
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<ark::Camera>();
    camera->SetOrthographicSize(kMapCameraSize);
    camera->backgroundColor = ark::Color{0.42f, 0.72f, 0.95f, 1};
    cameraObject->AddComponent<CameraSize>();
    auto* mapCamera = cameraObject->AddComponent<MapCamera>();
    mapCamera->Camera = camera;
    const int levels = ShippedLevelCount();
    // The division rounds up, so a chapter that is only partly filled still gets its landscape:
    // with 10 levels to a chapter, 21 levels would need 3. The minimum of 1 keeps a background
    // even when there are no levels.
    const int chapters = std::max(1, (levels + kLevelsPerChapter - 1) / kLevelsPerChapter);
    // The camera's bounds cover exactly the area that BuildLandscapes fills, so both must use the
    // same chapter count.
    mapCamera->Bounds = {{-kMapHalfWidth, kMapBottom},
                         {kMapHalfWidth, kMapBottom + chapters * kChapterHeight}};
    cameraObject->AddComponent<InitScriptName::InitScript>();

    BuildLandscapes(chapters);
    BuildPath(levels);
    auto* menus = ark::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    menus->maxLevel = levels;

    // The pivots are gathered in level order, so the waypoint at index 0 belongs to level 1. The
    // avatar walks along this list, which makes the order part of the data.
    std::vector<ark::Vector3> pivots;
    for (int n = 1; n <= levels; ++n) pivots.push_back(BuildButton(n)->PathPivot);

    ark::GameObject* avatar = ark::GameObject::Create("Avatar");
    AddSprite(avatar, "map_avatar", {1.3f, 1.625f}, "Effects", 0);
    auto* mover = avatar->AddComponent<WaypointsMover>();
    mover->waypoints = pivots;
    // A Catmull-Rom curve passes through its control points, so the avatar follows a smooth line
    // that still touches each level's pivot.
    mover->pathType = PathType::CatmullRom;
    mover->Speed = 9;

    // The canvas gets its name from GameEvent, so code that searches for it by that constant finds
    // this object.
    ark::GameObject* canvasObject = ark::GameObject::Create(GameEvent::kCanvasName);
    canvasObject->AddComponent<ark::Canvas>()->SetSortingOrder(20);
    ark::GameObject* animation = FullScreen(canvasObject, "StartAnimation");
    Label(Centred(animation, "Text", {0.5f, 1}, {0, -220}, {1000, 160}), "Welcome aboard!", 96,
          ark::TextAnchor::MiddleCenter, kButtonText)
        ->outline = true;
    // The welcome text starts hidden and is handed to Startup below.
    animation->SetActive(false);
    BuildTopBar(canvasObject);
    BuildDailyButton(canvasObject);
    // This has to come before the economy interface is built, since that step reads MenuPlay
    // without checking it.
    menus->MenuPlay = BuildPlayMenu(canvasObject, menus);
    BuildMapMenus(canvasObject, menus);

    auto* startup = ark::GameObject::Create("Startup")->AddComponent<Startup>();
    startup->startAnimation = animation;
    // "Image" is the name BuildPlayMenu gives the panel's body, and the two must match. If the
    // child is not found, a null pointer is passed on instead.
    ark::Transform* playBody = menus->MenuPlay->transform().Find("Image");
    economy_ui::BuildMapEconomy(canvasObject, playBody ? &playBody->gameObject() : nullptr,
                                startup);

    // The map's controller is created after the level buttons, the camera and the mover, because
    // it is given the last two here.
    auto* map = ark::GameObject::Create("LevelsMap")->AddComponent<LevelsMap>();
    map->MapCamera = mapCamera;
    map->WaypointsMover = mover;
    map->TranslationType = TranslationType::Walk;
    BuildFadeScreen();
}

}  // namespace

// Levels count from 1, so level 1 has k = 0 and stands at x 0 and kFirstLevelHeight. Each further
// level is kLevelRise higher, while the sine swings x between -kWindX and kWindX.
ark::Vector2 LevelPosition(int n) {
    const float k = static_cast<float>(n - 1);
    return {kWindX * std::sin(k * kWind), kFirstLevelHeight + k * kLevelRise};
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A level without an entry, such as 26, simply has no introduction.
const std::vector<Introduction>& Introductions() {
    static const std::vector<Introduction> list = {
        {8, {"stone", "ball_BLUE"}, "Stones never break: free the balls around them."},
        {12, {"centerball", "ball_RED"}, "A rounded level: free the centre ball as it turns."},
        {16, {"powerup_FIRE", "fx_fire"}, "The fire ball burns every ball it touches."},
        {17, {"powerup_GROW", "ball_GREEN"}, "The grow ball paints its neighbours one colour."},
        {18, {"powerup_WATER", "fx_water_wave"}, "The water ball washes a whole row away."},
        {19, {"powerup_TRIPLE", "ball_YELLOW"}, "The triple ball shoots three balls at once."},
        {20, {"powerup_ROCKET", "ball_ORANGE"}, "The rocket ball blasts a line through the field."},
        {21, {"powerup_ACID", "ball_VIOLET"}, "The acid ball eats into the balls around it."},
        {22, {"powerup_RAINBOW", "fx_rainbow_burst"}, "The rainbow ball matches any colour."},
        {23, {"shell_1", "ball_BLUE"}, "A shell opens when a group next to it pops."},
        {24, {"shell_2", "shell_1"}, "A double shell needs two pops to open."},
        {25, {"shell_1", "ball_RED"}, "This shell breaks whole with a group beside it."},
        {27, {"blackhole", "fx_blackhole_swirl"}, "The black hole swallows the balls shot at it."},
        {28, {"centerball", "stone"}, "Anchor balls hold the turning field together."},
    };
    return list;
}

void RegisterMapScene() {
    ark::Engine& engine = ark::Engine::Get();
    // The check makes repeated calls harmless. Only the function is handed over here; the map's
    // objects are made when the engine runs it.
    if (!engine.HasScene(kMapScene)) engine.RegisterScene(kMapScene, BuildMap);
}

}  // namespace scenes
