// Stand-in until the SDL display lands: no window, nothing drawn.
#include "platform/display.h"
#include "platform/log.h"

namespace ark {
bool Display::Open(const DisplayOptions& o) {
    if (!o.headless) log::Warning("no window support in this build; running headless");
    return o.headless;
}
void Display::Close() {}
bool Display::IsOpen() { return false; }
bool Display::PumpEvents() { return true; }
void Display::Render() {}
void Display::Present() {}
void Display::SetDrawHeadless(bool) {}
bool Display::SaveScreenshot(const std::filesystem::path&) { return false; }
}  // namespace ark
