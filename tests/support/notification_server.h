#pragma once
// For the desktop check: a private session bus (dbus-daemon of the system, started and
// stopped by the test) and a notification server stand-in of ours on it that records every
// Notify call, so the game's real D-Bus path is exercised without a desktop.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace ark::test {

/// A session bus of its own; gone with the object.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    /// The bus address, or nullopt with the reason in why() when no bus could be started.
    const std::optional<std::string>& address() const { return address_; }
    const std::string& why() const { return why_; }

  private:
    pid_t pid_ = -1;
    std::optional<std::string> address_;
    std::string why_;
};

class NotificationServerStandIn {
  public:
    struct Received {
        std::string appName, icon, title, body, category;
        int32_t expireMs = 0;
    };

    /// Connects to the bus at `address` and takes the name org.freedesktop.Notifications.
    explicit NotificationServerStandIn(const std::string& address);
    ~NotificationServerStandIn();
    NotificationServerStandIn(const NotificationServerStandIn&) = delete;
    NotificationServerStandIn& operator=(const NotificationServerStandIn&) = delete;

    bool ok() const { return connection_ != nullptr; }
    const std::string& why() const { return why_; }

    /// What it has received so far.
    std::vector<Received> received() const;

  private:
    void Serve();
    void Handle(::DBusMessage* message);

    DBusConnection* connection_ = nullptr;
    std::string why_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

}  // namespace ark::test
