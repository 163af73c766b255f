#pragma once
// What every fuzz target shares: quiet logs, and the packaged files read once.
#include "items/item_kind.h"

#include <string>
#include <string_view>
#include <vector>

namespace ark::fuzz {

/// Drops every log line: a refused input is the common case and must not flood the terminal.
void Quiet();
/// The text of a packaged file (under the source tree's assets), empty when it is missing.
std::string ReadAsset(std::string_view name);
/// The shipped catalogue, read once; level files are read against it.
const std::vector<ItemKind>& Catalogue();

}  // namespace ark::fuzz
