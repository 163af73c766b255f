#pragma once
// A strip along the top of the screen that tells the player their progress will not be saved
// this session (the preference store could not be opened for writing). It stays through scene
// changes, so the player is never led to believe a win was kept.
namespace ark {
class GameObject;
}

namespace scenes {

/// Object name of the strip.
inline constexpr const char* kSaveNoticeName = "SaveNotice";

/// Shows the strip when the preference store does not save, with the store's reason; does
/// nothing (and returns null) when it does, or when the strip is already up.
ark::GameObject* ShowSaveNoticeIfNeeded();

}  // namespace scenes
