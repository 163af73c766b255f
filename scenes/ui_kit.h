#pragma once
// The pieces the game's screens are built from: elements placed on a canvas, labels, pictures,
// panels and buttons, in canvas units of the 1080 x 1920 reference screen.
#include "platform/math.h"
#include "platform/ui_text.h"

#include <string>

namespace ark {
class GameObject;
class UiImage;
}  // namespace ark

namespace scenes::ui {

/// Dark ink on the light panels.
inline constexpr ark::Color kTextColor{0.14f, 0.2f, 0.42f, 1};
inline constexpr ark::Color kCaptionColor{0.35f, 0.42f, 0.6f, 1};
/// Button captions sit on green.
inline constexpr ark::Color kButtonText{1, 1, 1, 1};
inline constexpr ark::Color kDim{0, 0, 0, 0.5f};

/// An element placed by `anchor` of its parent, `position` away from it.
ark::GameObject* Element(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size);
/// An element centred on `anchor` of its parent, `position` away from it.
ark::GameObject* Centred(ark::GameObject* parent, const std::string& name, ark::Vector2 anchor,
                         ark::Vector2 position, ark::Vector2 size);
/// An element that covers its parent.
ark::GameObject* FullScreen(ark::GameObject* parent, const std::string& name);
/// A bold label; white captions get a dark rim.
ark::Text* Label(ark::GameObject* object, const std::string& text, float size,
                 ark::TextAnchor alignment = ark::TextAnchor::MiddleCenter,
                 ark::Color color = kTextColor);
ark::UiImage* Picture(ark::GameObject* object, const std::string& sprite, bool catchesPointer,
                      ark::Color tint = ark::Color::White());
/// The light 9-slice panel.
ark::UiImage* Panel(ark::GameObject* object);
/// A green button with a caption in its child "Text"; the picture keeps its shape inside
/// `size`.
ark::GameObject* MakeButton(ark::GameObject* parent, const char* name, const char* caption,
                            ark::Vector2 position, ark::Vector2 size = {360, 150});

}  // namespace scenes::ui
