/*
 * Gives notification tests a real D-Bus session of their own. PrivateSessionBus starts a
 * dbus-daemon and reads its address from a pipe; NotificationServerStandIn connects to such an
 * address, claims the notification name and answers Notify calls on its own thread. Neither
 * constructor throws on the failures it checks: it leaves the reason in `why_`. The received calls
 * are shared between the threads under `mutex_`.
 */
#include "support/notification_server.h"

#include <csignal>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ark::test {
namespace {

constexpr const char* kName = "org.freedesktop.Notifications";

// Steps past the argument even when it is not a string and then returns an empty text, so the
// reads that follow stay in line with the message.
std::string ReadString(DBusMessageIter* it) {
    const char* s = "";
    if (dbus_message_iter_get_arg_type(it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(it, &s);
    dbus_message_iter_next(it);
    return s;
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    int out[2];
    if (pipe(out) != 0) {
        why_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, which is where the daemon prints
    // its address.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // It complains about file limits when run as root in a container; that is no fault.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // With --nofork the daemon stays the process that was spawned, so `pid_` is the one the
    // destructor has to stop.
    const char* argv[] = {"dbus-daemon", "--session",         "--nofork",
                          "--nopidfile", "--print-address=1", nullptr};
    const int spawned =
        posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or a daemon that dies early would never show up as
    // end of file and the poll below would wait out its time.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        why_ = "dbus-daemon is not installed";
        return;
    }
    std::string line;
    pollfd fd{out[0], POLLIN, 0};
    // The address can arrive in pieces, so reading goes on until a newline. The 5000 ms limit
    // applies to each wait, not to the whole loop.
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 5000) > 0) {
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    // A line without its newline, or an empty one, counts as a failed start.
    if (const size_t end = line.find('\n'); end != std::string::npos && end > 0) {
        address_ = line.substr(0, end);
    } else {
        why_ = "dbus-daemon did not start a session bus";
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    // The guard matters because kill with -1 would signal every process it may reach. waitpid then
    // reaps the daemon, so no zombie remains.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

NotificationServerStandIn::NotificationServerStandIn(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other D-Bus users in this process, so it can be
    // closed here. It must be registered with the bus before it can ask for a name.
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    if (c && dbus_bus_register(c, &err) &&
        dbus_bus_request_name(c, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        // If the bus goes away, the serving loop ends instead of the whole test process.
        dbus_connection_set_exit_on_disconnect(c, false);
        connection_ = c;
        thread_ = std::thread([this] { Serve(); });
        return;
    }
    // With DO_NOT_QUEUE a name that already has an owner is an ordinary reply, not an error, so
    // `err` is unset and the text is supplied here.
    why_ = dbus_error_is_set(&err) ? err.message : "the name is taken";
    dbus_error_free(&err);
    if (c) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
}

NotificationServerStandIn::~NotificationServerStandIn() {
    // The thread must have ended before the connection is closed, since Serve uses it until then.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

std::vector<NotificationServerStandIn::Received> NotificationServerStandIn::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void NotificationServerStandIn::Serve() {
    // Waits at most 20 ms at a time, so `stop_` is noticed soon. One read can bring several
    // messages, so the inner loop empties the queue.
    while (!stop_ && dbus_connection_read_write(connection_, 20)) {
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            Handle(message);
            dbus_message_unref(message);
        }
    }
}

void NotificationServerStandIn::Handle(DBusMessage* message) {
    // Signals and replies expect no answer; every method call gets one, so no caller waits for a
    // timeout.
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(message, kName, "Notify")) {
        Received r;
        DBusMessageIter it;
        dbus_message_iter_init(message, &it);
        r.appName = ReadString(&it);
        dbus_message_iter_next(&it);  // replaces_id
        r.icon = ReadString(&it);
        r.title = ReadString(&it);
        r.body = ReadString(&it);
        dbus_message_iter_next(&it);  // actions
        DBusMessageIter hints;
        dbus_message_iter_recurse(&it, &hints);
        // Each hint is a pair of key and variant. Reading the key moves `entry` on to the value,
        // and only "category" is kept.
        while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry, variant;
            dbus_message_iter_recurse(&hints, &entry);
            const std::string key = ReadString(&entry);
            dbus_message_iter_recurse(&entry, &variant);
            if (key == "category") r.category = ReadString(&variant);
            dbus_message_iter_next(&hints);
        }
        dbus_message_iter_next(&it);
        if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_INT32)
            dbus_message_iter_get_basic(&it, &r.expireMs);
        dbus_uint32_t id = 0;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(std::move(r));
            // Taken under the lock after the push, so ids run 1, 2, 3 and are never 0.
            id = static_cast<dbus_uint32_t>(received_.size());
        }
        reply = dbus_message_new_method_return(message);
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    } else {
        reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
    }
    dbus_connection_send(connection_, reply, nullptr);
    // Sending only queues the reply; the flush writes it out before the next wait.
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
}

}  // namespace ark::test
