#pragma once
// The map's "Daily" button, as a scene editor would hold it: where it stands on the canvas, its
// caption and its three stars.
namespace ark {
class GameObject;
}

namespace scenes {

/// Builds the button "Daily" on the map's canvas, left above the settings button.
void BuildDailyButton(ark::GameObject* canvas);

}  // namespace scenes
