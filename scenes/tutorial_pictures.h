#pragma once
// The tutorial pages' pictures "tutorial_0" … "tutorial_12": small scenes put together from the
// game's own pictures (balls, pets, lamps, stars), one per lesson.
namespace scenes {

/// Paints and registers the pictures once the game's pictures exist (idempotent).
void RegisterTutorialPictures();

}  // namespace scenes
