#pragma once
// The plain cards the services put in front of the game: the rating card, the review popups
// and the development panel. Drawn with plain colours, so they need no art of their own.
#include "platform/game_object.h"
#include "platform/math.h"

#include <string>

namespace popup_card {

struct Popup {
    ark::GameObject* backdrop;  ///< shown and hidden as the popup
    ark::GameObject* card;      ///< holds the labels and buttons
};
/// Gives `root` a canvas (when it has none) and adds a dimmed full-screen backdrop that catches
/// the pointer with a card of `size` canvas units in the middle.
Popup Build(ark::GameObject* root, ark::Vector2 size);
/// A label on the card, `position` from its centre.
ark::GameObject* Label(ark::GameObject* card, const std::string& name, const std::string& text,
                       ark::Vector2 position, ark::Vector2 size, float fontSize);
/// A button with a caption, `position` from the card's centre.
ark::GameObject* Button(ark::GameObject* card, const std::string& name, const std::string& caption,
                        ark::Vector2 position, ark::Vector2 size);

}  // namespace popup_card
