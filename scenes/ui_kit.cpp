/*
 * Builds small pieces of interface by creating a child object under a given parent and hanging
 * components on it. Element, Centred and FullScreen make the object with its rectangle; Label,
 * Picture and Panel add a visible component to an object the caller already has, and MakeButton
 * joins both steps. The parent or object handed in is used without a check, so it must not be
 * null.
 */
#include "scenes/ui_kit.h"

#include "platform/game_object.h"
#include "platform/ui.h"
#include "scenes/art/art_library.h"

namespace scenes::ui {

ark::GameObject* Element(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size) {
    ark::GameObject* object = ark::GameObject::Create(name, &parent->transform());
    object->AddComponent<ark::RectTransform>()->Place(anchor, position, size);
    return object;
}

/// An element centred on `anchor` of its parent, `position` away from it.
ark::GameObject* Centred(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size) {
    ark::GameObject* object = ark::GameObject::Create(name, &parent->transform());
    auto* rect = object->AddComponent<ark::RectTransform>();
    // Both anchors on one point and a middle pivot make `position` the offset of the element's
    // centre.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

ark::GameObject* FullScreen(ark::GameObject* parent, const std::string& name) {
    ark::GameObject* object = ark::GameObject::Create(name, &parent->transform());
    object->AddComponent<ark::RectTransform>()->StretchToParent();
    return object;
}

ark::Text* Label(ark::GameObject* object, const std::string& text, float size,
                 ark::TextAnchor alignment, ark::Color color) {
    auto* label = object->AddComponent<ark::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    label->color = color;
    label->bold = true;
    label->outlineColor = ark::Color{0.05f, 0.07f, 0.15f, 0.9f};
    // The rim is switched on only for a colour equal to kButtonText, so a label in kTextColor or
    // kCaptionColor stays plain.
    label->outline = color == kButtonText;
    label->raycastTarget = false;
    return label;
}

ark::UiImage* Picture(ark::GameObject* object, const std::string& sprite, bool catchesPointer,
                      ark::Color tint) {
    auto* image = object->AddComponent<ark::UiImage>();
    image->sprite = sprite;
    image->color = tint;
    image->raycastTarget = catchesPointer;
    // A box without a sprite has no shape to keep, and the nine-slice panel has to stretch, so
    // neither keeps an aspect.
    image->preserveAspect = !sprite.empty() && sprite != "ui_panel";
    return image;
}

ark::UiImage* Panel(ark::GameObject* object) {
    ark::UiImage* image = Picture(object, "ui_panel", false);
    image->type = ark::UiImage::Type::Sliced;
    image->SetBorder(static_cast<float>(ark_art::PanelCornerInset(ark_art::BallPixelSize(1080))));
    return image;
}

ark::GameObject* MakeButton(ark::GameObject* parent, const char* name, const char* caption,
                            ark::Vector2 position, ark::Vector2 size) {
    ark::GameObject* button = Centred(parent, name, {0.5f, 0.5f}, position, size);
    Picture(button, "ui_button", true);
    auto* control = button->AddComponent<ark::Button>();
    control->transition = ark::Selectable::Transition::SpriteSwap;
    control->pressedSprite = "ui_button_pressed";
    // The caption sits on its own child and catches no pointer, so a press on the letters is left
    // to the button's picture.
    Label(FullScreen(button, "Text"), caption, 60, ark::TextAnchor::MiddleCenter, kButtonText);
    return button;
}

}  // namespace scenes::ui
