#pragma once
// The desktop's notification service: the freedesktop notification interface
// (org.freedesktop.Notifications) on the user's session bus. One blocking call per
// notification, with a short timeout, so a stuck service never stalls a frame for long.
//
// Only the session bus the environment names (DBUS_SESSION_BUS_ADDRESS, or the per-user
// socket in XDG_RUNTIME_DIR) is used; no bus is ever started from here, so a machine without
// a desktop simply reports that none is available.
#include <cstdint>
#include <optional>
#include <string>

namespace ark::desktop {

struct Notification {
    std::string appName;    ///< the sending application, shown by most servers
    std::string title;      ///< the summary line
    std::string body;       ///< may be empty
    std::string category;   ///< the "category" hint; servers group by it
    std::string icon;       ///< an icon name or file, may be empty
    int32_t expireMs = -1;  ///< -1 leaves it to the server
};

/// The address of the session bus, or nullopt when the environment names none.
std::optional<std::string> SessionBusAddress();

/// Shows `notification`. Returns the id the server gave it, or nullopt with the reason in
/// `error` (no session bus, no notification server, a refusal, a timeout).
std::optional<uint32_t> Notify(const Notification& notification, std::string& error);

}  // namespace ark::desktop
