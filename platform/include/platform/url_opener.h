#pragma once
// Opening a web address in the player's browser, as the store buttons do. The game never
// fetches the page itself; the desktop's own handler (xdg-open behind SDL) takes it from here.
#include <string>
#include <string_view>

namespace ark {

/// Hands `url` to the desktop. Returns false, with the reason in `error`, when the desktop
/// has no handler or refused it; nothing visible happens then.
bool OpenURL(std::string_view url, std::string& error);

}  // namespace ark
