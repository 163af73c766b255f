#pragma once
// The round's interface in the scene "game", as a scene editor would hold it: the counters and
// the star bar in the score bar, the moves box, the banners the round's sequences show, the
// start banner and the menus (scenes/menu_panels.h); and the templates of the round's effects.
//
// Objects, by name (the round's code finds them so):
//   "ScoreBar" (made by the game scene) gains "Target", "Score" and the star bar "StarBar"
//   with its marks "Star1" and "Star2" and the three star pictures "StarFull1" … "StarFull3";
//   "Canvas" holds "Moves" (in "MovesBox"), the aiming hint "Arrows", "LevelCleared",
//   "OutOfMoves", "PrePlayBanner" and the panels of scenes/menu_panels.h.
// Templates: "Particles/BubbleExplosion", "Particles/Rainbow" and the score label
// "Prefabs/PopupScore"; the power-ups' effects come from scenes/effect_templates.h.

class mainscript;

namespace scenes {

/// Builds the interface and hands the star pictures and the popup template to the round
/// controller. Call it after the score bar exists.
void BuildRoundInterface(mainscript* round);
/// Registers the effect and popup templates, the power-ups' effects among them (idempotent).
void RegisterRoundTemplates();

}  // namespace scenes
