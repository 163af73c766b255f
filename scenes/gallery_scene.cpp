#include "scenes/gallery_scene.h"

#include "platform/camera.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/line_renderer.h"
#include "platform/painter.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/art/art_library.h"
#include "scenes/asset_registry.h"
#include "scenes/background.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {
namespace {

using namespace ark;

// The page is laid out in design units: a 1080 x 1920 portrait page, x to the right and y down
// from its top left corner. The camera shows 19.2 world units of height and the canvas is 1920
// units high, both matched to the screen's height, so one world unit is 100 design units and a
// ball 100 units across is drawn at exactly the pixel size the art library painted it at.
constexpr float kPageWidth = 1080;
constexpr float kPageHeight = 1920;
constexpr float kUnitsPerWorld = 100;
constexpr float kBall = 100;

Vector3 ToWorld(Vector2 page) {
    return {(page.x - kPageWidth / 2) / kUnitsPerWorld, (kPageHeight / 2 - page.y) / kUnitsPerWorld,
            0};
}
Vector2 WorldSize(Vector2 size) {
    return {size.x / kUnitsPerWorld, size.y / kUnitsPerWorld};
}
/// A page point as an offset from the canvas centre (y up), where canvas children are placed.
Vector2 ToCanvas(Vector2 page) {
    return {page.x - kPageWidth / 2, kPageHeight / 2 - page.y};
}
/// Screen pixels per design unit.
float PixelsPerUnit() {
    return float(std::max(1, Screen::height())) / kPageHeight;
}

// The palette of the page's own lettering.
constexpr Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr Color kInk{0.07f, 0.11f, 0.27f, 1};
constexpr Color kCaption{0.86f, 0.91f, 1.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// ---- motion ---------------------------------------------------------------------------------

/// Turns its object at a steady rate: the swirl, the black hole, the leaf.
class GallerySpin final : public Component {
  public:
    float degreesPerSecond = -45;
    void Update() override { transform().Rotate(degreesPerSecond * Time::deltaTime()); }
};

/// Breathes its object's scale around the size it was built with: the target star, the flame.
class GalleryPulse final : public Component {
  public:
    float amount = 0.08f;
    float period = 1.6f;
    void Start() override { base_ = transform().localScale(); }
    void Update() override {
        elapsed_ += Time::deltaTime();
        const float k = 1 + amount * std::sin(2 * kPi * elapsed_ / period);
        transform().SetLocalScale({base_.x * k, base_.y * k, base_.z});
    }

  private:
    Vector3 base_{1, 1, 1};
    float elapsed_ = 0;
};

/// Floats its object up and down around where it was built: the score pop-up, the wave.
class GalleryBob final : public Component {
  public:
    /// In the units of the object's local position (world units, or canvas units for UI).
    float height = 6;
    float period = 2.0f;
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        elapsed_ += Time::deltaTime();
        const float dy = height * std::sin(2 * kPi * elapsed_ / period);
        transform().SetLocalPosition({base_.x, base_.y + dy, base_.z});
    }

  private:
    Vector3 base_;
    float elapsed_ = 0;
};

/// Ends a headless run after ten seconds, so `--scene gallery --headless` terminates.
class GalleryTimer final : public Component {
  public:
    void Update() override {
        if (Display::IsHeadless() && Time::time() >= 10.0f) Engine::Get().Quit();
    }
};

// ---- pictures of the page's own ---------------------------------------------------------------

/// A rounded glass card, painted at its on-screen pixel size so the corners stay crisp at every
/// resolution (the sprite renderer stretches pictures as a whole, with no fixed corners).
std::string CardTexture(const std::string& name, Vector2 size, Color top, Color bottom,
                        float radius, Color border) {
    const float ppu = PixelsPerUnit();
    const int w = std::max(8, int(std::lround(size.x * ppu)));
    const int h = std::max(8, int(std::lround(size.y * ppu)));
    Image image(w, h);
    Painter p(image);
    const Rect box{0, 0, float(w), float(h)};
    const float r = radius * ppu;
    p.FillRoundedRect(box, r, Paint::Linear({0, 0}, {0, float(h)}, {{0, top}, {1, bottom}}));
    // A faint sheen over the upper part, as light catching the glass.
    const float sheen = std::min(float(h) * 0.45f, 160 * ppu);
    p.FillRoundedRect({2 * ppu, 2 * ppu, w - 4 * ppu, sheen}, std::max(1.0f, r - 2 * ppu),
                      Paint::Linear({0, 0}, {0, sheen},
                                    {{0, WithAlpha(kWhite, 0.10f)}, {1, WithAlpha(kWhite, 0)}}));
    p.StrokeRoundedRect(box, r, std::max(1.0f, 2.5f * ppu), border);
    Textures::Register(name, std::move(image));
    return name;
}

/// The game's aim dot with a dot's width of clear space around it, so a tiled line shows
/// separate round dots instead of one stretched dash.
std::string SpacedAimDot() {
    const std::string name = "gallery/aim_dot_spaced";
    const Image* dot = Textures::Find("ui_aim_dot");
    if (!dot) return Textures::kCircle;
    Image spaced(dot->width * 2, dot->height);
    Painter(spaced).DrawImage(*dot, dot->width / 2, 0);
    Textures::Register(name, std::move(spaced));
    return name;
}

// ---- building blocks ------------------------------------------------------------------------

SpriteRenderer* Sprite(const std::string& name, const std::string& art, Vector2 at, Vector2 size,
                       const char* layer, int order = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(ToWorld(at));
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetSprite(art);
    sprite->SetSize(WorldSize(size));
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
    return sprite;
}

/// A UI element centred `centre` away from its parent's centre (canvas units, y up).
GameObject* Element(Transform* parent, const std::string& name, Vector2 centre, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, centre, size);
    return o;
}

UiImage* Picture(Transform* parent, const std::string& name, const std::string& art, Vector2 centre,
                 Vector2 size, Color tint = kWhite) {
    auto* image = Element(parent, name, centre, size)->AddComponent<UiImage>();
    image->sprite = art;
    image->color = tint;
    image->raycastTarget = false;
    return image;
}

struct TextStyle {
    float size = 22;
    Color color = kCaption;
    bool bold = false;
    float outline = 0;  ///< Thickness in canvas units; 0 for none.
    Color outlineColor = kInk;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

Text* Label(Transform* parent, const std::string& name, const std::string& words, Vector2 centre,
            Vector2 size, const TextStyle& style) {
    auto* text = Element(parent, name, centre, size)->AddComponent<Text>();
    text->text = words;
    text->fontSize = style.size;
    text->color = style.color;
    text->bold = style.bold;
    text->alignment = style.alignment;
    text->outline = style.outline > 0;
    text->outlineThickness = style.outline;
    text->outlineColor = style.outlineColor;
    text->raycastTarget = false;
    return text;
}

// ---- the page -------------------------------------------------------------------------------

class GalleryPage {
  public:
    explicit GalleryPage(Transform* canvas) : canvas_(canvas) {}

    void Build() {
        Header();
        Balls(120);
        Effects(800);
        Interface(1194);
    }

  private:
    // Section frames --------------------------------------------------------------------------

    /// A card spanning the page's width between two heights, with its title and a note.
    void Card(const std::string& title, const std::string& note, float top, float bottom) {
        const Vector2 size{kPageWidth - 60, bottom - top};
        const std::string art =
            CardTexture("gallery/card_" + title, size, {0.13f, 0.20f, 0.45f, 0.80f},
                        {0.07f, 0.11f, 0.29f, 0.86f}, 34, {0.75f, 0.85f, 1.0f, 0.55f});
        Sprite("Card " + title, art, {kPageWidth / 2, (top + bottom) / 2}, size, "Background", 1);

        const float y = top + 34;
        Label(canvas_, "Section " + title, title, ToCanvas({330, y}), {540, 50},
              {.size = 34,
               .color = kGold,
               .bold = true,
               .outline = 3,
               .alignment = TextAnchor::MiddleLeft});
        Label(canvas_, "Note " + title, note, ToCanvas({750, y + 2}), {540, 40},
              {.size = 21,
               .color = WithAlpha(kCaption, 0.75f),
               .alignment = TextAnchor::MiddleRight});
        Picture(canvas_, "Rule " + title, "", ToCanvas({kPageWidth / 2, y + 28}), {960, 2},
                WithAlpha(kWhite, 0.16f));
    }

    void Caption(const std::string& words, Vector2 at) {
        Label(canvas_, "Caption " + words, words, ToCanvas(at), {200, 30},
              {.size = 19, .color = kCaption, .outline = 2});
    }

    void Header() {
        Label(canvas_, "Title", "BUBBLE ARK", ToCanvas({kPageWidth / 2, 50}), {1000, 100},
              {.size = 78, .color = kGold, .bold = true, .outline = 6});
        Label(canvas_, "Subtitle", "GALLERY  \u2022  balls, effects and widgets",
              ToCanvas({kPageWidth / 2, 100}), {1000, 40},
              {.size = 26, .color = kWhite, .bold = true, .outline = 3});
    }

    // Balls -----------------------------------------------------------------------------------

    void Balls(float top) {
        const float row1 = top + 110, pitch = 104;
        const float specials = row1 + 2 * pitch + 116, powerups = specials + 150;
        Card("BALLS", "colours \u2022 colour-blind symbols \u2022 pets", top, powerups + 86);

        for (int i = 0; i < 6; ++i) {
            const std::string colour = ark_art::kColorNames[i];
            const float x = 190 + 140.0f * i;
            Sprite("Ball " + colour, "ball_" + colour, {x, row1}, {kBall, kBall}, "Balls");
            Sprite("Symbol ball " + colour, "ball_" + colour, {x, row1 + pitch}, {kBall, kBall},
                   "Balls");
            Sprite("Symbol " + colour, "symbol_" + colour, {x, row1 + pitch}, {kBall, kBall},
                   "Balls", 1);
            Sprite("Pet " + colour, "pet_" + colour, {x, row1 + 2 * pitch}, {kBall, kBall},
                   "Balls");
        }

        // Shells sit over an ordinary ball, as they do in the grid.
        Sprite("Shell 1 ball", "ball_BLUE", {170, specials}, {kBall, kBall}, "Balls");
        Sprite("Shell 1", "shell_1", {170, specials}, {kBall, kBall}, "Balls", 1);
        Sprite("Shell 2 ball", "ball_RED", {340, specials}, {kBall, kBall}, "Balls");
        Sprite("Shell 2", "shell_2", {340, specials}, {kBall, kBall}, "Balls", 1);
        Sprite("Stone", "stone", {510, specials}, {kBall, kBall}, "Balls");
        Sprite("Centre ball", "centerball", {700, specials}, {150, 150}, "Balls");
        Sprite("Black hole", "blackhole", {890, specials}, {kBall, kBall}, "Balls")
            ->gameObject()
            .AddComponent<GallerySpin>()
            ->degreesPerSecond = -30;
        const float specialCaption = specials + 84;
        Caption("SHELL 1", {170, specialCaption});
        Caption("SHELL 2", {340, specialCaption});
        Caption("STONE", {510, specialCaption});
        Caption("CENTRE BALL", {700, specialCaption});
        Caption("BLACK HOLE", {890, specialCaption});

        const char* kinds[7] = {"FIRE", "GROW", "WATER", "TRIPLE", "ROCKET", "ACID", "RAINBOW"};
        for (int i = 0; i < 7; ++i) {
            const float x = 150 + 130.0f * i;
            Sprite(std::string("Power-up ") + kinds[i], std::string("powerup_") + kinds[i],
                   {x, powerups}, {kBall, kBall}, "Balls");
            Caption(kinds[i], {x, powerups + 62});
        }
    }

    // Effects ---------------------------------------------------------------------------------

    void Effects(float top) {
        const float row1 = top + 140, row2 = row1 + 158;
        Card("EFFECTS", "pictures \u2022 a running particle system", top, row2 + 86);

        Sprite("Burst", "fx_burst", {140, row1}, {140, 140}, "Effects")->color = {1, 0.92f, 0.55f,
                                                                                  1};
        Sprite("Rainbow burst", "fx_rainbow_burst", {320, row1}, {140, 140}, "Effects");
        Sprite("Swirl", "fx_blackhole_swirl", {500, row1}, {140, 140}, "Effects")
            ->gameObject()
            .AddComponent<GallerySpin>()
            ->degreesPerSecond = -70;
        auto* fire = Sprite("Fire", "fx_fire", {670, row1 - 8}, {90, 126}, "Effects");
        auto* flicker = fire->gameObject().AddComponent<GalleryPulse>();
        flicker->amount = 0.05f;
        flicker->period = 0.5f;
        Sprite("Water wave", "fx_water_wave", {870, row1}, {200, 100}, "Effects");
        const float caption1 = row1 + 82;
        Caption("BURST", {140, caption1});
        Caption("RAINBOW BURST", {320, caption1});
        Caption("SWIRL", {500, caption1});
        Caption("FIRE", {670, caption1});
        Caption("WATER WAVE", {870, caption1});

        Sprite("Leaf", "fx_leaf", {170, row2}, {70, 70}, "Effects")
            ->gameObject()
            .AddComponent<GallerySpin>()
            ->degreesPerSecond = 25;

        // Sparks: a looping emitter, so the screenshot catches them in flight.
        GameObject* sparkObject = GameObject::Create("Sparks");
        sparkObject->transform().SetPosition(ToWorld({400, row2 + 10}));
        auto* sparks = sparkObject->AddComponent<ParticleSystem>();
        sparks->looping = true;
        sparks->rateOverTime = 80;
        sparks->startLifetime = {0.5f, 0.9f};
        sparks->startSpeed = {0.3f, 0.8f};
        sparks->startSize = {0.16f, 0.36f};
        sparks->endSizeScale = 0.35f;
        sparks->startColor = {1, 0.95f, 0.6f, 1};
        sparks->endColor = {1, 0.45f, 0.15f, 0};
        sparks->emitRadius = 0.12f;
        sparks->SetSprite("fx_spark");
        sparks->SetSortingLayerName("Effects");

        auto* star = Sprite("Target star", "fx_star", {630, row2}, {100, 100}, "Effects");
        star->gameObject().AddComponent<GalleryPulse>()->amount = 0.1f;

        Text* pop = Label(canvas_, "Score pop-up", "+30", ToCanvas({860, row2}), {200, 90},
                          {.size = 62, .color = kGold, .bold = true, .outline = 5});
        pop->gameObject().AddComponent<GalleryBob>()->height = 5;

        const float caption2 = row2 + 62;
        Caption("LEAF", {170, caption2});
        Caption("SPARKS", {400, caption2});
        Caption("TARGET STAR", {630, caption2});
        Caption("SCORE POP-UP", {860, caption2});
    }

    // Interface -------------------------------------------------------------------------------

    void Interface(float top) {
        Card("INTERFACE", "panel \u2022 buttons \u2022 icons \u2022 map \u2022 aim", top,
             kPageHeight - 14);
        const float ppu = PixelsPerUnit();
        const float body = top + 66;

        // A panel with its title and the round's stars.
        UiImage* panel =
            Picture(canvas_, "Panel", "ui_panel", ToCanvas({290, body + 105}), {480, 210});
        panel->type = UiImage::Type::Sliced;
        const int ballPixels = ark_art::BallPixelSize(Screen::width());
        panel->SetBorder(float(ark_art::PanelCornerInset(ballPixels)));
        panel->borderScale = 1 / ppu;
        Transform* panelT = &panel->transform();
        Label(panelT, "Panel title", "LEVEL 12", {0, 62}, {440, 60},
              {.size = 42,
               .color = kWhite,
               .bold = true,
               .outline = 4,
               .outlineColor = {0.13f, 0.25f, 0.56f, 1}});
        Picture(panelT, "Panel star 1", "ui_star_full", {-96, -8}, {84, 84});
        Picture(panelT, "Panel star 2", "ui_star_full", {0, 4}, {92, 92});
        Picture(panelT, "Panel star 3", "ui_star_empty", {96, -8}, {84, 84});
        Label(panelT, "Panel score", "SCORE  12 480", {0, -72}, {440, 36},
              {.size = 24, .color = {0.16f, 0.25f, 0.52f, 1}, .bold = true});

        // The two looks of a button.
        const float buttons = body + 262;
        MakeButton("Button normal", "ui_button", {170, buttons}, false);
        MakeButton("Button pressed", "ui_button_pressed", {410, buttons}, true);
        const float caption = body + 342;
        Caption("NORMAL", {170, caption});
        Caption("PRESSED", {410, caption});

        LevelMap({685, body + 160}, {270, 320});
        Caption("CHAPTER MAP", {685, caption});
        AimLine(body, body + 320);
        Caption("AIM LINE", {925, caption});

        // Icons and the power-up lamps filling up.
        const float icons = body + 420;
        const char* iconNames[4] = {"lock", "heart", "coin", "gem"};
        const char* iconCaptions[4] = {"LOCK", "HEART", "COIN", "GEM"};
        for (int i = 0; i < 4; ++i) {
            const float x = 110 + 120.0f * i;
            Picture(canvas_, std::string("Icon ") + iconNames[i], std::string("ui_") + iconNames[i],
                    ToCanvas({x, icons}), {80, 80});
            Caption(iconCaptions[i], {x, icons + 58});
        }
        const char* lamps[4] = {"FIRE", "GROW", "WATER", "TRIPLE"};
        const float fills[4] = {1.0f, 0.75f, 0.5f, 0.25f};
        for (int i = 0; i < 4; ++i) {
            const float x = 610 + 120.0f * i;
            const std::string art = std::string("ui_lamp_") + lamps[i];
            // The unlit lamp shows through where the fill has not reached yet.
            Picture(canvas_, std::string("Lamp base ") + lamps[i], art, ToCanvas({x, icons}),
                    {88, 88}, {0.35f, 0.38f, 0.48f, 0.9f});
            UiImage* fill = Picture(canvas_, std::string("Lamp ") + lamps[i], art,
                                    ToCanvas({x, icons}), {88, 88});
            fill->type = UiImage::Type::Filled;
            fill->fillMethod = UiImage::FillMethod::Radial360;
            fill->fillOrigin = UiImage::RadialTop;
            fill->fillAmount = fills[i];
            Caption(std::to_string(int(std::lround(fills[i] * 100))) + "%", {x, icons + 58});
        }

        // Boosters, a slider and a group faded to half.
        const float lastRow = icons + 125;
        const char* boosters[4] = {"line", "colorball", "ice", "rocket"};
        for (int i = 0; i < 4; ++i) {
            const float x = 110 + 120.0f * i;
            Picture(canvas_, std::string("Booster ") + boosters[i],
                    std::string("ui_boost_") + boosters[i], ToCanvas({x, lastRow}), {84, 84});
        }
        Caption("BOOSTERS", {290, lastRow + 60});
        MakeSlider({705, lastRow - 6}, {290, 40}, 0.65f);
        Caption("SLIDER", {705, lastRow + 60});
        FadeGroup({945, lastRow - 4});
        Caption("HALF ALPHA", {945, lastRow + 60});
    }

    void MakeButton(const std::string& name, const std::string& art, Vector2 at, bool pressed) {
        GameObject* o = Element(canvas_, name, ToCanvas(at), {216, 90});
        auto* image = o->AddComponent<UiImage>();
        image->sprite = art;
        auto* button = o->AddComponent<Button>();
        // The pressed one keeps its look: it stands for the held state, not a live button.
        if (pressed) button->transition = Selectable::Transition::None;
        Label(&o->transform(), name + " label", "PLAY", {0, pressed ? 0.0f : 4.0f}, {200, 70},
              {.size = 36,
               .color = pressed ? Color{0.9f, 0.96f, 0.88f, 1} : kWhite,
               .bold = true,
               .outline = 3,
               .outlineColor = {0.05f, 0.30f, 0.10f, 1}});
    }

    void MakeSlider(Vector2 at, Vector2 size, float value) {
        GameObject* o = Element(canvas_, "Slider", ToCanvas(at), size);
        auto* track = o->AddComponent<UiImage>();
        track->sprite = "ui_button";
        track->color = {0.32f, 0.36f, 0.52f, 1};
        track->type = UiImage::Type::Sliced;
        const float pill = Textures::Size("ui_button").y;
        track->SetBorder(pill / 2);
        // The pill's round ends are half its height, drawn at the slider's height.
        track->borderScale = size.y / std::max(1.0f, pill);

        GameObject* fillArea = Element(&o->transform(), "Fill Area", {0, 0}, size);
        GameObject* fill = Element(&fillArea->transform(), "Fill", {0, 0}, {0, 0});
        auto* fillImage = fill->AddComponent<UiImage>();
        fillImage->sprite = "ui_button";
        fillImage->type = UiImage::Type::Sliced;
        fillImage->SetBorder(pill / 2);
        fillImage->borderScale = track->borderScale;
        fillImage->raycastTarget = false;
        auto* fillRect = fill->GetComponent<RectTransform>();
        fillRect->SetAnchors({0, 0}, {value, 1});
        fillRect->SetSizeDelta({0, 0});

        GameObject* handleArea =
            Element(&o->transform(), "Handle Area", {0, 0}, {size.x - size.y, size.y});
        GameObject* handle = Element(&handleArea->transform(), "Handle", {0, 0}, {0, 0});
        auto* knob = handle->AddComponent<UiImage>();
        knob->sprite = "ui_level_button";
        auto* handleRect = handle->GetComponent<RectTransform>();
        handleRect->SetAnchors({value, 0.5f}, {value, 0.5f});
        handleRect->SetSizeDelta({62, 62});

        auto* slider = o->AddComponent<Slider>();
        slider->fillRect = fillRect;
        slider->handleRect = handleRect;
        slider->targetGraphic = knob;
        slider->SetValueWithoutNotify(value);
    }

    void FadeGroup(Vector2 at) {
        GameObject* group = Element(canvas_, "Fade group", ToCanvas(at), {170, 84});
        group->AddComponent<CanvasGroup>()->alpha = 0.5f;
        Transform* g = &group->transform();
        Picture(g, "Fade heart", "ui_heart", {-46, 0}, {70, 70});
        Label(g, "Fade count", "x5", {34, 0}, {90, 60},
              {.size = 40, .color = kWhite, .bold = true, .outline = 3});
    }

    /// A stretch of the chapter map: the chapter's backdrop, a dotted path and level buttons.
    void LevelMap(Vector2 centre, Vector2 size) {
        const std::string frame =
            CardTexture("gallery/map_frame", {size.x + 12, size.y + 12}, {1, 1, 1, 0.9f},
                        {0.85f, 0.9f, 1, 0.9f}, 14, {1, 1, 1, 1});
        Sprite("Map frame", frame, centre, {size.x + 12, size.y + 12}, "Background", 2);

        GameObject* map = Element(canvas_, "Level map", ToCanvas(centre), size);
        map->AddComponent<UiRectMask>();
        Transform* m = &map->transform();
        // The backdrop keeps its proportions; the mask crops what is beyond the map.
        Picture(m, "Map backdrop", "bg_3", {0, 0}, {size.x, size.x * 640.0f / 360.0f});

        const Vector2 levels[5] = {{-62, -104}, {58, -50}, {-44, 8}, {56, 64}, {-40, 118}};
        for (int i = 0; i + 1 < 5; ++i) {
            // A gentle bow between the buttons, so the path winds like a trail.
            const Vector2 a = levels[i], b = levels[i + 1];
            const Vector2 bow{(b.y - a.y) * 0.18f, (a.x - b.x) * 0.18f};
            for (int k = 1; k <= 3; ++k) {
                const float t = 0.1f + 0.2f * k;
                const float lift = 4 * t * (1 - t);
                const Vector2 p{a.x + (b.x - a.x) * t + bow.x * lift,
                                a.y + (b.y - a.y) * t + bow.y * lift};
                Picture(m, "Path dot", "ui_map_path_dot", p, {16, 16});
            }
        }
        for (int i = 0; i < 5; ++i) {
            const bool locked = i >= 3;
            UiImage* button =
                Picture(m, "Level " + std::to_string(i + 1),
                        locked ? "ui_level_button_locked" : "ui_level_button", levels[i], {72, 72});
            if (locked) continue;
            Label(&button->transform(), "Level number", std::to_string(i + 1), {0, 2}, {72, 60},
                  {.size = 32, .color = kWhite, .bold = true, .outline = 3});
            for (int s = 0; s < 3; ++s) {
                const bool earned = s < 3 - i;
                Picture(&button->transform(), "Level star",
                        earned ? "ui_star_full" : "ui_star_empty", {-22.0f + 22 * s, -38},
                        {24, 24});
            }
        }
    }

    /// The launcher's dotted aim, bouncing once off the wall on its way to a ball.
    void AimLine(float top, float bottom) {
        const Vector2 launcher{890, bottom - 42};
        const Vector2 target{890, top + 40};
        const float wall = 1012;
        // The bounce point where the two straight legs meet at the wall, mirrored.
        const float towardWall = wall - launcher.x, back = wall - target.x;
        const float bounceY =
            launcher.y + (target.y - launcher.y) * towardWall / (towardWall + back);
        Sprite("Launcher ball", "ball_YELLOW", launcher, {90, 90}, "Balls");
        Sprite("Aim target", "ball_BLUE", target, {80, 80}, "Balls");
        Sprite("Wall", Textures::kWhite, {wall + 8, (top + bottom) / 2}, {6, bottom - top}, "Balls")
            ->color = {1, 1, 1, 0.35f};

        // Each leg is a whole number of dot spacings long, so the bounce falls in a gap
        // between two dots rather than folding a dot over the corner.
        const float width = 14;
        const float spacing = 2 * width;
        const Vector2 bounce{wall - 6, bounceY};
        const auto leg = [spacing, bounce](Vector2 ball, float clearance) {
            const float length = Vector2::Distance(ball, bounce);
            const float dots = std::floor((length - clearance) / spacing);
            return bounce + (ball - bounce) * (dots * spacing / length);
        };
        auto* line = GameObject::Create("Aim line")->AddComponent<LineRenderer>();
        line->SetPositions({ToWorld(leg(launcher, 52)), ToWorld(bounce), ToWorld(leg(target, 46))});
        line->startWidth = line->endWidth = width / kUnitsPerWorld;
        line->startColor = {1, 1, 1, 1};
        line->endColor = {1, 1, 1, 0.6f};
        line->SetTexture(SpacedAimDot());
        line->textureMode = LineTextureMode::Tile;
        line->SetTextureScale({kUnitsPerWorld / spacing, 1});
        line->SetSortingLayerName("Effects");
    }

    Transform* canvas_;
};

void BuildGallery() {
    RegisterArtAndSound();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<Camera>();
    cam->SetOrthographicSize(kPageHeight / kUnitsPerWorld / 2);
    cam->backgroundColor = {0.10f, 0.14f, 0.30f, 1};
    camera->AddComponent<GalleryTimer>();

    // The first chapter's backdrop behind the whole page.
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* sky = backdrop->AddComponent<SpriteRenderer>();
    sky->SetSprite("bg_1");
    sky->SetSortingLayerName("Background");
    backdrop->AddComponent<Background>()->pictures = {"bg_1", "bg_2", "bg_3"};

    GameObject* canvasObject = GameObject::Create("Gallery Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({kPageWidth, kPageHeight});
    // Matched to the height like the camera, so world and canvas keep one scale.
    canvas->SetMatchWidthOrHeight(1);

    GalleryPage(&canvasObject->transform()).Build();
}

}  // namespace

void RegisterGalleryScene() {
    Engine::Get().RegisterScene("gallery", BuildGallery);
}

}  // namespace scenes
