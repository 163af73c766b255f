#pragma once
// Local notifications: channels, notifications scheduled for a moment on the wall clock with a
// repeat, cancelling, status and an event for every notification shown while the game runs.
//
// The real implementation keeps the schedule in notifications.json in the data folder, so it
// survives a restart, shows what falls due while the game runs through the desktop's
// notification service, and, for a closed game, arms a transient user timer (systemd-run
// --user) that starts the game's reminder command at the next fire time.
#include "platform/event.h"
#include "platform/wall_clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int id = 0;  ///< given by Schedule
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    bool bigTextStyle = false;
    std::string intentData;
    ark::DateTime fireTime;     ///< local wall-clock time of the next showing
    int64_t repeatSeconds = 0;  ///< 0: shown once
    bool operator==(const LocalNotification&) const = default;
};

/// What the received event carries.
struct ReceivedNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string channel;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class NotificationService {
  public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` (its id is ignored) and returns the id it was given.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual void Cancel(int id) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    /// Shows every notification due at `now`; a repeating one moves on to its next time
    /// after `now`, so a game that was closed for days shows it once, not once per day.
    virtual void ShowDue(const ark::DateTime& now) = 0;

    /// Raised for every notification shown while the game runs.
    ark::Event<const ReceivedNotification&> onNotificationReceived;

    /// The service the game uses (a schedule in the data folder that only logs, unless the
    /// app or a test installed another).
    static NotificationService& Current();
    static void Use(std::unique_ptr<NotificationService> service);
};

/// The real one.
class LocalNotifications final : public NotificationService {
  public:
    static constexpr const char* kFile = "notifications.json";

    /// Shows one notification on the desktop; false, with the reason, when it cannot.
    using Deliver = std::function<bool(const LocalNotification&, std::string& error)>;
    /// Runs a command line; returns its exit status, or -1 when it could not start.
    using RunCommand = std::function<int(const std::vector<std::string>& argv)>;

    struct Setup {
        std::filesystem::path file;  ///< default: kFile in the data folder
        Deliver deliver;             ///< none: shown notifications are only logged
        RunCommand run;              ///< none: no timer for a closed game
        /// The command the timer starts to show due reminders (the game binary and options).
        std::vector<std::string> reminderCommand;
        /// Timer units are named after this and the fire time; empty: the product name in
        /// lower case with "-" for spaces and "-reminder" ("bubble-ark-reminder-<time>").
        std::string unitPrefix;
        /// Timers are armed by a thread of their own, so the game (its start above all) never
        /// waits on the commands; what is asked last is armed, and the service's end waits
        /// for it.
        bool runInBackground = false;
    };
    explicit LocalNotifications(Setup setup);
    ~LocalNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Cancel(int id) override;
    NotificationStatus Status(int id) const override;
    void ShowDue(const ark::DateTime& now) override;

    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

    /// The desktop deliverer (the freedesktop notification service on the session bus) and
    /// the command runner (posix_spawn, output discarded).
    static Deliver DesktopDeliver(std::string appName);
    static int RunProcess(const std::vector<std::string>& argv);

  private:
    void Load();
    void Save() const;
    /// Stops the armed timers and arms one for the earliest notification, if any.
    void ArmTimer();
    /// Warns once that no timer can be armed for a closed game.
    void WarnNoTimer();
    struct TimerWorker;
    std::unique_ptr<TimerWorker> worker_;  // with runInBackground

    Setup setup_;
    std::vector<LocalNotification> scheduled_;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<int> delivered_;
    int nextId_ = 1;
    bool warnedDeliver_ = false;
    bool warnedTimer_ = false;
};

/// Held by a running game for as long as it runs: an advisory lock on a file in the data
/// folder, let go by the system even when the game is killed. The reminder timer's run finds
/// it taken and leaves due reminders to the running game, so none is shown twice.
class RunningGameLock {
  public:
    static constexpr const char* kFile = "running.lock";
    explicit RunningGameLock(const std::filesystem::path& file);
    ~RunningGameLock();
    RunningGameLock(const RunningGameLock&) = delete;
    RunningGameLock& operator=(const RunningGameLock&) = delete;
    bool held() const { return fd_ >= 0; }
    /// Whether someone else holds the lock on `file` now.
    static bool Taken(const std::filesystem::path& file);

  private:
    int fd_ = -1;
};

/// The stand-in of tests: records every call; ShowDue raises the event for what is due.
class RecordingNotifications final : public NotificationService {
  public:
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;  ///< what is scheduled now
    std::vector<LocalNotification> shown;
    int cancelAllCalls = 0;
    std::vector<int> cancelled;

    void RegisterChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    int Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Cancel(int id) override;
    NotificationStatus Status(int id) const override;
    void ShowDue(const ark::DateTime& now) override;

  private:
    int nextId_ = 1;
};
