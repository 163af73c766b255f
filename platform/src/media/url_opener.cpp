/*
 * Hands an address to the desktop through SDL, returning false with a readable reason in error
 * when it is empty or cannot be opened.
 */
#include "platform/url_opener.h"

#include <SDL.h>

#include <string>

namespace ark {

bool OpenURL(std::string_view url, std::string& error) {
    if (url.empty()) {
        error = "no address is set";
        return false;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        error = SDL_GetError();
        if (error.empty()) error = "the desktop has no handler for web addresses";
        return false;
    }
    return true;
}

}  // namespace ark
