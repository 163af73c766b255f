#pragma once
// The look of the power-ups' area effects, as scene data: the templates the bursts, the water
// wave, the grow leaves and a light ball's sparks create on each cell they reach.
//
// Templates: "Effects/Fire" (a flame with embers), "Effects/Rocket" (a flash with sparks),
// "Effects/AcidBall" (a green splash with bubbles), "Effects/Water" (a wave crest with
// drops), "Effects/Leaf" (a leaf that stays until its ball goes), "Effects/Sparks" (the
// sparkle of a light ball), "Particles/ColorBallEffect" (the rainbow ball's burst) and
// "Particles/BlackHoleEffect" (a ball swallowed by a black hole). All draw on the sorting layer
// "Effects", above the balls.
namespace scenes {

inline constexpr const char* kSparksTemplate = "Effects/Sparks";

/// Registers the templates above (idempotent; a template registered before is kept).
void RegisterEffectTemplates();

}  // namespace scenes
