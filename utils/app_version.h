#pragma once
// The version of the game, shown on the title screen and in reports. Change it here only.
#include <string_view>

namespace Vennic::Utils {

inline constexpr std::string_view kAppVersion = "1.0.0";

}  // namespace Vennic::Utils
