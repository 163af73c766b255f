/*
 * Assembles the map's "Daily" button: a panel that takes the tap, a pill with the caption and
 * three star slots. The full stars are handed to the DailyButton component, and a click on the
 * panel is passed to its Click.
 */
#include "scenes/map_daily_button.h"

#include "daily/daily_button.h"
#include "platform/game_object.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "scenes/ui_kit.h"

#include <string>

namespace scenes {

namespace {

constexpr ark::Vector2 kPosition{175, 390};  // from the canvas's bottom left, in canvas units
constexpr ark::Vector2 kSize{280, 230};
constexpr float kStarSize = 74;

}  // namespace

void BuildDailyButton(ark::GameObject* canvas) {
    ark::GameObject* button = ui::Centred(canvas, "Daily", {0, 0}, kPosition, kSize);
    // The light panel takes the tap; the green pill carries the caption, the stars sit below.
    ui::Panel(button)->raycastTarget = true;
    ark::GameObject* pill = ui::Centred(button, "Caption", {0.5f, 1}, {0, -72}, {250, 110});
    ui::Picture(pill, "ui_button", false);
    ui::Label(ui::FullScreen(pill, "Text"), "Daily", 60, ark::TextAnchor::MiddleCenter,
              ui::kButtonText);
    auto* daily = button->AddComponent<daily::DailyButton>();
    for (int s = 0; s < 3; ++s) {
        // The stars stand at x -78, 0 and 78, the middle one 8 units higher, which makes a slight
        // arch.
        const ark::Vector2 at{(s - 1) * 78.0f, s == 1 ? 70.0f : 62.0f};
        ui::Picture(ui::Centred(button, "StarSlot" + std::to_string(s + 1), {0.5f, 0}, at,
                                {kStarSize, kStarSize}),
                    "ui_star_empty", false);
        // The full star lies exactly over its empty slot, so hiding it uncovers the slot.
        ark::GameObject* star = ui::Centred(button, "Star" + std::to_string(s + 1), {0.5f, 0}, at,
                                            {kStarSize, kStarSize});
        ui::Picture(star, "ui_star_full", false);
        daily->stars[static_cast<size_t>(s)] = star;
    }
    // The click goes through a handle, so it does nothing once the component is gone.
    ark::Handle<daily::DailyButton> owner = daily;
    button->AddComponent<ark::Button>()->onClick.Subscribe([owner] {
        if (daily::DailyButton* d = owner.get()) d->Click();
    });
}

}  // namespace scenes
