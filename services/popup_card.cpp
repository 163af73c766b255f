/*
 * Builds simple popups out of UI objects in plain colours. Build makes the backdrop and the card
 * in it; Label and Button then add children to that card, placed by the offset of their centre
 * from the card's centre. Nothing is kept here between calls, and hiding the backdrop hides the
 * whole popup, since everything hangs below it.
 */
#include "services/popup_card.h"

#include "platform/ui.h"

namespace popup_card {
namespace {

constexpr ark::Color kBackdrop{0, 0, 0, 0.55f};
constexpr ark::Color kCard{0.96f, 0.95f, 0.9f, 1};
constexpr ark::Color kInk{0.14f, 0.2f, 0.42f, 1};
constexpr ark::Color kButton{0.25f, 0.62f, 0.3f, 1};
constexpr ark::Color kButtonInk{1, 1, 1, 1};

ark::GameObject* Centred(ark::GameObject* parent, const std::string& name, ark::Vector2 position,
                         ark::Vector2 size) {
    ark::GameObject* object = ark::GameObject::Create(name, &parent->transform());
    auto* rect = object->AddComponent<ark::RectTransform>();
    // With both anchors on the parent's middle, the size delta is the actual size and the position
    // is an offset between centres.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

ark::Text* Text(ark::GameObject* object, const std::string& text, float size, ark::Color color) {
    auto* label = object->AddComponent<ark::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = true;
    label->wrap = true;
    // Text lets the pointer through, so a click on a caption reaches the button image behind it.
    label->raycastTarget = false;
    return label;
}

}  // namespace

Popup Build(ark::GameObject* root, ark::Vector2 size) {
    // Both checks let a root that already has these components be used without doubling them.
    if (!root->GetComponent<ark::RectTransform>()) root->AddComponent<ark::RectTransform>();
    if (!root->GetComponent<ark::Canvas>()) root->AddComponent<ark::Canvas>();
    ark::GameObject* backdrop = ark::GameObject::Create("Backdrop", &root->transform());
    backdrop->AddComponent<ark::RectTransform>()->StretchToParent();
    auto* dim = backdrop->AddComponent<ark::UiImage>();
    dim->color = kBackdrop;
    dim->raycastTarget = true;  // the game under the card takes no clicks meanwhile
    ark::GameObject* card = Centred(backdrop, "Card", {0, 0}, size);
    auto* face = card->AddComponent<ark::UiImage>();
    face->color = kCard;
    face->raycastTarget = true;
    return {backdrop, card};
}

ark::GameObject* Label(ark::GameObject* card, const std::string& name, const std::string& text,
                       ark::Vector2 position, ark::Vector2 size, float fontSize) {
    ark::GameObject* object = Centred(card, name, position, size);
    Text(object, text, fontSize, kInk);
    return object;
}

ark::GameObject* Button(ark::GameObject* card, const std::string& name, const std::string& caption,
                        ark::Vector2 position, ark::Vector2 size) {
    ark::GameObject* object = Centred(card, name, position, size);
    auto* image = object->AddComponent<ark::UiImage>();
    image->color = kButton;
    image->raycastTarget = true;
    object->AddComponent<ark::Button>();
    ark::GameObject* text = ark::GameObject::Create("Text", &object->transform());
    text->AddComponent<ark::RectTransform>()->StretchToParent();
    // The caption scales with the button's height: 60 units high gives a font size of 27.
    Text(text, caption, size.y * 0.45f, kButtonInk);
    return object;
}

}  // namespace popup_card
