/*
 * Holds a schedule of notifications in memory and mirrors it to a JSON file. The constructor loads
 * the file; a change to the schedule is saved first and then passed to ArmTimer, which replaces
 * the system timer with one for the earliest entry left. ShowDue takes out or moves on what has
 * come due, saves, and only then delivers and raises the event. Timer commands run either on the
 * calling thread or on a worker thread that keeps just the newest request. A file lock tells other
 * processes whether a game is running, and an in-memory service records calls for tests.
 */
#include "services/notification_service.h"

#include "platform/desktop_bus.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "services/json_text.h"
#include "services/service_settings.h"
#include "utils/logs_manager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using Vennic::Utils::Logs::LogsManager;

namespace {

// Built on the first call, so it can be used at any point of start-up. It holds null until Use or
// Current fills it.
std::unique_ptr<NotificationService>& Installed() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

// A missing key and a value of another type both read as an empty string, so a damaged entry
// cannot stop the loading.
std::string Text(const ark::json::Value& object, std::string_view key) {
    const ark::json::Value* v = object.Find(key);
    const std::string* s = v ? v->AsString() : nullptr;
    return s ? *s : std::string();
}

// A missing or non-integer value reads as 0. Load depends on that: id 0 gets an entry skipped,
// while repeatSeconds 0 means shown once.
int64_t Integer(const ark::json::Value& object, std::string_view key) {
    const ark::json::Value* v = object.Find(key);
    return v ? v->AsInteger().value_or(0) : 0;
}

/// "2026-03-06 10:00:00" for systemd's calendar, which reads local time like our clock.
std::string CalendarTime(const ark::DateTime& t) {
    return t.ToText();
}

/// "20260306T100000": a unit name may hold only a few kinds of characters.
std::string UnitStamp(const ark::DateTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return stamp;
}

/// Moves a repeating notification past `now`; false for one that is shown only once.
bool Advance(LocalNotification& n, const ark::DateTime& now) {
    // This also keeps a zero period out of the division below.
    if (n.repeatSeconds <= 0) return false;
    const int64_t at = n.fireTime.ToSeconds();
    // The caller has checked that the fire time is not after `now`. Daily at 10:00 on the 6th,
    // seen at 12:00 on the 8th: 180000 s / 86400 = 2, plus 1 is 3 steps, so 10:00 on the 9th. Seen
    // exactly at the fire time it gives 0 + 1 steps, so the result is always later than `now` and
    // the entry is not due again at once.
    const int64_t steps = (now.ToSeconds() - at) / n.repeatSeconds + 1;
    n.fireTime = ark::DateTime::FromSeconds(at + steps * n.repeatSeconds);
    return true;
}

}  // namespace

NotificationService& NotificationService::Current() {
    std::unique_ptr<NotificationService>& service = Installed();
    // An empty Setup has neither deliverer nor command runner: the schedule is still kept in its
    // file, but ArmTimer returns at once.
    if (!service) service = std::make_unique<LocalNotifications>(LocalNotifications::Setup{});
    return *service;
}

void NotificationService::Use(std::unique_ptr<NotificationService> service) {
    // The service replaced here is destroyed, so references taken from Current before this call
    // must not be used afterwards. Passing null makes the next Current build the default one.
    Installed() = std::move(service);
}

// ---- LocalNotifications ----

/// Runs the timer commands one batch at a time; a batch asked for while another waits
/// replaces it, since each batch stops every timer before arming the one it needs.
struct LocalNotifications::TimerWorker {
    struct Batch {
        std::vector<std::vector<std::string>> commands;
        bool lastArms = false;  // the last command arms the timer; its failure is told
    };
    explicit TimerWorker(RunCommand run) : run(std::move(run)), thread([this] { Loop(); }) {}
    ~TimerWorker() { Stop(); }
    /// Runs what is still asked for, then ends the thread.
    void Stop() {
        // Stop runs twice when the service ends, once from ~LocalNotifications and once from
        // ~TimerWorker; the second call finds the thread joined and returns.
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, or the change could fall between the worker's check and its
            // wait, and the wake-up would be lost.
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }
    void Post(Batch batch) {
        {
            std::lock_guard lock(mutex);
            // Overwrites a batch that has not started; one already running is left to finish.
            // After CancelAll and Schedule in quick succession, the stop-only batch may thus never
            // run, which is fine because the second batch begins with the same stop.
            pending = std::move(batch);
        }
        wake.notify_one();
    }
    void Loop() {
        for (;;) {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return pending || stopping; });
            // Pending work is looked at before `stopping`: with both set, the batch still runs,
            // and the thread ends on the next round.
            if (!pending) return;
            Batch batch = std::move(*pending);
            // Moving out of an optional leaves it engaged, so without the reset the wait would
            // return at once with an emptied batch.
            pending.reset();
            // The commands run unlocked, so Post never waits for a process to finish.
            lock.unlock();
            for (size_t i = 0; i < batch.commands.size(); ++i) {
                const int status = run(batch.commands[i]);
                // A failed stop command is ignored; only the arming command, last in its batch,
                // counts.
                if (batch.lastArms && i + 1 == batch.commands.size() && status != 0) failed = true;
            }
        }
    }

    RunCommand run;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Batch> pending;
    bool stopping = false;
    // Written by the worker and read by the main thread without the mutex, hence atomic.
    std::atomic<bool> failed{false};
    std::thread thread;  // last: it starts once the rest is ready
};

LocalNotifications::~LocalNotifications() {
    // The worker exists only once ArmTimer has posted something in background mode.
    if (!worker_) return;
    worker_->Stop();  // the timer asked for last is armed before the game goes
    if (worker_->failed) WarnNoTimer();
}

LocalNotifications::LocalNotifications(Setup setup) : setup_(std::move(setup)) {
    if (setup_.file.empty()) setup_.file = ark::paths::DataDir() / kFile;
    if (setup_.unitPrefix.empty()) {
        // Unit names take letters, digits and a few marks only.
        for (const char c : ServiceSettings::Get().productName) {
            // Each run of other characters becomes one '-', and leading ones are dropped: "My
            // Game" gives "my-game" and the prefix "my-game-reminder". The casts are needed
            // because isalnum and tolower are undefined for negative char values.
            if (std::isalnum(static_cast<unsigned char>(c)))
                setup_.unitPrefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (!setup_.unitPrefix.empty() && setup_.unitPrefix.back() != '-')
                setup_.unitPrefix += '-';
        }
        setup_.unitPrefix += "-reminder";
    }
    // Needs the file path settled above. Loading arms no timer; the next change to the schedule
    // does.
    Load();
}

void LocalNotifications::Load() {
    std::ifstream in(setup_.file, std::ios::binary);
    if (!in) return;  // nothing scheduled yet
    std::ostringstream text;
    text << in.rdbuf();
    const ark::json::ParseResult parsed = ark::json::Parse(text.str());
    // A failed parse also ends up as a null list, so one check covers bad JSON, a missing key and
    // a value that is no array.
    const ark::json::Value* list = parsed ? parsed.value.Find("notifications") : nullptr;
    if (!list || !list->AsArray()) {
        // Keep the unreadable file for a look, and start an empty schedule: the reminder is
        // scheduled afresh at every start anyway.
        std::error_code ec;
        const auto aside = setup_.file.string() + ".unreadable";
        std::filesystem::rename(setup_.file, aside, ec);
        ark::log::Warning(
            setup_.file.string() + ": " +
            (parsed ? std::string("no list of notifications") : parsed.error->ToString()) +
            "; the schedule starts empty (the file was moved to " + aside + ")");
        return;
    }
    for (const ark::json::Value& item : *list->AsArray()) {
        LocalNotification n;
        n.id = static_cast<int>(Integer(item, "id"));
        n.channel = Text(item, "channel");
        n.title = Text(item, "title");
        n.text = Text(item, "text");
        n.smallIcon = Text(item, "smallIcon");
        n.largeIcon = Text(item, "largeIcon");
        n.intentData = Text(item, "intentData");
        n.repeatSeconds = Integer(item, "repeatSeconds");
        const ark::json::Value* big = item.Find("bigTextStyle");
        n.bigTextStyle = big && big->AsBool().value_or(false);
        const std::optional<ark::DateTime> when = ark::DateTime::Parse(Text(item, "fireTime"));
        if (n.id <= 0 || !when || n.repeatSeconds < 0) {
            ark::log::Warning(setup_.file.string() + ": line " +
                              std::to_string(item.position().line) +
                              ": a notification without an id or a fire time like "
                              "\"2026-03-06 10:00:00\" is skipped");
            continue;
        }
        n.fireTime = *when;
        // New ids must not meet loaded ones: with 3 and 7 in the file, the next id is 8.
        nextId_ = std::max(nextId_, n.id + 1);
        scheduled_.push_back(std::move(n));
    }
    if (const ark::json::Value* channels = parsed.value.Find("channels");
        channels && channels->AsArray()) {
        for (const ark::json::Value& item : *channels->AsArray()) {
            NotificationChannel c{Text(item, "id"), Text(item, "name"), Text(item, "description"),
                                  static_cast<int>(Integer(item, "importance"))};
            // Channels without an id are dropped; of two with the same id the later one wins.
            if (!c.id.empty()) channels_[c.id] = c;
        }
    }
}

// Rewrites the whole file each time. The delivered ids are not part of it, so after a restart
// Status answers Unknown for a one-time notification shown earlier. A failed write is only logged,
// and the schedule in memory stays as it is.
void LocalNotifications::Save() const {
    std::string out = "{\n  \"channels\": [";
    bool first = true;
    for (const auto& [id, c] : channels_) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"id\": " + json_text::Quoted(c.id) +
               ", \"name\": " + json_text::Quoted(c.name) +
               ", \"description\": " + json_text::Quoted(c.description) +
               ", \"importance\": " + std::to_string(c.importance) + "}";
    }
    out += "\n  ],\n  \"notifications\": [";
    first = true;
    for (const LocalNotification& n : scheduled_) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"id\": " + std::to_string(n.id) +
               ", \"channel\": " + json_text::Quoted(n.channel) +
               ", \"title\": " + json_text::Quoted(n.title) +
               ", \"text\": " + json_text::Quoted(n.text) +
               ", \"fireTime\": " + json_text::Quoted(n.fireTime.ToText()) +
               ", \"repeatSeconds\": " + std::to_string(n.repeatSeconds) +
               ", \"intentData\": " + json_text::Quoted(n.intentData) +
               ", \"smallIcon\": " + json_text::Quoted(n.smallIcon) +
               ", \"largeIcon\": " + json_text::Quoted(n.largeIcon) +
               ", \"bigTextStyle\": " + (n.bigTextStyle ? "true" : "false") + "}";
    }
    out += "\n  ]\n}\n";
    // Written beside and renamed over, so a kill mid-write leaves the previous schedule.
    const std::filesystem::path temp = setup_.file.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out;
        // A write error such as a full disk shows up at the flush; returning here skips the rename
        // and leaves the old file in place.
        if (!file.flush()) {
            ark::log::Warning("cannot write the notification schedule " + temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, setup_.file, ec);
    if (ec) ark::log::Warning("cannot write the notification schedule " + setup_.file.string());
}

void LocalNotifications::ArmTimer() {
    if (!setup_.run) return;
    TimerWorker::Batch batch;
    // Every timer of ours goes, whichever time it was armed for; the pattern is systemctl's.
    batch.commands.push_back({"systemctl", "--user", "stop", setup_.unitPrefix + "-*.timer"});
    const auto post = [this](TimerWorker::Batch b) {
#ifndef __EMSCRIPTEN__
        if (setup_.runInBackground) {
            if (!worker_) worker_ = std::make_unique<TimerWorker>(setup_.run);
            // A failure of an earlier batch is told by the main thread, which owns the log.
            if (worker_->failed.exchange(false)) WarnNoTimer();
            worker_->Post(std::move(b));
            return;
        }
#endif
        // Without the background worker the caller waits here for every command.
        for (size_t i = 0; i < b.commands.size(); ++i)
            if (setup_.run(b.commands[i]) != 0 && b.lastArms && i + 1 == b.commands.size())
                WarnNoTimer();
    };
    // With nothing to show or no command to start, the batch holds only the stop, and lastArms
    // stays false.
    if (scheduled_.empty() || setup_.reminderCommand.empty()) return post(std::move(batch));
    // Only the earliest entry gets a timer. Later ones get theirs when ShowDue has dealt with it
    // and calls ArmTimer again.
    const auto next = std::min_element(scheduled_.begin(), scheduled_.end(),
                                       [](const LocalNotification& a, const LocalNotification& b) {
                                           return a.fireTime.ToSeconds() < b.fireTime.ToSeconds();
                                       });
    // The "--" at the end keeps options of the reminder command from being read as systemd-run's
    // own. Without AccuracySec the timer could fire up to a minute late.
    std::vector<std::string> argv = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + setup_.unitPrefix + "-" + UnitStamp(next->fireTime),
        "--on-calendar=" + CalendarTime(next->fireTime),
        "--timer-property=AccuracySec=1s",
        "--"};
    argv.insert(argv.end(), setup_.reminderCommand.begin(), setup_.reminderCommand.end());
    batch.commands.push_back(std::move(argv));
    batch.lastArms = true;
    post(std::move(batch));
}

void LocalNotifications::WarnNoTimer() {
    if (warnedTimer_) return;
    warnedTimer_ = true;
    LogsManager::Log(
        "Reminders show while the game runs: no user timer service "
        "(systemd-run --user) for a closed game");
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an unchanged channel again costs no file write.
    if (channels_.count(channel.id) && channels_[channel.id] == channel) return;
    channels_[channel.id] = channel;
    Save();
}

int LocalNotifications::Schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
    // Replaces whatever id the caller's notification had; the copy keeps the caller's own object
    // untouched.
    n.id = nextId_++;
    scheduled_.push_back(n);
    Save();
    ArmTimer();
    return n.id;
}

void LocalNotifications::CancelAll() {
    // There is no early return for an empty schedule: ArmTimer must still run to stop timers left
    // from an earlier run.
    scheduled_.clear();
    Save();
    ArmTimer();
}

void LocalNotifications::Cancel(int id) {
    const auto before = scheduled_.size();
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
    // An unknown id changes nothing, so neither the file nor the timer is touched.
    if (scheduled_.size() == before) return;
    Save();
    ArmTimer();
}

// The schedule is searched first. A repeating notification stays in it after a showing and never
// enters delivered_, so it reads Scheduled until cancelled.
NotificationStatus LocalNotifications::Status(int id) const {
    for (const LocalNotification& n : scheduled_)
        if (n.id == id) return NotificationStatus::Scheduled;
    if (std::find(delivered_.begin(), delivered_.end(), id) != delivered_.end())
        return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void LocalNotifications::ShowDue(const ark::DateTime& now) {
    const int64_t at = now.ToSeconds();
    bool changed = false;
    std::vector<LocalNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->fireTime.ToSeconds() > at) {
            ++it;
            continue;
        }
        // Copied before Advance moves the fire time, so the deliverer sees the time that fell due.
        due.push_back(*it);
        changed = true;
        if (Advance(*it, now)) {
            ++it;
        } else {
            delivered_.push_back(it->id);
            it = scheduled_.erase(it);
        }
    }
    // Spares a file write and a timer restart on every call that finds nothing due.
    if (!changed) return;
    // Saved before anything is shown, so a kill during delivery does not bring the same showing
    // back at the next start. The loop below walks the local copies, so an event handler may
    // schedule or cancel without disturbing it.
    Save();
    ArmTimer();
    for (const LocalNotification& n : due) {
        std::string error;
        // Delivery is tried for each notification, but only the first failure is logged. The event
        // below is raised either way.
        if (setup_.deliver && !setup_.deliver(n, error) && !warnedDeliver_) {
            warnedDeliver_ = true;
            LogsManager::Log("Reminders are only logged: no desktop notification service (" +
                             error + ")");
        }
        onNotificationReceived.Invoke(ReceivedNotification{n.id, n.title, n.text, n.channel});
    }
}

LocalNotifications::Deliver LocalNotifications::DesktopDeliver(std::string appName) {
    // Captures the name by value, since the returned function outlives this call.
    return [appName](const LocalNotification& n, std::string& error) {
        ark::desktop::Notification d;
        d.appName = appName;
        d.title = n.title;
        d.body = n.text;
        d.category = n.channel;
        return ark::desktop::Notify(d, error).has_value();
    };
}

int LocalNotifications::RunProcess(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    // A page starts no processes: the caller hears what it hears of a missing program.
    (void)argv;
    return -1;
#else
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // posix_spawnp wants non-const pointers but does not change the text. They point into `argv`,
    // which must stay alive until the spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Searches PATH, so bare names such as "systemctl" work. It reports failure through its return
    // value, not errno.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // Blocks until the child ends and reaps it, so no zombie is left.
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// ---- RunningGameLock ----

RunningGameLock::RunningGameLock(const std::filesystem::path& file) {
    // O_CLOEXEC matters for the lock: it belongs to the open file, so a started program that
    // inherited the descriptor could keep it taken after the game ends.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        // Someone else has the lock; held() then answers false.
        fd_ = -1;
    }
}

RunningGameLock::~RunningGameLock() {
    // Closing lets the lock go. The file itself stays, so its existence says nothing about a
    // running game.
    if (fd_ >= 0) ::close(fd_);
}

bool RunningGameLock::Taken(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;  // no game has run here yet
    // Tests by trying to take the lock; if that works, the close below gives it back. Each open
    // counts separately, so a process that holds a RunningGameLock also gets true here, and its
    // own lock survives the close.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

// ---- RecordingNotifications ----

int RecordingNotifications::Schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
    n.id = nextId_++;
    scheduled.push_back(n);
    return n.id;
}

void RecordingNotifications::CancelAll() {
    ++cancelAllCalls;
    scheduled.clear();
}

void RecordingNotifications::Cancel(int id) {
    // Noted even when no scheduled entry has this id.
    cancelled.push_back(id);
    std::erase_if(scheduled, [id](const LocalNotification& n) { return n.id == id; });
}

NotificationStatus RecordingNotifications::Status(int id) const {
    for (const LocalNotification& n : scheduled)
        if (n.id == id) return NotificationStatus::Scheduled;
    // A repeating notification can be in both lists; the search above has then already answered
    // Scheduled.
    for (const LocalNotification& n : shown)
        if (n.id == id) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void RecordingNotifications::ShowDue(const ark::DateTime& now) {
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        if (it->fireTime.ToSeconds() > now.ToSeconds()) {
            ++it;
            continue;
        }
        // The copy keeps the fire time that fell due, as Advance changes the scheduled entry
        // afterwards.
        shown.push_back(*it);
        onNotificationReceived.Invoke(
            ReceivedNotification{it->id, it->title, it->text, it->channel});
        if (Advance(*it, now)) {
            ++it;
        } else {
            it = scheduled.erase(it);
        }
    }
}
