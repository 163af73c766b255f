#pragma once
// The daily reminder: every start cancels what is scheduled and schedules "Grab Your Daily
// Reward!" for 10:00 the next day, repeating daily, so it always fires the morning after the
// last start. Notifications that fall due while the game runs are shown from Update.
#include "platform/wall_clock.h"
#include "services/notification_service.h"
#include "utils/singleton_mono.h"

#include <string>

class LocalNotificationManager final
    : public Vennic::Utils::SingletonMono<LocalNotificationManager> {
  public:
    static constexpr const char* Icon_Small = "icon_0";
    static constexpr const char* Icon_Large = "icon_1";
    static constexpr const char* kReminderTitle = "Grab Your Daily Reward!";
    static constexpr const char* kReminderIntentData =
        R"({"title": "Notification 1", "data": "200"})";
    static constexpr int kReminderHour = 10;
    static constexpr int64_t kSecondsPerDay = 86400;

    /// The channels: the product name with spaces as "_", then "_Daily_Reminder" or "_Debug".
    static const std::string& Daily_Reminder();
    static const std::string& Debug();

    /// Subscribes the received handler and schedules the reminder (on the first instance).
    void Awake() override;
    /// Shows what fell due on the wall clock.
    void Update() override;
    void OnDestroy() override;

    /// Cancels everything and schedules the reminder, unless reminders are switched off.
    void ManageDailyReminderNotification();
    void SendLocalNotification(const ark::DateTime& fireTime, const std::string& channelId,
                               const std::string& title, const std::string& msg);
    void Cancel_LocalNotification_By_ChannelId(int id);
    /// A test notification now on the Debug channel.
    void SendDummyNotification();

    /// The first showing of the reminder for a start at `now`: 10:00 the next day.
    static ark::DateTime ReminderTime(const ark::DateTime& now);
    /// The log text of a received notification.
    static std::string ReceivedText(const ReceivedNotification& n);

  private:
    uint64_t receivedNotificationHandler = 0;
    NotificationService* subscribedTo_ = nullptr;
};
