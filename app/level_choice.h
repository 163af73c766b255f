#pragma once
// The level chosen on the command line: a packaged level (--level) or a level file that is not
// packaged (--level-file). Both are read by the level reader before the game scene starts, so a
// refused level stops the binary with the reader's message instead of an empty round.
#include "app/options.h"

#include <string>

namespace ark::app {

/// Checks the chosen level and prepares the round for it: "OpenLevel" = --level once that
/// level loads (a refused one stores nothing), and for
/// --level-file a builder that loads that file's text. Returns false with `error` (the
/// reader's message, naming the file and line) when the level cannot be played. Does nothing
/// when neither option is given.
bool PrepareChosenLevel(const Options& options, std::string& error);

}  // namespace ark::app
