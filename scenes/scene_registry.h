#pragma once
// Every scene the game can load, registered with the engine under its name.

namespace scenes {

/// The scene the game starts in when no --scene is given.
inline constexpr const char* kFirstScene = "splash";

/// Registers every scene and template with the engine (idempotent).
void RegisterAll();

}  // namespace scenes
