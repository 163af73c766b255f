/*
 * Builds one power-up lamp for each entry of kLamps. AddLamps walks the table and MakeLamp turns
 * an entry into a tree of sprites: a dark disc with a glow behind it, a picture on it and a charge
 * bar below. The entry's colour becomes a tint through LampTint, which the glow, picture, bar and
 * sparks share. The Lamp component then receives the parts it works on, and a ButtonMy passes
 * presses on to it.
 */
#include "scenes/lamp_scene.h"

#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "shooting/button_my.h"
#include "shooting/lamp.h"
#include "shooting/light_container_lamp.h"

#include <string>

namespace scenes {
namespace {

constexpr float kLampSize = 0.72f;

ark::Color LampTint(ItemColor color) {
    switch (color) {
        case ItemColor::RED:
            return ark::Color::FromRgba(0xff5a4aff);
        case ItemColor::GREEN:
            return ark::Color::FromRgba(0x5ad85aff);
        case ItemColor::BLUE:
            return ark::Color::FromRgba(0x4aa8ffff);
        case ItemColor::YELLOW:
            return ark::Color::FromRgba(0xffd84aff);
        default:
            return ark::Color::White();
    }
}

ark::SpriteRenderer* Sprite(ark::GameObject* object, const std::string& picture, ark::Vector2 size,
                            int order, ark::Color tint) {
    auto* sprite = object->AddComponent<ark::SpriteRenderer>();
    // A picture that is not registered is replaced by the plain circle, so the part still has a
    // shape to draw.
    sprite->SetSprite(ark::Textures::Has(picture) ? picture : ark::Textures::kCircle);
    sprite->SetSize(size);
    sprite->SetSortingLayerName("Default");
    sprite->SetSortingOrder(order);
    sprite->color = tint;
    return sprite;
}

ark::GameObject* MakeLightning(ark::GameObject* lamp, ark::Color tint) {
    ark::GameObject* effect = ark::GameObject::Create("Lightning", &lamp->transform());
    auto* sparks = effect->AddComponent<ark::ParticleSystem>();
    // The effect must not start with the scene; LightContainerLamp is handed the particle system
    // below.
    sparks->playOnAwake = false;
    sparks->duration = 0.35f;
    sparks->rateOverTime = 90;
    sparks->direction = 0;  // along the object's +x, which the lightning turns to the launcher
    sparks->spread = 12;
    sparks->startSpeed = {10.0f, 14.0f};
    sparks->startLifetime = {0.25f, 0.45f};  // fitted to the launcher's distance when shown
    sparks->startSize = {0.14f, 0.26f};
    sparks->endSizeScale = 0.6f;
    sparks->startColor = ark::Color{1, 1, 1, 1};
    // Still bright when they arrive, so the line visibly reaches the launcher.
    sparks->endColor = ark::Color{tint.r, tint.g, tint.b, 0.5f};
    sparks->SetSortingLayerName("Effects");
    effect->AddComponent<LightContainerLamp>()->ps = sparks;
    return effect;
}

void MakeLamp(const LampPlace& place) {
    const ark::Color tint = LampTint(place.color);
    // Adding 8 skips the prefix "ui_lamp_", so "ui_lamp_FIRE" names the object "Lamp_FIRE". Every
    // picture in kLamps must therefore be at least 8 characters long, or the pointer runs past the
    // string.
    ark::GameObject* object = ark::GameObject::Create(std::string("Lamp_") + (place.picture + 8));
    object->transform().SetPosition(place.position);

    // Sorting orders stack the lamp from back to front: glow 1, disc 2, picture and track 3, fill
    // 4. The glow is 1.35 times the disc's width, 0.972 against 0.72, so a rim of it shows all
    // round.
    ark::GameObject* glow = ark::GameObject::Create("Light", &object->transform());
    Sprite(glow, ark::Textures::kCircle, {kLampSize * 1.35f, kLampSize * 1.35f}, 1,
           ark::Color{tint.r, tint.g, tint.b, 0.55f});
    Sprite(object, ark::Textures::kCircle, {kLampSize, kLampSize}, 2,
           ark::Color::FromRgba(0x1c2648e8));
    ark::GameObject* picture = ark::GameObject::Create("Picture", &object->transform());
    Sprite(picture, place.picture, {kLampSize * 0.8f, kLampSize * 0.8f}, 3, tint);

    // The charge bar under the lamp: a dark track and the coloured bar that grows over it.
    ark::GameObject* track = ark::GameObject::Create("Track", &object->transform());
    track->transform().SetLocalPosition({0, -kLampSize / 2 - 0.04f, 0});
    Sprite(track, ark::Textures::kWhite, {Lamp::kBarWidth, Lamp::kBarHeight}, 3,
           ark::Color::FromRgba(0x0c1226ff));
    ark::GameObject* bar = ark::GameObject::Create("Fill", &track->transform());
    // The fill starts 0.001 wide, which looks empty; the Lamp gets this object as its fillRect.
    Sprite(bar, ark::Textures::kWhite, {0.001f, Lamp::kBarHeight}, 4, tint);

    auto* lamp = object->AddComponent<Lamp>();
    lamp->fillRect = bar;
    lamp->colorLamp = place.color;
    lamp->powerup = place.powerup;
    lamp->light = glow;
    lamp->lightningEffect = MakeLightning(object, tint);

    auto* press = object->AddComponent<ButtonMy>();
    press->radius = kLampSize / 2;
    // The callback keeps a handle, not the raw pointer, so a press after the lamp is gone does
    // nothing.
    ark::Handle<Lamp> handle = lamp;
    press->onPress = [handle] {
        if (Lamp* target = handle.get()) target->OnClick();
    };
}

}  // namespace

void AddLamps() {
    for (const LampPlace& place : kLamps) MakeLamp(place);
}

}  // namespace scenes
