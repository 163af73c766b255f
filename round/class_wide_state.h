#pragma once
// The game's class-wide (static) state, reset in one call: the bot between games, the tests
// between cases and anything else that plays several rounds in one process, so that a game
// played after others is the same game played alone. Each class resets its own statics next to
// their declarations; add a new class's reset here.

/// Puts every class-wide value of the game back to how a fresh process has it. The engine's
/// own state (objects, sequences, time) is Engine::Reset's; call that first, outside the frame.
void ResetClassWideState();
