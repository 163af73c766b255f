/*
 * Schedules the daily reminder at start-up and passes the clock to the notification service on
 * every Update so that due notifications appear. Awake subscribes a logging handler, clears what
 * was scheduled before and sets up one repeating reminder. Other notifications go through
 * SendLocalNotification, which registers their channel first.
 */
#include "services/local_notification_manager.h"

#include "services/service_settings.h"
#include "utils/logs_manager.h"

#include <algorithm>

using Vennic::Utils::Logs::LogsManager;

namespace {

// Spaces become underscores, so a product called "My Game" gives the base "My_Game".
std::string ChannelBase() {
    std::string name = ServiceSettings::Get().productName;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

}  // namespace

const std::string& LocalNotificationManager::Daily_Reminder() {
    // Built once at the first call; a later change of the product name does not alter the id.
    static const std::string id = ChannelBase() + "_Daily_Reminder";
    return id;
}

const std::string& LocalNotificationManager::Debug() {
    static const std::string id = ChannelBase() + "_Debug";
    return id;
}

// Takes the reminder hour of the current day and adds one day, so the result falls on tomorrow
// even if that hour is still ahead today. Opening the game on 31 January at 08:00 or at 23:00
// gives 1 February either way. Adding in seconds takes care of the month's end.
ark::DateTime LocalNotificationManager::ReminderTime(const ark::DateTime& now) {
    ark::DateTime today = now;
    today.hour = kReminderHour;
    today.minute = 0;
    today.second = 0;
    return ark::DateTime::FromSeconds(today.ToSeconds() + kSecondsPerDay);
}

std::string LocalNotificationManager::ReceivedText(const ReceivedNotification& n) {
    return "Notification received : " + std::to_string(n.id) + "\n" +
           "\n Notification received: " + "\n .Title: " + n.title + "\n .Body: " + n.text +
           "\n .Channel: " + n.channel;
}

void LocalNotificationManager::Awake() {
    SingletonMono<LocalNotificationManager>::Awake();
    if (!isInstance()) return;
    // The service is remembered because OnDestroy has to compare it with the one current at that
    // time.
    subscribedTo_ = &NotificationService::Current();
    receivedNotificationHandler = subscribedTo_->onNotificationReceived.Subscribe(
        [](const ReceivedNotification& n) { LogsManager::Log(ReceivedText(n)); });
    ManageDailyReminderNotification();
}

void LocalNotificationManager::Update() {
    NotificationService::Current().ShowDue(ark::WallClock::Now());
}

void LocalNotificationManager::OnDestroy() {
    // The service may have been replaced meanwhile (tests do); only the one subscribed to
    // holds the handler.
    if (subscribedTo_ && subscribedTo_ == &NotificationService::Current())
        subscribedTo_->onNotificationReceived.Unsubscribe(receivedNotificationHandler);
    subscribedTo_ = nullptr;
    SingletonMono<LocalNotificationManager>::OnDestroy();
}

// Runs at each start, so a player who opens the game every day keeps pushing the reminder to the
// next day. CancelAll also removes notifications scheduled through SendLocalNotification.
void LocalNotificationManager::ManageDailyReminderNotification() {
    NotificationService& service = NotificationService::Current();
    try {
        service.CancelAll();
    } catch (const std::exception&) {
        // A failed cancel leaves at worst an old reminder; the new one is scheduled anyway.
    }
    // Tested after the cancel, so switching reminders off also removes a reminder left from an
    // earlier run.
    if (!ServiceSettings::RemindersOn()) {
        LogsManager::Log("Daily reminder: switched off, nothing scheduled");
        return;
    }
    LocalNotification n;
    n.title = kReminderTitle;
    n.text = "";
    n.fireTime = ReminderTime(ark::WallClock::Now());
    n.repeatSeconds = kSecondsPerDay;
    n.intentData = kReminderIntentData;
    n.channel = Daily_Reminder();
    // The channel is registered before the notification that names it is scheduled.
    service.RegisterChannel({Daily_Reminder(), "Name_ " + Daily_Reminder(), "Daily Reward", 3});
    service.Schedule(n);
}

// Shows once, as repeatSeconds keeps its default, unlike the daily reminder. Registering the
// channel at every call lets callers pass a new channel id without preparation.
void LocalNotificationManager::SendLocalNotification(const ark::DateTime& fireTime,
                                                     const std::string& channelId,
                                                     const std::string& title,
                                                     const std::string& msg) {
    NotificationService& service = NotificationService::Current();
    service.RegisterChannel({channelId, "Default " + channelId, "Generic notifications", 3});
    LocalNotification n;
    n.title = title;
    n.text = msg;
    n.smallIcon = Icon_Small;
    n.largeIcon = Icon_Large;
    n.bigTextStyle = true;
    n.fireTime = fireTime;
    n.channel = channelId;
    service.Schedule(n);
}

void LocalNotificationManager::Cancel_LocalNotification_By_ChannelId(int id) {
    // Zero and negative ids are ignored without a log entry.
    if (id <= 0) return;
    NotificationService& service = NotificationService::Current();
    // The status is only logged; the cancel below goes ahead whatever it is.
    const NotificationStatus status = service.Status(id);
    LogsManager::LogInLine(ClassMethodName(), id,
                           status == NotificationStatus::Scheduled   ? "Scheduled"
                           : status == NotificationStatus::Delivered ? "Delivered"
                                                                     : "Unknown");
    service.Cancel(id);
}

void LocalNotificationManager::SendDummyNotification() {
    // The fire time is the present moment, so the notification is due without delay.
    SendLocalNotification(ark::WallClock::Now(), Debug(), "Title", "Msg here");
}
