/*
 * Puts a notice strip across the top of the screen when the preference store is not saving. The
 * root object carries the canvas, a child strip the coloured back, and a label inside the strip
 * the caption with the store's reason. The root goes back to the caller and outlives scene
 * changes.
 */
#include "scenes/save_notice.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"
#include "platform/ui.h"

#include <string>

namespace scenes {
namespace {

// Above every other canvas of the game, in units of the 1080 x 1920 reference screen.
constexpr int kSortingOrder = 1000;
constexpr float kStripHeight = 130;
constexpr float kFontSize = 38;
constexpr ark::Color kStripColor{0.55f, 0.08f, 0.1f, 0.92f};
constexpr ark::Color kTextColor{1, 1, 1, 1};
constexpr const char* kCaption = "Progress will not be saved this session: ";

}  // namespace

ark::GameObject* ShowSaveNoticeIfNeeded() {
    // The look-up by name keeps repeated calls from stacking a second notice.
    if (ark::PlayerPrefs::Saving() || ark::GameObject::Find(kSaveNoticeName)) return nullptr;
    ark::GameObject* root = ark::GameObject::Create(kSaveNoticeName);
    root->AddComponent<ark::Canvas>()->SetSortingOrder(kSortingOrder);
    ark::DontDestroyOnLoad(root);

    ark::GameObject* strip = ark::GameObject::Create("Strip", &root->transform());
    auto* rect = strip->AddComponent<ark::RectTransform>();
    // Both anchors lie on the top edge, one at each side, so a width delta of 0 means full width;
    // the pivot at the top makes the strip hang downwards.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, kStripHeight});
    rect->SetAnchoredPosition({0, 0});
    auto* back = strip->AddComponent<ark::UiImage>();
    back->color = kStripColor;
    back->raycastTarget = false;

    ark::GameObject* label = ark::GameObject::Create("Text", &strip->transform());
    label->AddComponent<ark::RectTransform>()->StretchToParent();
    auto* text = label->AddComponent<ark::Text>();
    text->text = kCaption + ark::PlayerPrefs::Problem();
    text->fontSize = kFontSize;
    text->color = kTextColor;
    text->bold = true;
    text->wrap = true;
    text->bestFit = true;
    text->raycastTarget = false;
    return root;
}

}  // namespace scenes
