#pragma once
// The whole run of the game binary, from its command line to its exit status, so that a tool
// can play the very game the binary plays inside its own process (the monkey does).

namespace ark::app {

/// Does what the binary's main() does with these arguments; returns its exit status. Once per
/// process: the run leaves the engine's statics as a finished run does.
int RunGame(int argc, char** argv);

}  // namespace ark::app
