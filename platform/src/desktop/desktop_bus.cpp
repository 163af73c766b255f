/*
 * Shows a desktop notification by calling the notification service on the D-Bus session bus.
 * Notify asks SessionBusAddress where the bus is, opens a connection for this one call, builds the
 * message, waits for the answer and returns the id in it. A failure at any of these steps comes
 * back as an empty optional with the reason in error, which is left untouched on success. Under
 * Emscripten both functions are stubs that find no bus.
 */
#include "platform/desktop_bus.h"

#ifdef __EMSCRIPTEN__
// The browser has no session bus: the page reports that no notification service is there.
namespace ark::desktop {
std::optional<std::string> SessionBusAddress() {
    return std::nullopt;
}
std::optional<uint32_t> Notify(const Notification&, std::string& error) {
    error = "no session bus in the browser";
    return std::nullopt;
}
}  // namespace ark::desktop
#else

#include <cstdlib>
#include <dbus/dbus.h>
#include <filesystem>
#include <memory>

namespace ark::desktop {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Notify blocks its calling thread while it waits for the answer, so this bounds that wait to two
// seconds.
constexpr int kTimeoutMs = 2000;

// libdbus wants a private connection closed before its last reference is dropped, so the order of
// the two calls matters.
struct ConnectionCloser {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};

/// Appends {"key": <string>} to an a{sv} dictionary.
bool AppendStringHint(DBusMessageIter* dict, const char* key, const char* value) {
    // Containers nest as entry, then variant, and must be closed from the inside out. The chain of
    // && stops at the first append that fails.
    DBusMessageIter entry, variant;
    return dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant) &&
           dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value) &&
           dbus_message_iter_close_container(&entry, &variant) &&
           dbus_message_iter_close_container(dict, &entry);
}

}  // namespace

std::optional<std::string> SessionBusAddress() {
    // An address that is set but empty counts as not set, and the search goes on.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string(address);
    // Sessions started by systemd put the bus socket here without exporting an address.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // With an error code, exists() reports a directory it can't read as false instead of
        // throwing.
        std::error_code ec;
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        // A runtime directory of /run/x gives unix:path=/run/x/bus.
        if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
    }
    return std::nullopt;
}

std::optional<uint32_t> Notify(const Notification& n, std::string& error) {
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        error = "no session bus";
        return std::nullopt;
    }
    DBusError err;
    dbus_error_init(&err);
    // Declared before the messages, so on return they are released first and the connection is
    // closed last.
    std::unique_ptr<DBusConnection, ConnectionCloser> bus(
        dbus_connection_open_private(address->c_str(), &err));
    // A connection opened by address is not yet known to the bus; it has to register before the
    // bus will carry its method calls.
    if (!bus || !dbus_bus_register(bus.get(), &err)) {
        error = std::string("the session bus refused the connection: ") +
                (dbus_error_is_set(&err) ? err.message : "no reason given");
        // The message text belongs to err, so it is copied into error before this frees it.
        dbus_error_free(&err);
        return std::nullopt;
    }
    // With this flag on, libdbus ends the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus.get(), false);

    std::unique_ptr<DBusMessage, MessageUnref> call(
        dbus_message_new_method_call(kService, kPath, kService, "Notify"));
    if (!call) {
        error = "out of memory";
        return std::nullopt;
    }
    // libdbus takes the address of each basic value, so each string needs a pointer variable of
    // its own to point at.
    const char* app = n.appName.c_str();
    const char* icon = n.icon.c_str();
    const char* title = n.title.c_str();
    const char* body = n.body.c_str();
    const char* category = n.category.c_str();
    // Zero asks for a new notification instead of replacing one already on screen.
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = n.expireMs;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call.get(), &args);
    // The service expects exactly this order and these types. The list of actions is empty, but
    // still has to be opened and closed to be present.
    bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) &&
                 dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
                 dbus_message_iter_close_container(&args, &actions) &&
                 dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    // The hints array is still open here; with no category it is closed empty.
    if (built && !n.category.empty()) built = AppendStringHint(&hints, "category", category);
    built = built && dbus_message_iter_close_container(&args, &hints) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (!built) {
        error = "out of memory";
        return std::nullopt;
    }

    std::unique_ptr<DBusMessage, MessageUnref> reply(
        dbus_connection_send_with_reply_and_block(bus.get(), call.get(), kTimeoutMs, &err));
    // An error reply from the service also arrives as null with err set, so past this point the
    // reply is a normal one.
    if (!reply) {
        error = std::string("the notification service did not answer: ") +
                (dbus_error_is_set(&err) ? err.message : "no reason given");
        dbus_error_free(&err);
        return std::nullopt;
    }
    dbus_uint32_t id = 0;
    if (!dbus_message_get_args(reply.get(), &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        error = std::string("the notification service gave a strange answer: ") + err.message;
        dbus_error_free(&err);
        return std::nullopt;
    }
    return id;
}

}  // namespace ark::desktop

#endif
