#pragma once
// The scenes from launch to the map, and the pieces every scene of the chain carries.
//
//   "splash"  our logo fades in, shines and fades out (about 2.2 s), then "preload";
//   "preload" marks the run's first map ("FIRST_OPEN") while its backdrop turns to the map's
//             sky (about 0.4 s), then "map";
//   "map"     the level map; "game" the round. Both carry a FadeScreen, uncovered by the
//             switchboard's start-up show 1 s after the scene starts.

namespace ark {
class GameObject;
}

namespace scenes {

inline constexpr const char* kSplashScene = "splash";
inline constexpr const char* kPreloadScene = "preload";

/// Splash timings (scene values): the wait before the logo, its fades, shine and hold.
inline constexpr float kSplashFadeTime = 0.3f;
inline constexpr float kSplashShineTime = 0.4f;
inline constexpr float kSplashWaitTime = 0.2f;

/// Registers "splash" and "preload" (idempotent).
void RegisterSceneChain();
/// The scene's cover: a canvas over everything with a FadeScreen, as opaque as the last one.
ark::GameObject* BuildFadeScreen();
/// The number of packaged levels: files 1.txt, 2.txt, ... without a gap.
int ShippedLevelCount();

}  // namespace scenes
